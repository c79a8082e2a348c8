#pragma once

#include "miravesk/PlainWindowSettings.h"
#include "miravesk/RuleTable.h"

#include <QString>

namespace miravesk::faults {

// Two complete sets of settings that differ in every stored value, named 'a' and 'b', so that a
// settings file can be told to hold exactly one of them.
inline WindowSettingsRecord SettingsVariant(char name) {
    const bool first = name == 'a';
    WindowSettingsRecord record;
    record.toolBar = first;
    record.statusBar = !first;
    record.showHint = first;
    record.wordWrap = !first;
    record.fontName = first ? QStringLiteral("Variant A Sans") : QStringLiteral("Variant B Serif");
    record.fontSize = first ? 10 : 14;
    record.fontColor = first ? 0x0000FF : 0x00FF00;
    record.fontStyle = first ? FontStyleSet{.bold = true} : FontStyleSet{.italic = true};
    record.openFileName = first ? QStringLiteral("/a/open.txt") : QStringLiteral("/b/open.txt");
    record.saveFileName = first ? QStringLiteral("/a/save.txt") : QStringLiteral("/b/save.txt");
    return record;
}

inline RuleTable RulesVariant(char name) {
    RuleTable table;
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot)
        SetRuleText(table, slot,
                    (QChar::fromLatin1(name) + QString::number(slot)).toStdU16String());
    return table;
}

} // namespace miravesk::faults
