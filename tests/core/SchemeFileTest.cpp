#include "miravesk/SchemeFile.h"
#include "miravesk/Schemes.h"

#include <gtest/gtest.h>

#include <string>

namespace miravesk {
namespace {

using namespace std::string_literals;

const RuleTable* TableOf(const SchemeFileResult& result) {
    return std::get_if<RuleTable>(&result);
}

TEST(SchemeFile, EverySchemeSurvivesWritingAndReading) {
    for (const Scheme& scheme : Schemes()) {
        SCOPED_TRACE(scheme.shortName);
        const RuleTable table = MakeSchemeRules(scheme);
        const std::optional<std::string> file = WriteSchemeFile(table);
        ASSERT_TRUE(file.has_value());
        const SchemeFileResult read = ParseSchemeFile(*file);
        ASSERT_NE(TableOf(read), nullptr) << std::get<SchemeFileError>(read).message;
        EXPECT_EQ(*TableOf(read), table);
    }
}

TEST(SchemeFile, WritesACommentedHeadingAndOneLinePerLetter) {
    const std::string file = *WriteSchemeFile(MakeDefaultRules());
    EXPECT_TRUE(file.starts_with("# "));
    EXPECT_NE(file.find("\nА=A\nа=a\nБ=B\n"), std::string::npos);
    EXPECT_NE(file.find("\nЁ=Jo\nё=jo\nЖ=Zh\n"), std::string::npos);
    EXPECT_TRUE(file.ends_with("\nЯ=Ja\nя=ja\n"));
    EXPECT_EQ(file.find('\r'), std::string::npos);
}

TEST(SchemeFile, OddButValidTextsSurviveWritingAndReading) {
    RuleTable table = MakeDefaultRules();
    SetRuleText(table, 0, u"");        // А dropped
    SetRuleText(table, 1, u" a ");     // blanks kept
    SetRuleText(table, 2, u"#=#");     // comment and separator signs inside a text
    SetRuleText(table, 3, u"😀😀😀😀😀");   // five characters, ten UTF-16 units
    SetRuleText(table, 4, u"Щ\u0301"); // Cyrillic and a combining mark
    SetRuleText(table, 5, u"\t\0x"s);  // tab and NUL
    const SchemeFileResult read = ParseSchemeFile(*WriteSchemeFile(table));
    ASSERT_NE(TableOf(read), nullptr);
    EXPECT_EQ(*TableOf(read), table);
}

TEST(SchemeFile, TextsThatCannotStandOnOneLineAreNotWritten) {
    for (std::u16string_view bad : {u"a\nb", u"a\r", u"\xD800", u"x\xDC00"}) {
        RuleTable table = MakeDefaultRules();
        SetRuleText(table, 40, bad);
        EXPECT_FALSE(WriteSchemeFile(table).has_value());
        EXPECT_EQ(FirstUnwritableSlot(table), std::optional<SlotIndex>(40));
    }
    EXPECT_FALSE(FirstUnwritableSlot(MakeDefaultRules()).has_value());
}

TEST(SchemeFile, ReadsCommentsBlanksLineEndsAndAByteOrderMark) {
    const std::string file = "\xEF\xBB\xBF# my scheme\r\n"
                             "\r\n"
                             "   # indented comment\n"
                             "Щ=Shch\r\n"
                             " щ\t=shch\n"
                             "Ь=\n"
                             "Ъ= '\n"
                             "Я=#\n"
                             "я=i\u0361a"; // no line break at the end
    const SchemeFileResult read = ParseSchemeFile(file);
    ASSERT_NE(TableOf(read), nullptr) << std::get<SchemeFileError>(read).message;
    RuleTable expected = MakeDefaultRules();
    SetRuleText(expected, 52, u"Shch");
    SetRuleText(expected, 53, u"shch");
    SetRuleText(expected, 58, u"");
    SetRuleText(expected, 54, u" '");
    SetRuleText(expected, 64, u"#");
    SetRuleText(expected, 65, u"i\u0361a");
    EXPECT_EQ(*TableOf(read), expected);
}

TEST(SchemeFile, AnEmptyFileGivesTheBuiltInScheme) {
    for (const std::string& file : {""s, "\n\n"s, "# nothing\n"s, "\xEF\xBB\xBF"s}) {
        const SchemeFileResult read = ParseSchemeFile(file);
        ASSERT_NE(TableOf(read), nullptr);
        EXPECT_EQ(*TableOf(read), MakeDefaultRules());
    }
}

// Whatever replacement the reading side takes, the writing side writes, and the other way round:
// a file written by hand holds the replacement as its bytes stand, a CR LF line break after.
TEST(SchemeFile, ReadingAndWritingTakeTheSameReplacements) {
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"Shch", "Shch"},
        {u"", ""},
        {u" \t'", " \t'"},
        {u"\u00A0\u2028\u0085", "\u00A0\u2028\u0085"}, // no line breaks in a scheme file
        {u"a\r", "a\r"},                               // CR CR LF: one CR too many
        {u"\r", "\r"},
        {u"a\rb", "a\rb"},
        {u"a\nb", "a\nb"},
        {u"\xD800", "\xED\xA0\x80"}, // half of a surrogate pair
    };
    const SlotIndex slot = *SlotOfUnicode(u'Щ');
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(bytes);
        RuleTable table = MakeDefaultRules();
        SetRuleText(table, slot, text);
        const bool written = WriteSchemeFile(table).has_value();
        const SchemeFileResult read = ParseSchemeFile("Щ=" + bytes + "\r\n");
        EXPECT_EQ(TableOf(read) != nullptr, written);
        if (TableOf(read) != nullptr) {
            EXPECT_EQ(*TableOf(read), table);
        }
    }
}

struct BadFileCase {
    std::string file;
    int line;
    std::string messagePart;
    SchemeFileFault fault;
};

class SchemeFileErrors : public testing::TestWithParam<BadFileCase> {};

TEST_P(SchemeFileErrors, NameTheLineAndTheFault) {
    const SchemeFileResult read = ParseSchemeFile(GetParam().file);
    const auto* error = std::get_if<SchemeFileError>(&read);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, GetParam().line);
    EXPECT_TRUE(error->message.starts_with("Строка " + std::to_string(GetParam().line) + ": "))
        << error->message;
    EXPECT_NE(error->message.find(GetParam().messagePart), std::string::npos) << error->message;
    EXPECT_EQ(error->fault, GetParam().fault) << error->message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeFileErrors,
    testing::Values(
        BadFileCase{"Щ=Shch\nЖ\n", 2, "«буква=замена»", SchemeFileFault::NotLetterLine},
        BadFileCase{"=x\n", 1, "«буква=замена»", SchemeFileFault::NotLetterLine},
        BadFileCase{"# a\n\n  =x\n", 3, "«буква=замена»", SchemeFileFault::NotLetterLine},
        BadFileCase{"Q=x\n", 1, "«Q» — не русская буква", SchemeFileFault::NotRussianLetter},
        BadFileCase{"ЩЖ=x\n", 1, "«ЩЖ» — не русская буква", SchemeFileFault::NotRussianLetter},
        BadFileCase{"Є=Je\n", 1, "«Є» — не русская буква", SchemeFileFault::NotRussianLetter},
        BadFileCase{"Щ=abcdef\n", 1, "длиннее пяти символов: «abcdef»",
                    SchemeFileFault::ReplacementTooLong},
        BadFileCase{"Щ=😀😀😀😀😀😀", 1, "длиннее пяти", SchemeFileFault::ReplacementTooLong},
        BadFileCase{"Щ=a\nЖ=b\r\nЩ=c\n", 3, "буква «Щ» уже задана в строке 1",
                    SchemeFileFault::LetterGivenTwice},
        BadFileCase{"# ok\nЩ=\xFF\n", 2, "UTF-8", SchemeFileFault::NotUtf8},
        BadFileCase{"Щ=\xD9\n", 1, "UTF-8", SchemeFileFault::NotUtf8},         // Windows-1251 text
        BadFileCase{"# \xC0\xAF\n", 1, "UTF-8", SchemeFileFault::NotUtf8},     // overlong
        BadFileCase{"Щ=\xED\xA0\x80\n", 1, "UTF-8", SchemeFileFault::NotUtf8}, // a surrogate
        BadFileCase{"Щ=\xF4\x90\x80\x80\n", 1, "UTF-8", SchemeFileFault::NotUtf8}, // above U+10FFFF
        BadFileCase{"Щ=\xE2\x82\n", 1, "UTF-8", SchemeFileFault::NotUtf8},         // cut short
        BadFileCase{"# a\r\nЩ=Shch\r\r\n", 2, "«Щ» стоит возврат каретки (CR)",
                    SchemeFileFault::CarriageReturn},
        BadFileCase{"Ж=Z\rh\n", 1, "«Ж» стоит возврат каретки (CR)",
                    SchemeFileFault::CarriageReturn},
        // Context rules.
        BadFileCase{"е после аи, ых=ye\n", 1, "непонятное правило «е после аи, ых»",
                    SchemeFileFault::UnknownRule},
        BadFileCase{"е около а=ye\n", 1, "непонятное правило", SchemeFileFault::UnknownRule},
        BadFileCase{"е после а1=ye\n", 1, "«1» в правиле «е после а1» — не русская",
                    SchemeFileFault::RuleNotRussianLetter},
        BadFileCase{"е после а, в конце слова=ye\n", 1, "и на букву до, и на букву",
                    SchemeFileFault::RuleLooksBothWays},
        BadFileCase{"ь перед а, после о=y\n", 1, "и на букву до, и на букву",
                    SchemeFileFault::RuleLooksBothWays},
        BadFileCase{"# x\n-ийй=y\n", 2, "окончание «-ийй» — не две русские",
                    SchemeFileFault::EndingNotTwoLetters},
        BadFileCase{"-=y\n", 1, "окончание «-» — не две русские буквы",
                    SchemeFileFault::EndingNotTwoLetters},
        BadFileCase{"-иQ=y\n", 1, "не две русские буквы", SchemeFileFault::EndingNotTwoLetters},
        BadFileCase{"е в начале слова=yeyeye\n", 1, "длиннее пяти символов",
                    SchemeFileFault::RuleTextTooLong},
        BadFileCase{"-ий=abcdef\n", 1, "длиннее пяти символов: «abcdef»",
                    SchemeFileFault::RuleTextTooLong}));

// The details a program words a fault with in its own language.
TEST(SchemeFile, AFaultCarriesWhatItsMessageNames) {
    const struct {
        std::string file;
        std::string subject;
        std::string text;
        int earlierLine;
    } cases[] = {
        {"Q=x\n", "Q", "", 0},
        {"Щ=a\nЖ=b\r\n Щ =c\n", "Щ", "", 1},
        {"Ж=Z\rh\n", "Ж", "", 0},
        {"Щ=abcdef\n", "Щ", "abcdef", 0},
        {"-ий=abcdef\n", "-ий", "abcdef", 0},
        {"е после а1=ye\n", "е после а1", "1", 0},
        {"е около а=ye\n", "е около а", "", 0},
    };
    for (const auto& [file, subject, text, earlierLine] : cases) {
        SCOPED_TRACE(file);
        const SchemeFileResult read = ParseSchemeFile(file);
        const auto* error = std::get_if<SchemeFileError>(&read);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->subject, subject);
        EXPECT_EQ(error->text, text);
        EXPECT_EQ(error->earlierLine, earlierLine);
    }
}

ContextRules ContextOf(const SchemeFileRulesResult& result) {
    const auto* rules = std::get_if<RecodingRules>(&result);
    EXPECT_NE(rules, nullptr) << std::get<SchemeFileError>(result).message;
    return rules ? rules->context : ContextRules{};
}

TEST(SchemeFile, EveryPublishedSchemeWithItsContextRulesSurvivesWritingAndReading) {
    for (const Scheme& scheme : Schemes()) {
        SCOPED_TRACE(scheme.shortName);
        const RecodingRules rules = MakeSchemeRecodingRules(scheme);
        const std::optional<std::string> file = WriteSchemeFile(rules);
        ASSERT_TRUE(file.has_value());
        const SchemeFileRulesResult read = ParseSchemeFileWithContext(*file);
        ASSERT_TRUE(std::holds_alternative<RecodingRules>(read))
            << std::get<SchemeFileError>(read).message;
        EXPECT_EQ(std::get<RecodingRules>(read), rules);
        // The first scheme with these rules is named: GOST 16876-71's table 1 is ISO 9's.
        const Scheme* named = FindEqualScheme(rules.table, ContextOf(read));
        ASSERT_NE(named, nullptr);
        EXPECT_LE(named, &scheme);
        EXPECT_EQ(MakeSchemeRecodingRules(*named).table, rules.table);
        // The old form of the file reads the same letters.
        EXPECT_EQ(*TableOf(ParseSchemeFile(*file)), rules.table);
    }
}

TEST(SchemeFile, ReadsContextRulesInEveryForm) {
    const ContextRules read =
        ContextOf(ParseSchemeFileWithContext("е после а е, в начале слова=ye\n"
                                             "  Е после Ь =je\n"
                                             "ё в начале слова=yo\n"
                                             "ь перед ОУ=y\n"
                                             "й в конце слова, перед а= i \n"
                                             "-ий=y\n"
                                             "- ЫЙ =\n"));
    ASSERT_EQ(read.afterLetter.size(), 3u);
    EXPECT_EQ(read.afterLetter[0].letter, 5); // е
    EXPECT_EQ(read.afterLetter[0].neighbours, LetterBit(0) | LetterBit(5));
    EXPECT_TRUE(read.afterLetter[0].atWordEdge);
    EXPECT_EQ(read.afterLetter[1].neighbours, LetterBit(29)); // ь
    EXPECT_FALSE(read.afterLetter[1].atWordEdge);
    EXPECT_EQ(read.afterLetter[1].text.view(), u"je");
    EXPECT_EQ(read.afterLetter[2].neighbours, 0u);
    ASSERT_EQ(read.beforeLetter.size(), 2u);
    EXPECT_EQ(read.beforeLetter[0].neighbours, LetterBit(15) | LetterBit(20)); // о у
    EXPECT_EQ(read.beforeLetter[1].text.view(), u" i ");
    EXPECT_TRUE(read.beforeLetter[1].atWordEdge);
    ASSERT_EQ(read.endings.size(), 2u);
    EXPECT_EQ(read.endings[1].first, 28); // ы
    EXPECT_EQ(read.endings[1].text.view(), u"");
}

TEST(SchemeFile, FilesWithoutContextRulesReadAsBefore) {
    const std::string file = "# x\nЩ=Shch\n  Ж = Zh \n-=\n";
    EXPECT_FALSE(std::holds_alternative<RecodingRules>(ParseSchemeFileWithContext(file)));
    const SchemeFileRulesResult read = ParseSchemeFileWithContext("Щ=Shch\nж= zh\n");
    ASSERT_TRUE(std::holds_alternative<RecodingRules>(read));
    EXPECT_TRUE(std::get<RecodingRules>(read).context.empty());
    EXPECT_EQ(std::get<RecodingRules>(read).table, *TableOf(ParseSchemeFile("Щ=Shch\nж= zh\n")));
}

TEST(SchemeFile, DescribesContextRulesInWords) {
    const std::vector<std::string> wikipedia =
        DescribeContextRules(MakeSchemeContext(*FindScheme("wikipedia")));
    const std::vector<std::string> expected = {
        "е в начале слова и после а, и, о, у, ъ, ь, э, ю и я → ye",
        "ъ перед а, и, о, у, ы и э → y",
        "ь перед а, и, о, у, ы и э → y",
        "окончание -ий → -y",
        "окончание -ый → -y",
    };
    EXPECT_EQ(wikipedia, expected);
    const std::vector<std::string> bgn =
        DescribeContextRules(MakeSchemeContext(*FindScheme("bgn-pcgn")));
    ASSERT_GE(bgn.size(), 4u);
    EXPECT_EQ(bgn[0], "е в начале слова и после гласных, й, ъ и ь → ye");
    EXPECT_EQ(bgn[3], "э после согласных, кроме й → ·e");
    const std::vector<std::string> metro =
        DescribeContextRules(MakeSchemeContext(*FindScheme("mvd-310")));
    EXPECT_EQ(metro[1], "ъ перед е → не пишется");
    EXPECT_TRUE(DescribeContextRules(ContextRules{}).empty());
}

} // namespace
} // namespace miravesk
