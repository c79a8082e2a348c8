#include "miravesk/WholeText.h"

#include <gtest/gtest.h>

#include <vector>

namespace miravesk {
namespace {

std::vector<std::u16string> LinesOf(std::u16string_view text) {
    std::vector<std::u16string> lines;
    for (const LineSpan& line : HardLineSpans(text))
        lines.emplace_back(text.substr(line.start, line.length));
    return lines;
}

struct HardLinesCase {
    const char* name;
    std::u16string_view text;
    std::vector<std::u16string> lines;
};

class HardLines : public testing::TestWithParam<HardLinesCase> {};

TEST_P(HardLines, LeaveOutOnlyAnEmptyLastLine) {
    EXPECT_EQ(LinesOf(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HardLines,
    testing::Values(HardLinesCase{"EmptyTextHasNoLines", u"", {}},
                    HardLinesCase{"FinalBreakAddsNoLine", u"а\nб\n", {u"а", u"б"}},
                    HardLinesCase{"InnerEmptyLinesCount", u"а\n\n", {u"а", u""}},
                    HardLinesCase{"OnlyABreak", u"\n", {u""}},
                    HardLinesCase{"NoFinalBreak", u"а\nб", {u"а", u"б"}},
                    HardLinesCase{"NoBreakSpaceAndCarriageReturnKept",
                                  u"a\u00A0b\r\n\u2029",
                                  {u"a\u00A0b\r", u"\u2029"}}),
    [](const testing::TestParamInfo<HardLinesCase>& param) { return param.param.name; });

struct WholeTextCase {
    const char* name;
    std::u16string_view source;
    std::u16string_view result;
};

class RecodeWholeTextDefault : public testing::TestWithParam<WholeTextCase> {};

TEST_P(RecodeWholeTextDefault, EndsEveryResultLineWithABreak) {
    EXPECT_EQ(RecodeWholeText(GetParam().source, Recoder(MakeDefaultRules())), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RecodeWholeTextDefault,
    testing::Values(WholeTextCase{"Empty", u"", u""},
                    WholeTextCase{"TwoLinesEnded", u"а\nб\n", u"a\nb\n"},
                    WholeTextCase{"SecondLineEmpty", u"а\n\n", u"a\n\n"},
                    WholeTextCase{"OnlyABreak", u"\n", u"\n"},
                    WholeTextCase{"LastLineGetsABreak", u"Щука\nЖУК ёж", u"Schuka\nZhUK jozh\n"}),
    [](const testing::TestParamInfo<WholeTextCase>& param) { return param.param.name; });

TEST(RecodeWholeText, PartsEndedByABreakJoinToTheWhole) {
    const Recoder recoder(MakeDefaultRules());
    const std::u16string_view text = u"Съешь же\n\nещё этих\nмягких булок\n";
    const std::size_t cut = text.find(u'\n', 10) + 1;
    EXPECT_EQ(RecodeWholeText(text.substr(0, cut), recoder) +
                  RecodeWholeText(text.substr(cut), recoder),
              RecodeWholeText(text, recoder));
}

TEST(RecodeLineSpans, RecodesOnlyTheGivenSpans) {
    const Recoder recoder(MakeDefaultRules());
    // Spans of a text whose lines are separated by something other than '\n', as rows are.
    const std::u16string_view raw = u"Щука\u2029\u2029ЖУК ёж";
    const std::vector<LineSpan> lines{{0, 4}, {5, 0}, {6, 6}};
    EXPECT_EQ(RecodeLineSpans(raw, lines, recoder), u"Schuka\n\nZhUK jozh\n");
    EXPECT_EQ(RecodeLineSpans(raw, {}, recoder), u"");
    const std::vector<LineSpan> rows{{6, 3}, {10, 2}};
    EXPECT_EQ(RecodeLineSpans(raw, rows, recoder), u"ZhUK\njozh\n");
}

TEST(RecodeLineSpans, LongReplacementsTakeTheirRoom) {
    RuleTable table = MakeDefaultRules();
    SetRuleText(table, 53, u"щщщщ😀"); // щ: six UTF-16 units, the recoder's plain path
    const std::u16string source(300, u'щ');
    const std::u16string line = RecodeLine(source, table);
    EXPECT_EQ(RecodeWholeText(source + u"\n" + source, Recoder(table)),
              line + u"\n" + line + u"\n");
}

} // namespace
} // namespace miravesk
