#include "miravesk/SettingsValueNames.h"

namespace miravesk {

QString LetterValueName(SlotIndex slot) {
    return value_names::LetterPrefix + QString::number(slot);
}

const QStringList& StoredValueNamesInWritingOrder() {
    static const QStringList names = [] {
        QStringList list;
        list.reserve(kStoredValueCount);
        for (const QLatin1StringView name : kNamedValuesInWritingOrder)
            list.append(name);
        for (SlotIndex slot = 0; slot < kSlotCount; ++slot)
            list.append(LetterValueName(slot));
        return list;
    }();
    return names;
}

} // namespace miravesk
