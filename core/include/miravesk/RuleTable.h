#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace miravesk {

// Slots follow the Russian alphabet with Ё right after Е; upper case at even slots, lower case at
// the following odd slot. Stored settings and the rules grid both depend on this order.
using SlotIndex = int;

inline constexpr int kSlotCount = 66;

// A replacement holds at most this many characters (Unicode code points).
inline constexpr std::size_t kRuleMaxChars = 5;

// Each code point takes one or two UTF-16 units.
inline constexpr std::size_t kRuleTextCapacity = 2 * kRuleMaxChars;

// One replacement, held inline so that a whole table is a single block of fixed size.
struct RuleText {
    std::array<char16_t, kRuleTextCapacity> units{}; // unused units stay zero
    std::uint8_t length = 0;                         // UTF-16 units in use

    std::u16string_view view() const { return {units.data(), length}; }
    friend bool operator==(const RuleText&, const RuleText&) = default;
};

// A plain value: copying a table copies all 66 slots and shares nothing.
struct RuleTable {
    std::array<RuleText, kSlotCount> texts{};

    friend bool operator==(const RuleTable&, const RuleTable&) = default;
};

inline constexpr bool IsValidSlot(SlotIndex slot) {
    return slot >= 0 && slot < kSlotCount;
}

// Windows-1251 side of the letter mapping, for letters held as bytes of that code page.
std::optional<SlotIndex> SlotOfChar(std::uint8_t code);
std::uint8_t LetterOfSlot(SlotIndex slot);

// Unicode side of the same mapping (А-Я U+0410-U+042F, а-я U+0430-U+044F, Ё U+0401, ё U+0451).
std::optional<SlotIndex> SlotOfUnicode(char16_t ch);
char16_t UnicodeLetterOfSlot(SlotIndex slot);

// Puts the built-in scheme ("A", "B", ... "Sch", "Ja") into every slot of the table.
void FillDefaultRules(RuleTable& table);
RuleTable MakeDefaultRules();

std::u16string GetRuleText(const RuleTable& table, SlotIndex slot);

// Stores the first five code points of text; a longer text is cut without notice, and the cut
// never separates the halves of a surrogate pair.
void SetRuleText(RuleTable& table, SlotIndex slot, std::u16string_view text);

// The text as a slot keeps it (see SetRuleText), for rules kept outside a table.
RuleText MakeRuleText(std::u16string_view text);

// The prefix of text that a slot keeps: at most five code points.
std::u16string_view CutToRuleLength(std::u16string_view text);

} // namespace miravesk
