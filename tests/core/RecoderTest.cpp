#include "miravesk/Recoder.h"
#include "BufferBounds.h"
#include "RandomText.h"
#include "ReferenceRecode.h"

#include <gtest/gtest.h>

#include <random>

namespace miravesk {
namespace {

using namespace std::string_literals;

struct LineCase {
    std::u16string_view source;
    std::u16string_view expected;
};

class RecodeDefaultScheme : public testing::TestWithParam<LineCase> {};

TEST_P(RecodeDefaultScheme, GivesTheExpectedLine) {
    EXPECT_EQ(RecodeLine(GetParam().source, MakeDefaultRules()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RecodeDefaultScheme,
    testing::Values(LineCase{u"Щука", u"Schuka"}, LineCase{u"ЖУК", u"ZhUK"},
                    LineCase{u"Ёлка", u"Jolka"}, LineCase{u"ёж", u"jozh"},
                    LineCase{u"съел", u"s'el"}, LineCase{u"Объявление", u"Ob'javlenie"},
                    LineCase{u"Юля и Яна", u"Julja i Jana"}, LineCase{u"Эхо", u"Eho"},
                    LineCase{u"Цирк", u"Cirk"}, LineCase{u"Лёд № 5", u"Ljod № 5"},
                    LineCase{u"Київ", u"Kiїv"}, LineCase{u"«Чай»", u"«Chaj»"},
                    LineCase{u"Hello, мир!", u"Hello, mir!"}, LineCase{u"", u""},
                    // Other characters are copied as they are, controls and surrogates too.
                    LineCase{std::u16string_view(u"a\0\t\r\nб", 6),
                             std::u16string_view(u"a\0\t\r\nb", 6)},
                    LineCase{u"Мир 😀\xD800!", u"Mir 😀\xD800!"},
                    LineCase{u"ЄІЇЎҐ єіїўґ ЀѐЍѝ", u"ЄІЇЎҐ єіїўґ ЀѐЍѝ"}));

TEST(RecodeLine, LineWithoutRussianLettersIsUnchanged) {
    std::u16string line;
    for (int ch = 0; ch <= 0xFFFF; ++ch) {
        if (ch < 0x0400 || ch >= 0x0460)
            line.push_back(static_cast<char16_t>(ch));
    }
    EXPECT_EQ(RecodeLine(line, MakeDefaultRules()), line);
}

TEST(RecodeLine, EmptySlotDropsItsLetter) {
    RuleTable table = MakeDefaultRules();
    SetRuleText(table, 1, u""); // а
    EXPECT_EQ(RecodeLine(u"Мама, папа", table), u"Mm, pp");
    EXPECT_EQ(RecodeLine(u"Съешь же ещё 1 «булку»", RuleTable{}), u"   1 «»");
}

TEST(RecodeLine, OutputIsNeverScannedAgain) {
    RuleTable table = MakeDefaultRules();
    SetRuleText(table, 1, u"б");
    EXPECT_EQ(RecodeLine(u"аб", table), u"бb");
}

TEST(RecodeLine, LongReplacementsAndNonBmpCharacters) {
    RuleTable table = MakeDefaultRules();
    SetRuleText(table, 65, u"😀😀😀😀😀😀"); // я: five emoji, ten UTF-16 units
    SetRuleText(table, 0, u"ABCDEFG"); // А: cut to five
    EXPECT_EQ(RecodeLine(u"Яя А!", table), u"Ja😀😀😀😀😀 ABCDE!");
}

TEST(RecodeLines, KeepsTheNumberAndOrderOfLines) {
    const std::vector<std::u16string> lines = {u"Да", u"", u"нет", u"\r"};
    const std::vector<std::u16string> expected = {u"Da", u"", u"net", u"\r"};
    EXPECT_EQ(RecodeLines(lines, MakeDefaultRules()), expected);
    EXPECT_TRUE(RecodeLines({}, MakeDefaultRules()).empty());
}

using testing_support::ReferenceRecode;

TEST(Recoder, AgreesWithTheReferenceOnRandomTablesAndLines) {
    std::mt19937 random(20261215);
    const std::u16string alphabet = u"АаБбЕеЁёЖжЩщЯяЪъЬь Hi,.\r\n\t\0😀ЄїѐѝҐ№«»\xDC00"s;
    // Up to three units per replacement take the recoder's 64-bit table, up to seven its 16-byte
    // table, longer ones the plain path.
    constexpr std::size_t kMaxLengths[] = {3, 4, 7, 8, 12};
    for (int round = 0; round < 300; ++round) {
        RuleTable table;
        for (SlotIndex slot = 0; slot < kSlotCount; ++slot)
            SetRuleText(table, slot,
                        testing_support::RandomText(random, alphabet,
                                                    kMaxLengths[round % std::size(kMaxLengths)]));
        const Recoder recoder(table);
        std::u16string reused = u"kept ";
        for (int i = 0; i < 5; ++i) {
            const std::u16string line = testing_support::RandomText(random, alphabet, 200);
            EXPECT_EQ(RecodeLine(line, table), ReferenceRecode(line, table));
            const std::size_t before = reused.size();
            recoder.AppendTo(line, reused);
            EXPECT_EQ(reused.substr(before), ReferenceRecode(line, table));
        }
        EXPECT_EQ(reused.substr(0, 5), u"kept ");
    }
}

TEST(Recoder, WritesNoFurtherThanItsBufferSize) {
    RuleTable table = MakeDefaultRules();
    SetRuleText(table, 53, u"щщщщщ😀");
    for (const RuleTable& rules : {MakeDefaultRules(), table})
        testing_support::ExpectWritesWithinBufferSize(Recoder(rules), std::u16string(101, u'щ'));
}

} // namespace
} // namespace miravesk
