#include "miravesk/RuleTable.h"

#include <gtest/gtest.h>

#include <set>

namespace miravesk {
namespace {

struct LetterRow {
    SlotIndex slot;
    std::uint8_t code;
    char16_t unicode;
    std::u16string_view defaultText;
};

// The complete letter table: slot, Windows-1251 code, Unicode character, default replacement.
constexpr LetterRow kLetters[] = {
    {0, 0xC0, u'А', u"A"},   {1, 0xE0, u'а', u"a"},    {2, 0xC1, u'Б', u"B"},
    {3, 0xE1, u'б', u"b"},   {4, 0xC2, u'В', u"V"},    {5, 0xE2, u'в', u"v"},
    {6, 0xC3, u'Г', u"G"},   {7, 0xE3, u'г', u"g"},    {8, 0xC4, u'Д', u"D"},
    {9, 0xE4, u'д', u"d"},   {10, 0xC5, u'Е', u"E"},   {11, 0xE5, u'е', u"e"},
    {12, 0xA8, u'Ё', u"Jo"}, {13, 0xB8, u'ё', u"jo"},  {14, 0xC6, u'Ж', u"Zh"},
    {15, 0xE6, u'ж', u"zh"}, {16, 0xC7, u'З', u"Z"},   {17, 0xE7, u'з', u"z"},
    {18, 0xC8, u'И', u"I"},  {19, 0xE8, u'и', u"i"},   {20, 0xC9, u'Й', u"J"},
    {21, 0xE9, u'й', u"j"},  {22, 0xCA, u'К', u"K"},   {23, 0xEA, u'к', u"k"},
    {24, 0xCB, u'Л', u"L"},  {25, 0xEB, u'л', u"l"},   {26, 0xCC, u'М', u"M"},
    {27, 0xEC, u'м', u"m"},  {28, 0xCD, u'Н', u"N"},   {29, 0xED, u'н', u"n"},
    {30, 0xCE, u'О', u"O"},  {31, 0xEE, u'о', u"o"},   {32, 0xCF, u'П', u"P"},
    {33, 0xEF, u'п', u"p"},  {34, 0xD0, u'Р', u"R"},   {35, 0xF0, u'р', u"r"},
    {36, 0xD1, u'С', u"S"},  {37, 0xF1, u'с', u"s"},   {38, 0xD2, u'Т', u"T"},
    {39, 0xF2, u'т', u"t"},  {40, 0xD3, u'У', u"U"},   {41, 0xF3, u'у', u"u"},
    {42, 0xD4, u'Ф', u"F"},  {43, 0xF4, u'ф', u"f"},   {44, 0xD5, u'Х', u"H"},
    {45, 0xF5, u'х', u"h"},  {46, 0xD6, u'Ц', u"C"},   {47, 0xF6, u'ц', u"c"},
    {48, 0xD7, u'Ч', u"Ch"}, {49, 0xF7, u'ч', u"ch"},  {50, 0xD8, u'Ш', u"Sh"},
    {51, 0xF8, u'ш', u"sh"}, {52, 0xD9, u'Щ', u"Sch"}, {53, 0xF9, u'щ', u"sch"},
    {54, 0xDA, u'Ъ', u"'"},  {55, 0xFA, u'ъ', u"'"},   {56, 0xDB, u'Ы', u"Y"},
    {57, 0xFB, u'ы', u"y"},  {58, 0xDC, u'Ь', u"'"},   {59, 0xFC, u'ь', u"'"},
    {60, 0xDD, u'Э', u"E"},  {61, 0xFD, u'э', u"e"},   {62, 0xDE, u'Ю', u"Ju"},
    {63, 0xFE, u'ю', u"ju"}, {64, 0xDF, u'Я', u"Ja"},  {65, 0xFF, u'я', u"ja"},
};

TEST(LetterMapping, EveryRowMapsBothWaysInWindows1251AndUnicode) {
    static_assert(std::size(kLetters) == kSlotCount);
    for (const LetterRow& row : kLetters) {
        SCOPED_TRACE(row.slot);
        EXPECT_EQ(SlotOfChar(row.code), row.slot);
        EXPECT_EQ(LetterOfSlot(row.slot), row.code);
        EXPECT_EQ(SlotOfUnicode(row.unicode), row.slot);
        EXPECT_EQ(UnicodeLetterOfSlot(row.slot), row.unicode);
    }
}

TEST(LetterMapping, OnlyTheLetterCodesHaveSlots) {
    std::set<SlotIndex> seen;
    for (int code = 0; code < 256; ++code) {
        const auto slot = SlotOfChar(static_cast<std::uint8_t>(code));
        const bool isLetter = code == 168 || code == 184 || code >= 192;
        EXPECT_EQ(slot.has_value(), isLetter) << code;
        if (slot) {
            EXPECT_TRUE(seen.insert(*slot).second) << "two codes share slot " << *slot;
        }
    }
    EXPECT_EQ(seen.size(), std::size_t{kSlotCount});
}

TEST(LetterMapping, OnlyRussianLettersHaveUnicodeSlots) {
    // Other Cyrillic letters that Windows-1251 holds (Є, І, Ї, Ў, Ґ...) pass through unchanged.
    for (char16_t ch : {u'A', u'\0', u'\r', u'\n', u'Є', u'І', u'ї', u'Ў', u'ґ', u'Ѐ', u'ѐ', u'№',
                        u'«', u'\x040F', u'\x0450', u'\x045F', u'\xD835', u'\xFFFF'})
        EXPECT_FALSE(SlotOfUnicode(ch).has_value()) << int(ch);
}

TEST(DefaultRules, FillGivesTheBuiltInScheme) {
    RuleTable table;
    FillDefaultRules(table);
    for (const LetterRow& row : kLetters)
        EXPECT_EQ(GetRuleText(table, row.slot), row.defaultText) << row.slot;
    EXPECT_EQ(MakeDefaultRules(), table);
}

TEST(RuleTableValue, StartsEmptyEverywhere) {
    const RuleTable table;
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot)
        EXPECT_TRUE(GetRuleText(table, slot).empty());
}

TEST(RuleTableValue, CopySharesNothing) {
    const RuleTable defaults = MakeDefaultRules();
    RuleTable active = defaults;
    SetRuleText(active, 52, u"Shh");
    EXPECT_EQ(GetRuleText(defaults, 52), u"Sch");
    EXPECT_EQ(GetRuleText(active, 52), u"Shh");
}

struct CutCase {
    std::u16string_view stored;
    std::u16string_view kept;
};

class SetRuleTextCut : public testing::TestWithParam<CutCase> {};

TEST_P(SetRuleTextCut, KeepsAtMostFiveCharacters) {
    RuleTable table = MakeDefaultRules();
    SetRuleText(table, 7, GetParam().stored);
    EXPECT_EQ(GetRuleText(table, 7), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetRuleTextCut,
    testing::Values(CutCase{u"abcdefg", u"abcde"}, CutCase{u"abcde", u"abcde"}, CutCase{u"", u""},
                    CutCase{u"  ", u"  "}, CutCase{u"Щщ", u"Щщ"},
                    // A character outside the BMP counts once and is never split.
                    CutCase{u"a😀b😀c😀", u"a😀b😀c"}, CutCase{u"😀😀😀😀😀😀", u"😀😀😀😀😀"},
                    CutCase{u"abcd😀", u"abcd😀"},
                    // A lone surrogate is kept as one character of its own.
                    CutCase{u"\xD800\xD800\xD800\xD800\xD800\xD800",
                            u"\xD800\xD800\xD800\xD800\xD800"},
                    CutCase{std::u16string_view(u"a\0b", 3), std::u16string_view(u"a\0b", 3)}));

TEST(RuleTableValue, OutOfRangeSlotsAreIgnored) {
    RuleTable table = MakeDefaultRules();
    const RuleTable before = table;
    SetRuleText(table, -1, u"x");
    SetRuleText(table, kSlotCount, u"x");
    EXPECT_EQ(table, before);
    EXPECT_TRUE(GetRuleText(table, kSlotCount).empty());
}

} // namespace
} // namespace miravesk
