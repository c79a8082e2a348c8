#include "miravesk/SettingsStore.h"

namespace miravesk {

QString DefaultSettingsPath() {
    return {};
}

bool LoadSettings(WindowSettings&, RuleTable& active, const RuleTable& defaults, const QString&) {
    active = defaults;
    return true;
}

bool SaveSettings(const WindowSettings&, const RuleTable&, const QString&) {
    return false;
}

} // namespace miravesk
