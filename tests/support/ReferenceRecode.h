#pragma once

#include "miravesk/RuleTable.h"

#include <string>
#include <string_view>

namespace miravesk::testing_support {

// The recoding rule read straight off its definition, for checking the fast loops against.
inline std::u16string ReferenceRecode(std::u16string_view line, const RuleTable& table) {
    std::u16string out;
    for (const char16_t unit : line) {
        if (const auto slot = SlotOfUnicode(unit))
            out += GetRuleText(table, *slot);
        else
            out += unit;
    }
    return out;
}

} // namespace miravesk::testing_support
