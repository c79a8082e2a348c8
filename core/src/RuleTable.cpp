#include "miravesk/RuleTable.h"

#include "miravesk/Utf.h"

#include "SchemeTables.h"

#include <algorithm>

namespace miravesk {
namespace {

constexpr std::uint8_t kCodeUpperIo = 168; // Ё in Windows-1251
constexpr std::uint8_t kCodeLowerIo = 184; // ё
constexpr std::uint8_t kCodeUpperA = 192;  // А
constexpr std::uint8_t kCodeLowerA = 224;  // а
constexpr SlotIndex kSlotUpperIo = 12;
constexpr SlotIndex kSlotLowerIo = 13;
constexpr int kLettersBeforeIo = 6; // А Б В Г Д Е

constexpr char16_t kUnicodeUpperIo = 0x0401;
constexpr char16_t kUnicodeLowerIo = 0x0451;
constexpr char16_t kUnicodeUpperA = 0x0410;
constexpr char16_t kUnicodeLowerA = 0x0430;

// Position of a letter (0 for А ... 32 for Я) counted without Ё.
constexpr SlotIndex SlotOfAlphabetIndex(int k, bool lower) {
    const int upper = k < kLettersBeforeIo ? 2 * k : 2 * k + 2;
    return lower ? upper + 1 : upper;
}

} // namespace

std::optional<SlotIndex> SlotOfChar(std::uint8_t code) {
    if (code == kCodeUpperIo)
        return kSlotUpperIo;
    if (code == kCodeLowerIo)
        return kSlotLowerIo;
    if (code >= kCodeLowerA)
        return SlotOfAlphabetIndex(code - kCodeLowerA, true);
    if (code >= kCodeUpperA)
        return SlotOfAlphabetIndex(code - kCodeUpperA, false);
    return std::nullopt;
}

std::uint8_t LetterOfSlot(SlotIndex slot) {
    if (slot == kSlotUpperIo)
        return kCodeUpperIo;
    if (slot == kSlotLowerIo)
        return kCodeLowerIo;
    const int k = slot / 2;
    const int j = k < kLettersBeforeIo ? k : k - 1;
    const int base = slot % 2 == 0 ? kCodeUpperA : kCodeLowerA;
    return static_cast<std::uint8_t>(base + j);
}

std::optional<SlotIndex> SlotOfUnicode(char16_t ch) {
    if (ch == kUnicodeUpperIo)
        return kSlotUpperIo;
    if (ch == kUnicodeLowerIo)
        return kSlotLowerIo;
    if (ch >= kUnicodeLowerA && ch < kUnicodeLowerA + 32)
        return SlotOfAlphabetIndex(ch - kUnicodeLowerA, true);
    if (ch >= kUnicodeUpperA && ch < kUnicodeUpperA + 32)
        return SlotOfAlphabetIndex(ch - kUnicodeUpperA, false);
    return std::nullopt;
}

char16_t UnicodeLetterOfSlot(SlotIndex slot) {
    if (slot == kSlotUpperIo)
        return kUnicodeUpperIo;
    if (slot == kSlotLowerIo)
        return kUnicodeLowerIo;
    // Windows-1251 puts А-я at 192-255 in the same order as Unicode's U+0410-U+044F.
    return static_cast<char16_t>(kUnicodeUpperA + (LetterOfSlot(slot) - kCodeUpperA));
}

void FillDefaultRules(RuleTable& table) {
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot)
        SetRuleText(table, slot, scheme_tables::kBuiltIn[static_cast<std::size_t>(slot)]);
}

RuleTable MakeDefaultRules() {
    RuleTable table;
    FillDefaultRules(table);
    return table;
}

std::u16string GetRuleText(const RuleTable& table, SlotIndex slot) {
    if (!IsValidSlot(slot))
        return {};
    return std::u16string(table.texts[static_cast<std::size_t>(slot)].view());
}

std::u16string_view CutToRuleLength(std::u16string_view text) {
    std::size_t units = 0;
    for (std::size_t chars = 0; chars < kRuleMaxChars && units < text.size(); ++chars) {
        units += Utf16CharacterAt(text, units).units;
    }
    return text.substr(0, units);
}

void SetRuleText(RuleTable& table, SlotIndex slot, std::u16string_view text) {
    if (IsValidSlot(slot))
        table.texts[static_cast<std::size_t>(slot)] = MakeRuleText(text);
}

RuleText MakeRuleText(std::u16string_view text) {
    const std::u16string_view kept = CutToRuleLength(text);
    RuleText made;
    std::copy(kept.begin(), kept.end(), made.units.begin());
    made.length = static_cast<std::uint8_t>(kept.size());
    return made;
}

} // namespace miravesk
