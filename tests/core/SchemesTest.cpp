#include "miravesk/Schemes.h"
#include "miravesk/Recoder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace miravesk {
namespace {

// Each standard's table as it prints it: the replacements of А Б В Г Д Е Ё Ж З И Й К Л М Н О П
// Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я, separated by blanks, upper case and lower case; "-" where the
// standard writes nothing.
struct StandardTable {
    std::string_view shortName;
    std::u16string_view upper;
    std::u16string_view lower;
};

const StandardTable kStandards[] = {
    {"default", u"A B V G D E Jo Zh Z I J K L M N O P R S T U F H C Ch Sh Sch ' Y ' E Ju Ja",
     u"a b v g d e jo zh z i j k l m n o p r s t u f h c ch sh sch ' y ' e ju ja"},
    // ICAO Doc 9303 Part 3: Ъ is "IE", Ь is not written.
    {"icao-9303", u"A B V G D E E Zh Z I I K L M N O P R S T U F Kh Ts Ch Sh Shch Ie Y - E Iu Ia",
     u"a b v g d e e zh z i i k l m n o p r s t u f kh ts ch sh shch ie y - e iu ia"},
    // GOST R 52535.1-2006, Appendix A: Ц is "TC"; Ъ and Ь are not in the table.
    {"gost-52535", u"A B V G D E E Zh Z I I K L M N O P R S T U F Kh Tc Ch Sh Shch - Y - E Iu Ia",
     u"a b v g d e e zh z i i k l m n o p r s t u f kh tc ch sh shch - y - e iu ia"},
    // ISO 9:1995, table 1, the Russian column (= GOST 7.79-2000 system A).
    {"iso-9", u"A B V G D E Ë Ž Z I J K L M N O P R S T U F H C Č Š Ŝ ʺ Y ʹ È Û Â",
     u"a b v g d e ë ž z i j k l m n o p r s t u f h c č š ŝ ʺ y ʹ è û â"},
    // GOST R 7.0.34-2014, table A.1, the simplified transliteration column.
    {"gost-7034", u"A B V G D E Yo Zh Z I J K L M N O P R S T U F X C Ch Sh Shh \" Y ' E Yu Ya",
     u"a b v g d e yo zh z i j k l m n o p r s t u f x c ch sh shh \" y ' e yu ya"},
    // The scholarly system, Russian column: Ъ double prime, Ь prime.
    {"scholarly", u"A B V G D E Ë Ž Z I J K L M N O P R S T U F X C Č Š Šč ″ Y ′ È Ju Ja",
     u"a b v g d e ë ž z i j k l m n o p r s t u f x c č š šč ″ y ′ è ju ja"},
    // ALA-LC Russian: breve on Й, dot on Э, tie marks (U+0361) over ts, iu, ia.
    {"ala-lc",
     u"A B V G D E Ë Zh Z I Ĭ K L M N O P R S T U F Kh T\u0361s Ch Sh Shch ʺ Y ʹ Ė I\u0361u "
     u"I\u0361a",
     u"a b v g d e ë zh z i ĭ k l m n o p r s t u f kh t\u0361s ch sh shch ʺ y ʹ ė i\u0361u "
     u"i\u0361a"},
};

std::vector<std::u16string> SplitBlanks(std::u16string_view text) {
    std::vector<std::u16string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u' ', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        const std::u16string_view word = text.substr(start, end - start);
        words.emplace_back(word == u"-" ? std::u16string_view{} : word);
        start = end + 1;
    }
    return words;
}

TEST(Schemes, EverySlotMatchesItsStandard) {
    ASSERT_EQ(Schemes().size(), std::size(kStandards));
    for (const StandardTable& standard : kStandards) {
        SCOPED_TRACE(standard.shortName);
        const Scheme* scheme = FindScheme(standard.shortName);
        ASSERT_NE(scheme, nullptr);
        const std::vector<std::u16string> upper = SplitBlanks(standard.upper);
        const std::vector<std::u16string> lower = SplitBlanks(standard.lower);
        ASSERT_EQ(upper.size(), 33u);
        ASSERT_EQ(lower.size(), 33u);
        const RuleTable table = MakeSchemeRules(*scheme);
        for (std::size_t letter = 0; letter < 33; ++letter) {
            SCOPED_TRACE(letter);
            EXPECT_EQ(GetRuleText(table, static_cast<SlotIndex>(2 * letter)), upper[letter]);
            EXPECT_EQ(GetRuleText(table, static_cast<SlotIndex>(2 * letter + 1)), lower[letter]);
            EXPECT_EQ((*scheme->texts)[2 * letter], upper[letter]) << "stored uncut";
        }
    }
}

TEST(Schemes, NamesAreUniqueAndTheBuiltInOneComesFirst) {
    std::set<std::string_view> shortNames;
    std::set<std::string_view> displayNames;
    for (const Scheme& scheme : Schemes()) {
        EXPECT_TRUE(shortNames.insert(scheme.shortName).second) << scheme.shortName;
        EXPECT_TRUE(displayNames.insert(scheme.displayName).second) << scheme.displayName;
    }
    EXPECT_EQ(Schemes().front().shortName, kDefaultSchemeName);
    EXPECT_EQ(MakeSchemeRules(Schemes().front()), MakeDefaultRules());
    EXPECT_EQ(FindScheme("gost"), nullptr);
    EXPECT_EQ(FindScheme(""), nullptr);
}

struct SentenceCase {
    std::string_view scheme;
    std::u16string_view source;
    std::u16string_view expected;
};

class SchemeSentences : public testing::TestWithParam<SentenceCase> {};

TEST_P(SchemeSentences, RecodeAsTheStandardShows) {
    const Scheme* scheme = FindScheme(GetParam().scheme);
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(RecodeLine(GetParam().source, MakeSchemeRules(*scheme)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Standards, SchemeSentences,
    testing::Values(
        // Names as Russian passports print them.
        SentenceCase{"icao-9303", u"Мария Цаплина, Егор Щербаков",
                     u"Mariia Tsaplina, Egor Shcherbakov"},
        SentenceCase{"icao-9303", u"Юрий Ильич, подъезд", u"Iurii Ilich, podieezd"},
        SentenceCase{"gost-52535", u"Мария Цаплина, Юрий Ильич", u"Mariia Tcaplina, Iurii Ilich"},
        SentenceCase{"gost-52535", u"подъезд Хрущёва", u"podezd Khrushcheva"},
        // The first article of the Universal Declaration of Human Rights, the example that
        // accompanies ISO 9.
        SentenceCase{"iso-9",
                     u"Статья 1. Все люди рождаются свободными и равными в своем достоинстве и "
                     u"правах.",
                     u"Statʹâ 1. Vse lûdi roždaûtsâ svobodnymi i ravnymi v svoem dostoinstve i "
                     u"pravah."},
        SentenceCase{"iso-9", u"Щёлково, объём, экзамен", u"Ŝëlkovo, obʺëm, èkzamen"},
        // GOST R 7.0.34-2014, table B.1, the simplified transliteration column.
        SentenceCase{"gost-7034", u"ёлка объём узнаёшь Чайковский йогурт",
                     u"yolka ob\"yom uznayosh' Chajkovskij jogurt"},
        SentenceCase{"gost-7034", u"выудить новые опять цифра царь съесть вьюга",
                     u"vyudit' novye opyat' cifra car' s\"est' v'yuga"},
        SentenceCase{"gost-7034", u"хохот мэр щит считка", u"xoxot mer shhit schitka"},
        SentenceCase{"scholarly", u"Чайковский, Хрущёв, щука, объявление",
                     u"Čajkovskij, Xruščëv, ščuka, ob″javlenie"},
        SentenceCase{"scholarly", u"Эхо Юлии", u"Èxo Julii"},
        // The examples of the ALA-LC Russian table.
        SentenceCase{"ala-lc", u"Кубань Ульяновск Грозный Дзержинский Ёлкин Озёрный",
                     u"Kubanʹ Ulʹi\u0361anovsk Groznyĭ Dzerzhinskiĭ Ëlkin Ozërnyĭ"},
        SentenceCase{"ala-lc", u"Вязьма Йошкар-Ола Бийск Цимлянск Объячево",
                     u"Vi\u0361azʹma Ĭoshkar-Ola Biĭsk T\u0361simli\u0361ansk Obʺi\u0361achevo"},
        SentenceCase{"ala-lc", u"Эртиль Юрга Ярославль Щёкино",
                     u"Ėrtilʹ I\u0361urga I\u0361aroslavlʹ Shchëkino"}));

} // namespace
} // namespace miravesk
