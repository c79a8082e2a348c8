#pragma once

#include "miravesk/RuleTable.h"

#include <string>
#include <vector>

namespace miravesk {

// Rule tables whose results cannot be read back: the rules dialog warns about them.

// Two or more letters with the same non-empty replacement (Е and Э both "E"), in slot order.
struct SharedReplacement {
    std::u16string text;
    std::vector<SlotIndex> letters;
};
std::vector<SharedReplacement> FindSharedReplacements(const RuleTable& table);

// A letter whose replacement is also what a sequence of two or more letters gives (Щ "Sch" is
// С "S" followed by ч "ch"). One sequence per letter, in slot order.
struct ComposedReplacement {
    SlotIndex slot = 0;
    std::vector<SlotIndex> sequence;
};
std::vector<ComposedReplacement> FindComposedReplacements(const RuleTable& table);

// Letters whose replacement is empty: they vanish from the text.
std::vector<SlotIndex> FindEmptyReplacements(const RuleTable& table);

} // namespace miravesk
