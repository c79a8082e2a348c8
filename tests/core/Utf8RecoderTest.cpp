#include "miravesk/Utf8Recoder.h"
#include "miravesk/ContextRules.h"
#include "miravesk/Recoder.h"
#include "miravesk/Schemes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace miravesk {
namespace {

// UTF-16 to UTF-8 for whole texts (the test texts hold no lone surrogates).
std::string Utf8Of(std::u16string_view units) {
    std::string out;
    for (std::size_t at = 0; at < units.size(); ++at) {
        char32_t point = units[at];
        if (point >= 0xD800 && point <= 0xDBFF && at + 1 < units.size())
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++at] - 0xDC00u);
        const auto put = [&](char32_t byte) { out.push_back(static_cast<char>(byte)); };
        if (point < 0x80) {
            put(point);
        } else if (point < 0x800) {
            put(0xC0 | (point >> 6));
            put(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            put(0xE0 | (point >> 12));
            put(0x80 | ((point >> 6) & 0x3F));
            put(0x80 | (point & 0x3F));
        } else {
            put(0xF0 | (point >> 18));
            put(0x80 | ((point >> 12) & 0x3F));
            put(0x80 | ((point >> 6) & 0x3F));
            put(0x80 | (point & 0x3F));
        }
    }
    return out;
}

// What the way through UTF-16 gives.
std::string ThroughUtf16(std::u16string_view text, const Recoder& recoder) {
    std::u16string recoded;
    recoder.AppendTo(text, recoded);
    return Utf8Of(recoded);
}

struct Recoded {
    std::string bytes;
    std::size_t consumed = 0;
    bool invalid = false;
};

Recoded RecodeUtf8(const Utf8Recoder& recoder, std::string_view text) {
    std::string out(recoder.BufferSizeFor(text.size()), '\0');
    const Utf8Recoder::Result result = recoder.RecodeInto(text, out.data());
    out.resize(static_cast<std::size_t>(result.end - out.data()));
    return {out, result.consumed, result.invalid};
}

// Feeds the text in parts as a stream does: the bytes not consumed go in front of the next
// part; with capitals on, each part is cut back to its last word break first.
std::string RecodeInParts(const Utf8Recoder& recoder, const std::string& text,
                          const std::vector<std::size_t>& cuts, bool wholeWords) {
    std::string out;
    std::string waiting;
    std::size_t from = 0;
    for (std::size_t part = 0; part <= cuts.size(); ++part) {
        const std::size_t to = part < cuts.size() ? cuts[part] : text.size();
        waiting += text.substr(from, to - from);
        from = to;
        const bool last = part == cuts.size();
        std::size_t ready = waiting.size();
        if (wholeWords && !last)
            ready = LastWordBreakUtf8(waiting);
        const Recoded recoded = RecodeUtf8(recoder, std::string_view(waiting).substr(0, ready));
        EXPECT_FALSE(recoded.invalid);
        out += recoded.bytes;
        waiting.erase(0, recoded.consumed);
    }
    EXPECT_TRUE(waiting.empty());
    return out;
}

// Whole characters to draw random texts from: Russian letters of both cases, their neighbours
// in the Cyrillic block, ASCII of every kind, word joiners, marks, other scripts and characters
// of three and four bytes.
const std::vector<std::u16string>& Pieces() {
    static const std::vector<std::u16string> pieces = [] {
        std::vector<std::u16string> all;
        for (char16_t letter = 0x410; letter <= 0x44F; ++letter)
            all.emplace_back(1, letter);
        for (const char16_t* piece :
             {u"Ё",  u"ё",  u"Ѐ",  u"Ї",    u"ї",      u"ѣ",      u"Ѳ",      u"ҐЃ",     u" ",
              u" ",  u" ",  u"\n", u"\r\n", u"\t",     u"\0",     u"a",      u"Z",      u"7",
              u".",  u",",  u"-",  u"'",    u"\u2019", u"\u00AD", u"\u0301", u"«",      u"»",
              u"α",  u"Ω",  u"ß",  u"中",   u"€",      u"😀",      u"𝐀",      u"\u007F", u"_",
              u"ий", u"ый", u"ЫЙ", u"ье",   u"\u0308"})
            all.emplace_back(piece[0] == 0 ? std::u16string(1, u'\0') : std::u16string(piece));
        return all;
    }();
    return pieces;
}

std::u16string RandomText(std::mt19937& random, std::size_t maxPieces) {
    const std::vector<std::u16string>& pieces = Pieces();
    std::u16string text;
    const std::size_t count = random() % (maxPieces + 1);
    for (std::size_t k = 0; k < count; ++k) {
        // Runs of one case now and then, so that words in capitals come up.
        if (random() % 8 == 0) {
            const std::size_t run = 2 + random() % 5;
            for (std::size_t r = 0; r < run; ++r)
                text += static_cast<char16_t>(0x410 + random() % 32);
            continue;
        }
        text += pieces[random() % pieces.size()];
    }
    return text;
}

// Every published scheme, and tables whose replacements need the longer entries: up to fifteen
// bytes, five characters of four bytes, and capitals that grow when upper-cased.
std::vector<RuleTable> Tables() {
    std::vector<RuleTable> tables;
    for (const Scheme& scheme : Schemes())
        tables.push_back(MakeSchemeRules(scheme));
    RuleTable fifteen = MakeDefaultRules();
    SetRuleText(fifteen, 1, u"€€€€€");
    SetRuleText(fifteen, 40, u"ǆǆǆǆ");
    tables.push_back(fifteen);
    RuleTable wide = MakeDefaultRules();
    SetRuleText(wide, 0, u"😀😀😀😀😀");
    SetRuleText(wide, 1, u"ǆǆǆǆǆ");
    SetRuleText(wide, 57, u"");
    tables.push_back(wide);
    RuleTable growing = MakeDefaultRules();
    SetRuleText(growing, 2, u"ßeß");
    SetRuleText(growing, 4, u"ﬀ");
    tables.push_back(growing);
    return tables;
}

// Random texts with capitals in capital words off and on, whole and in parts that end between
// words (as the batch program feeds them), against the way through UTF-16.
void ExpectRandomTextsAsThroughUtf16(const RecodingRules& rules, int rounds, std::mt19937& random) {
    for (const bool capitals : {false, true}) {
        const RecodeOptions options{.capitalWords = capitals};
        const std::optional<Utf8Recoder> recoder =
            Utf8Recoder::Make(rules.table, rules.context, options);
        ASSERT_TRUE(recoder);
        const Recoder throughUtf16(rules.table, rules.context, options);
        for (int round = 0; round < rounds; ++round) {
            const std::u16string text = RandomText(random, round % 4 == 0 ? 600 : 40);
            const std::string utf8 = Utf8Of(text);
            const std::string expected = ThroughUtf16(text, throughUtf16);
            const Recoded recoded = RecodeUtf8(*recoder, utf8);
            ASSERT_EQ(recoded.bytes, expected) << utf8;
            EXPECT_EQ(recoded.consumed, utf8.size());
            EXPECT_FALSE(recoded.invalid);
            std::vector<std::size_t> cuts;
            for (std::size_t at = 0; at < utf8.size(); at += 1 + random() % 40)
                cuts.push_back(at);
            ASSERT_EQ(RecodeInParts(*recoder, utf8, cuts, true), expected) << utf8;
        }
    }
}

TEST(Utf8Recoder, GivesTheBytesOfTheWayThroughUtf16ForRandomTexts) {
    std::mt19937 random(2213);
    for (const RuleTable& table : Tables())
        ExpectRandomTextsAsThroughUtf16({table, {}}, 400, random);
}

// Long stretches of two-byte letters of U+0400..U+047F, ASCII (NUL and line breaks included) and
// other characters of two and three bytes, which the recoder may take 64 bytes a round: letters
// and characters cut by every position of a round, words in capitals and lower case, and now and
// then a character of four bytes, one whose lead byte starts overlong forms or surrogates too
// (U+0800, U+D7FB), or one lone upper-case letter.
std::u16string LetterRunText(std::mt19937& random, std::size_t length) {
    static constexpr char16_t kAscii[] = u"    ,.-'_\n\r\t\0aZ7";
    const std::u16string_view ascii(kAscii, std::size(kAscii) - 1);
    std::u16string text;
    while (text.size() < length) {
        const auto kind = random() % 100;
        if (kind < 3) {
            text += kind == 0 ? u"—" : kind == 1 ? u"😀" : u"Я";
        } else if (kind < 6) {
            static const std::u16string others[] = {u"«", u"»",      u"é",      u"№",      u"€",
                                                    u"…", u"\u0800", u"\uD7FB", u"\u0490", u"ß"};
            text += others[random() % std::size(others)];
        } else if (kind < 13) {
            const std::size_t run = 2 + random() % 6;
            for (std::size_t k = 0; k < run; ++k)
                text += static_cast<char16_t>(0x410 + random() % 32);
        } else if (kind < 40) {
            text += ascii[random() % ascii.size()];
        } else if (kind < 50) {
            text += static_cast<char16_t>(0x400 + random() % 0x80);
        } else {
            text += static_cast<char16_t>(0x430 + random() % 32);
        }
    }
    return text;
}

TEST(Utf8Recoder, LongRunsOfLettersAndAsciiAsThroughUtf16) {
    std::mt19937 random(6401);
    for (const RuleTable& table : Tables()) {
        for (const bool capitals : {false, true}) {
            const RecodeOptions options{.capitalWords = capitals};
            const std::optional<Utf8Recoder> recoder = Utf8Recoder::Make(table, options);
            ASSERT_TRUE(recoder);
            const Recoder throughUtf16(table, options);
            for (int round = 0; round < 40; ++round) {
                const std::u16string text = LetterRunText(random, 64 + random() % 3000);
                const std::string utf8 = Utf8Of(text);
                const std::string expected = ThroughUtf16(text, throughUtf16);
                const Recoded recoded = RecodeUtf8(*recoder, utf8);
                ASSERT_EQ(recoded.bytes, expected) << utf8;
                EXPECT_EQ(recoded.consumed, utf8.size());
                std::vector<std::size_t> cuts;
                for (std::size_t at = 0; at < utf8.size(); at += 1 + random() % 300)
                    cuts.push_back(at);
                ASSERT_EQ(RecodeInParts(*recoder, utf8, cuts, capitals), expected) << utf8;
                // Bytes that are not UTF-8 anywhere in it: it stops right there.
                static const std::string notUtf8[] = {"\xED\xA0\x80", "\xE0\x80\xAF", "\xC0\xAF",
                                                      "\xC1\xBF",     "\x80",         "\xF5",
                                                      "\xD0 ",        "\xE2\x80 "};
                std::string broken = utf8;
                std::size_t at = random() % broken.size();
                while (at > 0 && (static_cast<unsigned char>(broken[at]) & 0xC0) == 0x80)
                    --at;
                broken.insert(at, notUtf8[random() % std::size(notUtf8)]);
                const Recoded stopped = RecodeUtf8(*recoder, broken);
                EXPECT_EQ(stopped.consumed, at) << broken;
                EXPECT_TRUE(stopped.invalid) << broken;
                EXPECT_EQ(stopped.bytes, RecodeUtf8(*recoder, utf8.substr(0, at)).bytes) << broken;
            }
        }
    }
}

TEST(Utf8Recoder, TextCutAnywhereRecodesAsTheWhole) {
    std::mt19937 random(77);
    for (const bool capitals : {false, true}) {
        const RecodeOptions options{.capitalWords = capitals};
        const RuleTable table = MakeDefaultRules();
        const std::optional<Utf8Recoder> recoder = Utf8Recoder::Make(table, options);
        ASSERT_TRUE(recoder);
        const Recoder throughUtf16(table, options);
        for (int round = 0; round < 300; ++round) {
            const std::u16string text = RandomText(random, 120);
            const std::string utf8 = Utf8Of(text);
            std::vector<std::size_t> cuts;
            for (std::size_t at = 0; at < utf8.size(); at += 1 + random() % 9)
                cuts.push_back(at);
            EXPECT_EQ(RecodeInParts(*recoder, utf8, cuts, capitals),
                      ThroughUtf16(text, throughUtf16))
                << utf8;
        }
    }
}

// Every published scheme with context rules, and rules made to reach their limits: texts of
// five characters of four bytes, a capital form that grows, rules on the word's edge and on
// letters that also end an ending.
std::vector<RecodingRules> ContextRuleSets() {
    std::vector<RecodingRules> sets;
    for (const Scheme& scheme : Schemes()) {
        if (!scheme.context.empty())
            sets.push_back(MakeSchemeRecodingRules(scheme));
    }
    RecodingRules edges{MakeDefaultRules(), {}};
    const auto text = [](std::u16string_view units) { return MakeRuleText(units); };
    edges.context.afterLetter = {
        {LetterIndexOf(u'е'), LettersOf(u"аеёиоуыэюяъь"), true, text(u"😀😀😀😀😀")},
        {LetterIndexOf(u'й'), LettersOf(u"й"), false, text(u"ǆ")}};
    edges.context.beforeLetter = {{LetterIndexOf(u'и'), LettersOf(u"й"), true, text(u"ßi")},
                                  {LetterIndexOf(u'й'), 0, true, text(u"")}};
    edges.context.endings = {{LetterIndexOf(u'и'), LetterIndexOf(u'й'), text(u"ﬀy")},
                             {LetterIndexOf(u'ь'), LetterIndexOf(u'е'), text(u"ʼe")}};
    sets.push_back(edges);
    return sets;
}

TEST(Utf8Recoder, ContextRulesGiveTheBytesOfTheWayThroughUtf16) {
    std::mt19937 random(4019);
    for (const RecodingRules& rules : ContextRuleSets())
        ExpectRandomTextsAsThroughUtf16(rules, 150, random);
}

// Where the bytes stop being UTF-8 the rules see the end of a word, as they see the U+FFFD
// that the way through UTF-16 puts there.
TEST(Utf8Recoder, ContextRulesSeeAWordEndBeforeBytesThatAreNotUtf8) {
    const RecodingRules wikipedia = MakeSchemeRecodingRules(*FindScheme("wikipedia"));
    const RecodingRules bgnPcgn = MakeSchemeRecodingRules(*FindScheme("bgn-pcgn"));
    struct Case {
        const RecodingRules& rules;
        std::string_view text;
        std::size_t consumed;
        std::u16string_view before; // the text the recoder stops after
    };
    const Case cases[] = {
        {wikipedia, "Чайковский\xFF", 20, u"Чайковский"},
        {wikipedia, "Чайковски\xD0", 18, u"Чайковски"},
        {bgnPcgn, "подъезд\x80", 14, u"подъезд"},
        {bgnPcgn, "ель\xC0\xAF", 6, u"ель"},
    };
    for (const Case& each : cases) {
        for (const bool capitals : {false, true}) {
            const RecodeOptions options{.capitalWords = capitals};
            const std::optional<Utf8Recoder> recoder =
                Utf8Recoder::Make(each.rules.table, each.rules.context, options);
            ASSERT_TRUE(recoder);
            const Recoded recoded = RecodeUtf8(*recoder, each.text);
            EXPECT_EQ(recoded.consumed, each.consumed) << each.text;
            EXPECT_EQ(recoded.bytes + "\xEF\xBF\xBD",
                      ThroughUtf16(std::u16string(each.before) + u'\uFFFD',
                                   Recoder(each.rules.table, each.rules.context, options)))
                << each.text;
        }
    }
}

struct BadBytesCase {
    std::string_view name;
    std::string_view text;
    std::size_t consumed; // where recoding stops
    bool invalid;         // false: a character cut at the end waits for more
    std::string_view written;
};

class Utf8RecoderStops : public testing::TestWithParam<BadBytesCase> {};

TEST_P(Utf8RecoderStops, BeforeBytesThatAreNotWholeUtf8) {
    for (const bool capitals : {false, true}) {
        const std::optional<Utf8Recoder> recoder =
            Utf8Recoder::Make(MakeDefaultRules(), RecodeOptions{.capitalWords = capitals});
        ASSERT_TRUE(recoder);
        const Recoded recoded = RecodeUtf8(*recoder, GetParam().text);
        EXPECT_EQ(recoded.consumed, GetParam().consumed) << capitals;
        EXPECT_EQ(recoded.invalid, GetParam().invalid) << capitals;
        EXPECT_EQ(recoded.bytes, GetParam().written) << capitals;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8RecoderStops,
    testing::Values(BadBytesCase{"LoneContinuation", "жу\x80к", 4, true, "zhu"},
                    BadBytesCase{"OverlongSlash", "ж \xC0\xAF", 3, true, "zh "},
                    BadBytesCase{"OverlongThreeBytes", "\xE0\x80\xAF", 0, true, ""},
                    BadBytesCase{"Surrogate", "я\xED\xA0\x80", 2, true, "ja"},
                    BadBytesCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80", 0, true, ""},
                    BadBytesCase{"ByteF5", "abc\xF5", 3, true, "abc"},
                    BadBytesCase{"ByteFF", "\xFF", 0, true, ""},
                    BadBytesCase{"LetterLeadThenAscii", "Ж\xD0z", 2, true, "Zh"},
                    BadBytesCase{"BrokenInsideLongAsciiRun", "abcdefghij\xD1klmnopqrstu", 10, true,
                                 "abcdefghij"},
                    BadBytesCase{"CutLetter", "ёж\xD0", 4, false, "jozh"},
                    BadBytesCase{"CutThreeBytes", "€\xE2\x82", 3, false, "€"},
                    BadBytesCase{"CutFourBytes", "x\xF0\x9F\x98", 1, false, "x"},
                    BadBytesCase{"CutButAlreadyWrong", "x\xF0\x80", 1, true, "x"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Utf8Recoder, RefusesRulesWithoutAUtf8Form) {
    RuleTable table = MakeDefaultRules();
    SetRuleText(table, 3, std::u16string(1, char16_t{0xD800}));
    EXPECT_FALSE(Utf8Recoder::Make(table));
    EXPECT_FALSE(Utf8Recoder::Make(table, RecodeOptions{.capitalWords = true}));
    // Only the capitals' form of a slot is used in capital words, but each slot is checked.
    RuleTable lowerOnly = MakeDefaultRules();
    SetRuleText(lowerOnly, 65, std::u16string(1, char16_t{0xDC00}));
    EXPECT_FALSE(Utf8Recoder::Make(lowerOnly));
}

struct WordBreakCase {
    std::string_view text;
    std::size_t expected;
};

class LastWordBreakUtf8Finds : public testing::TestWithParam<WordBreakCase> {};

TEST_P(LastWordBreakUtf8Finds, TheEndOfTheLastNonWordCharacter) {
    EXPECT_EQ(LastWordBreakUtf8(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, LastWordBreakUtf8Finds,
                         testing::Values(WordBreakCase{"", 0}, WordBreakCase{"ЖУК", 0},
                                         WordBreakCase{"ЖУК ", 7}, WordBreakCase{"ЖУК ЖУ", 7},
                                         WordBreakCase{"А, Б", 4}, WordBreakCase{"СЕВЕРО-ЗАП", 0},
                                         WordBreakCase{"a\xE2\x80\x99x", 0},
                                         WordBreakCase{"Ж «Ж", 5},
                                         // A character cut at the end belongs to the next part.
                                         WordBreakCase{"Ж \xD0", 3}, WordBreakCase{"Ж \xE2\x80", 3},
                                         WordBreakCase{"Ж.\xF0\x9F\x98", 3}, WordBreakCase{"x😀", 5},
                                         WordBreakCase{"x\xCC\x81", 0},
                                         // An underscore joins words for the context rules.
                                         WordBreakCase{"Ж ий_", 3}));

} // namespace
} // namespace miravesk
