#include "BufferBounds.h"
#include "RandomText.h"
#include "ReferenceRecode.h"
#include "miravesk/Recoder.h"
#include "miravesk/Schemes.h"
#include "miravesk/WholeText.h"
#include "miravesk/Words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace miravesk {
namespace {

using namespace std::string_literals;

constexpr RecodeOptions kCapitals{.capitalWords = true};

struct CapitalsCase {
    std::u16string_view source;
    std::u16string_view expected;
};

class CapitalWordsDefaultScheme : public testing::TestWithParam<CapitalsCase> {};

TEST_P(CapitalWordsDefaultScheme, GivesTheExpectedLine) {
    const RuleTable table = MakeDefaultRules();
    EXPECT_EQ(RecodeLine(GetParam().source, table, kCapitals), GetParam().expected);
    std::u16string appended;
    Recoder(table, kCapitals).AppendTo(GetParam().source, appended);
    EXPECT_EQ(appended, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CapitalWordsDefaultScheme,
    testing::Values(CapitalsCase{u"ЖУК", u"ZHUK"}, CapitalsCase{u"ЩУКА", u"SCHUKA"},
                    CapitalsCase{u"ЮЛИЯ", u"JULIJA"}, CapitalsCase{u"ЁЖ", u"JOZH"},
                    // Mixed case keeps the slot texts; so does a word of one letter.
                    CapitalsCase{u"Жук", u"Zhuk"}, CapitalsCase{u"ЖуК", u"ZhuK"},
                    CapitalsCase{u"Я", u"Ja"}, CapitalsCase{u"В ЧАС Я ЖДУ", u"V CHAS Ja ZHDU"},
                    CapitalsCase{u"Ж.Ж. ЖУКОВ", u"Zh.Zh. ZHUKOV"},
                    // Digits, hyphens and apostrophes belong to the word; they are not letters.
                    CapitalsCase{u"ЖУК-2", u"ZHUK-2"}, CapitalsCase{u"2ЖУК", u"2ZHUK"},
                    CapitalsCase{u"Я2", u"Ja2"}, CapitalsCase{u"Ю-2", u"Ju-2"},
                    CapitalsCase{u"СЕВЕРО-ЗАПАД", u"SEVERO-ZAPAD"},
                    CapitalsCase{u"ЧАЙ-то", u"ChAJ-to"}, CapitalsCase{u"Ж'Ю", u"ZH'JU"},
                    CapitalsCase{u"Ж’Ю", u"ZH’JU"},
                    // Letters of any script count: a Latin capital makes a capital word, a
                    // lower-case Greek letter a mixed one; a stress mark changes nothing.
                    CapitalsCase{u"ЖZ", u"ZHZ"}, CapitalsCase{u"ЖУКα", u"ZhUKα"},
                    CapitalsCase{u"ЩЁ\u0301ЛКОВО", u"SCHJO\u0301LKOVO"},
                    CapitalsCase{u"ЖУК𝐀", u"ZHUK𝐀"}, CapitalsCase{u"Ж😀Ж", u"Zh😀Zh"},
                    // Punctuation, blanks and line breaks end words.
                    CapitalsCase{u"«ЩИ», ЩИ! (ЩИ)", u"«SCHI», SCHI! (SCHI)"},
                    CapitalsCase{u"ЧАЙ\tЧай\r\nЧАЙ", u"CHAJ\tChaj\r\nCHAJ"}, CapitalsCase{u"", u""},
                    CapitalsCase{u"Hello, WORLD", u"Hello, WORLD"},
                    CapitalsCase{u"Ж\xD800Ж", u"Zh\xD800Zh"}));

TEST(CapitalWords, OffLeavesEveryLineAsItWas) {
    const RuleTable table = MakeDefaultRules();
    for (std::u16string_view line : {u"ЖУК", u"ЩУКА и Жук", u"ЮЛИЯ-2", u""}) {
        EXPECT_EQ(RecodeLine(line, table, RecodeOptions{}), RecodeLine(line, table));
        std::u16string appended;
        Recoder(table, RecodeOptions{}).AppendTo(line, appended);
        EXPECT_EQ(appended, RecodeLine(line, table));
    }
    EXPECT_EQ(RecodeLine(u"ЖУК", table), u"ZhUK");
}

TEST(CapitalWords, TheWholeTextRecodeTakesTheOptionFromItsRecoder) {
    const RuleTable table = MakeDefaultRules();
    EXPECT_EQ(RecodeWholeText(u"ЖУК\nЖук ЩИ", Recoder(table, kCapitals)), u"ZHUK\nZhuk SCHI\n");
    EXPECT_EQ(RecodeWholeText(u"ЖУК\nЖук ЩИ", Recoder(table)), u"ZhUK\nZhuk SchI\n");
}

struct SchemeCapitalsCase {
    std::string_view scheme;
    std::u16string_view source;
    std::u16string_view expected;
};

class CapitalWordsPublishedSchemes : public testing::TestWithParam<SchemeCapitalsCase> {};

TEST_P(CapitalWordsPublishedSchemes, UpperCaseEveryLetterOfTheReplacement) {
    const Scheme* scheme = FindScheme(GetParam().scheme);
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(RecodeLine(GetParam().source, MakeSchemeRules(*scheme), kCapitals),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, CapitalWordsPublishedSchemes,
    testing::Values(SchemeCapitalsCase{"icao-9303", u"ЩУКИНА ЮЛИЯ", u"SHCHUKINA IULIIA"},
                    SchemeCapitalsCase{"icao-9303", u"Щукина", u"Shchukina"},
                    SchemeCapitalsCase{"gost-7034", u"ЩИТ ЁЖ", u"SHHIT YOZH"},
                    SchemeCapitalsCase{"scholarly", u"ЩИ ХРУЩЁВ", u"ŠČI XRUŠČËV"},
                    SchemeCapitalsCase{"iso-9", u"ЩИ ЯЩЕР", u"ŜI ÂŜER"},
                    SchemeCapitalsCase{"ala-lc", u"ЦЕНТР ЮГ", u"T\u0361SENTR I\u0361UG"}));

struct KindCase {
    char32_t codePoint;
    CharKind kind;
};

TEST(Words, KindsOfCharacters) {
    const KindCase cases[] = {
        {U'Ж', CharKind::UpperLetter},    {U'ж', CharKind::LowerLetter},
        {U'Ё', CharKind::UpperLetter},    {U'ё', CharKind::LowerLetter},
        {U'Q', CharKind::UpperLetter},    {U'α', CharKind::LowerLetter},
        {U'Ǆ', CharKind::UpperLetter},    {U'ǅ', CharKind::LowerLetter}, // title case
        {U'中', CharKind::UncasedLetter}, {U'ʹ', CharKind::UncasedLetter},
        {0x0301, CharKind::Mark},         {0x0361, CharKind::Mark},
        {U'7', CharKind::Digit},          {0x0663, CharKind::Digit}, // Arabic-Indic three
        {U'-', CharKind::Joiner},         {U'\'', CharKind::Joiner},
        {0x2019, CharKind::Joiner},       {0x00AD, CharKind::Joiner},
        {U' ', CharKind::Other},          {U'.', CharKind::Other},
        {U'«', CharKind::Other},          {U'№', CharKind::Other},
        {0x00A0, CharKind::Other},        {0x1F600, CharKind::Other},
        {0x1D400, CharKind::UpperLetter}, {0x10428, CharKind::LowerLetter},
        {0xD800, CharKind::Other},        {0x110000, CharKind::Other},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(KindOf(c.codePoint), c.kind) << std::hex << std::uint32_t(c.codePoint);
}

TEST(Words, UpperCasedMapsEachCharacterOnItsOwn) {
    EXPECT_EQ(UpperCased(u"shch"), u"SHCH");
    EXPECT_EQ(UpperCased(u"t\u0361s"), u"T\u0361S");
    EXPECT_EQ(UpperCased(u"ëžčšŝèûâĭėšč"), u"ËŽČŠŜÈÛÂĬĖŠČ");
    EXPECT_EQ(UpperCased(u"ǆ ǅ ß ʹ ″ ' 1"), u"Ǆ Ǆ ß ʹ ″ ' 1");
    EXPECT_EQ(UpperCased(u"жё𐐨"), u"ЖЁ𐐀");
    EXPECT_EQ(UpperCased(u"a\xDC00-\xD800"), u"A\xDC00-\xD800");
}

struct BreakCase {
    std::u16string_view text;
    std::size_t cut;
};

TEST(Words, LastWordBreakNeverSplitsAWordOrAPair) {
    const BreakCase cases[] = {
        {u"", 0},
        {u"ЖУК", 0},
        {u"ЖУК ", 4},
        {u"ЖУК ЖУ", 4},
        {u"а-б", 0},
        {u"а_б", 0},
        {u"а_ б", 3},
        {u"ab, cd", 4},
        {u"x 😀", 4},
        {u"x 𝐀", 2},
        {u"ab \xD835", 3},
        {u"ab \xDC00", 4},
        {u"Ж\u0301 Ж\u0301", 3},
    };
    for (const BreakCase& c : cases)
        EXPECT_EQ(LastWordBreak(c.text), c.cut) << "case of length " << c.text.size();
}

TEST(Words, BlocksCutAtWordBreaksRecodeAsTheWholeText) {
    std::mt19937 random(20261216);
    const std::u16string alphabet = u"ЖУКжук ЩЯ-'2.\n😀𝐀\u0301Z\xD835"s;
    const RuleTable table = MakeDefaultRules();
    const Recoder recoder(table, kCapitals);
    for (int round = 0; round < 500; ++round) {
        const std::u16string text = testing_support::RandomText(random, alphabet, 59);
        const std::u16string whole = RecodeLine(text, table, kCapitals);
        std::u16string blocks;
        std::u16string_view rest = text;
        while (!rest.empty()) {
            // As a stream reader would: a block of any size, cut back to its last word break,
            // or the whole rest when the block has none.
            const std::size_t window = std::min<std::size_t>(rest.size(), 1 + random() % 12);
            std::size_t cut = LastWordBreak(rest.substr(0, window));
            if (cut == 0)
                cut = rest.size();
            recoder.AppendTo(rest.substr(0, cut), blocks);
            rest.remove_prefix(cut);
        }
        EXPECT_EQ(blocks, whole);
    }
}

TEST(CapitalWords, RecoderAgreesWithRecodeLineOnRandomTablesAndLines) {
    std::mt19937 random(20261217);
    const std::u16string alphabet = u"АаЖжЩщЯяЪъ ЁёZz-'1😀\u0301\r\n\0\xDC00"s;
    // The recoder's 64-bit table, its 16-byte table and its plain path.
    constexpr std::size_t kMaxLengths[] = {3, 6, 8};
    for (int round = 0; round < 200; ++round) {
        RuleTable table;
        for (SlotIndex slot = 0; slot < kSlotCount; ++slot)
            SetRuleText(table, slot,
                        testing_support::RandomText(random, alphabet, kMaxLengths[round % 3]));
        const Recoder recoder(table, kCapitals);
        for (int i = 0; i < 5; ++i) {
            const std::u16string line = testing_support::RandomText(random, alphabet, 80);
            const std::u16string expected = RecodeLine(line, table, kCapitals);
            EXPECT_EQ(testing_support::ExpectWritesWithinBufferSize(recoder, line), expected);
            // Without capital words the result is the plain per-letter recoding.
            const bool hasCapitals = std::any_of(line.begin(), line.end(), [](char16_t ch) {
                return (ch >= u'А' && ch <= u'Я') || ch == u'Ё';
            });
            if (!hasCapitals) {
                EXPECT_EQ(expected, testing_support::ReferenceRecode(line, table));
            }
        }
    }
}

} // namespace
} // namespace miravesk
