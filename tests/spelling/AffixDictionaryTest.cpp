// The word checker's rules on small dictionaries of our own, each answer also asked of Hunspell
// on the same files, and the files it leaves to Hunspell.
#include "miravesk/AffixDictionary.h"
#include "miravesk/HunspellDictionary.h"
#include "miravesk/SpellingDictionaries.h"

#include "DictionaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace miravesk {
namespace {

constexpr const char* kAffixes = R"(SET UTF-8
TRY абвгдеёжзийклмнопрстуфхцчшщъыьэюя
# a comment
SFX A Y 3
SFX A   а   ы   [^кгх]а
SFX A   а   и   [кгх]а
SFX A   0   ом  [^а]

SFX B Y 2
SFX B   ий  ого  [^ц]ий
SFX B   0   м    .

SFX D Y 3
SFX D   ка  ек   [рл]ка
SFX D   0   ик   от
SFX D   а   ю    о

SFX E Y 1
SFX E   б   0    б
)";

constexpr const char* kWords = "19\n"
                               "рука/A\n"
                               "вода/A\n"
                               "кот/A\n"
                               "синий/B\n"
                               "ёлка/A\n"
                               "Москва/A\n"
                               "НАТО/A\n"
                               "ВУЗ\n"
                               "МГц/B\n"
                               "ђак/A\n"
                               "Radar/A\n"
                               "норка/D\n"
                               "щука/D\n"
                               "крот/D\n"
                               "я\n"
                               "ЩУЕК\n"
                               "ЩУКЮ\n"
                               "ЩУКАИК\n"
                               "ЮБ/E\n";

using AffixDictionaryTest = DictionaryFolderTest;

TEST_F(AffixDictionaryTest, AnswersAsHunspellDoes) {
    Write("xx_XX.aff", kAffixes);
    Write("xx_XX.dic", kWords);
    std::string reason;
    const auto checker = AffixDictionary::Load(Path("xx_XX.aff"), Path("xx_XX.dic"), &reason);
    ASSERT_NE(checker, nullptr) << reason;
    const auto hunspell = HunspellDictionary::Load("xx_XX", {folder_.string()});
    ASSERT_NE(hunspell, nullptr);
    const struct {
        std::u16string_view word;
        bool known;
    } cases[] = {
        // Stems and suffixes: strip, append, conditions with classes and their complements.
        {u"рука", true},
        {u"руки", true},  // [кгх]а: а becomes и
        {u"рукы", false}, // ы only after other letters
        {u"воды", true},
        {u"води", false},
        {u"котом", true},   // nothing stripped, [^а]
        {u"водаом", false}, // the stem ends in а
        {u"синего", false},
        {u"синого", true},
        {u"синийм", true}, // any last letter
        {u"кото", false},
        {u"ом", false},      // a suffix alone
        {u"котомом", false}, // one suffix only
        // Conditions beyond the stripped text, and one that the stripped text never meets; the
        // words in capitals make the forms asked about get past the filter in small letters.
        {u"норек", true},
        {u"щуек", false},
        {u"кротик", true},
        {u"щукаик", false},
        {u"щукю", false},
        {u"ЩУЕК", true},
        // Capitals: a word in small letters in any case but mixed; a name with its capital.
        {u"Рука", true},
        {u"РУКИ", true},
        {u"рУка", false},
        {u"РуКа", false},
        {u"Москвы", true},
        {u"МОСКВЫ", true},
        {u"москвы", false},
        {u"ЁЛКИ", true},
        {u"Ёлки", true},
        {u"Я", true}, // one capital letter: a capital initial, not a word in capitals
        {u"я", true},
        {u"Ю", false}, // so the form of the hidden Юб does not count
        {u"ЮБ", true},
        {u"Юб", false},
        {u"КРОТИК", true},
        {u"Кротик", true},
        {u"кРОТИК", false},
        // Words in capitals: their capitalised forms take suffixes only in capitals.
        {u"НАТО", true},
        {u"Нато", false},
        {u"нато", false},
        {u"НАТООМ", true},
        {u"Натоом", false},
        {u"ВУЗ", true},
        {u"Вуз", false},
        {u"МГц", true},
        {u"МГЦ", true},
        {u"Мгц", false},
        {u"МГЦМ", true},
        {u"МГцм", true}, // mixed case: as written only
        {u"Мгцм", false},
        // Letters of other alphabets in every case: the forms are found whatever case is asked.
        {u"ђаком", true},
        {u"ЂАКОМ", true},
        {u"Ђаком", true},
        {u"ђакот", false},
        {u"RADAR", true},
        {u"Radarом", true},
        {u"RADARОМ", true},
        {u"radar", false},
        {u"", false},
        {u"р", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checker->Check(c.word), std::optional<bool>(c.known)) << "case " << (&c - cases);
        EXPECT_EQ(hunspell->Knows(c.word), c.known) << "case " << (&c - cases);
    }
    // Words with other characters are left to Hunspell, and the loaded dictionary asks it.
    EXPECT_EQ(checker->Check(u"ру-ка"), std::nullopt);
    EXPECT_EQ(checker->Check(u"1984"), std::nullopt);
    const auto loaded = LoadSpellingDictionary("xx_XX", Folders());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->Knows(u"1984")); // Hunspell takes numbers
    EXPECT_TRUE(loaded->Knows(u"рука-вода"));
    EXPECT_FALSE(loaded->Knows(u"рука-вадо"));
    EXPECT_TRUE(loaded->Knows(u"РУКИ"));
}

// Files the checker does not read exactly: it refuses them, and Hunspell takes them instead;
// files that cannot be read or are damaged give no checker and no crash.
TEST_F(AffixDictionaryTest, LeavesWhatItDoesNotDoExactlyToHunspell) {
    const struct {
        const char* affixes;
        const char* words;
        bool hunspellLoads;
    } cases[] = {
        {"SET UTF-8\nPFX A Y 1\nPFX A 0 пере .\n", "1\nход/A\n", true},
        {"SET UTF-8\nKEEPCASE k\n", "1\nход\n", true},
        {"SET KOI8-R\n", "1\nход\n", true},
        {"SFX A Y 1\nSFX A 0 а .\n", "1\nход/A\n", true},            // no encoding named
        {"SET UTF-8\nSFX A Y 2\nSFX A 0 а .\n", "1\nход/A\n", true}, // a rule missing
        {"SET UTF-8\nSFX A Y 1\nSFX A 0 а [аб\n", "1\nход/A\n", true},
        {"SET UTF-8\n", "ход\n", true}, // no count
        {"SET UTF-8\n", "1\nход хода\n", true},
        {"SET UTF-8\n", "1\n\xff\xfe\n", true},
        // A form from a hidden capitalised stem and from another stem: Hunspell's answer for
        // Абра hangs on the order it tries its rules in.
        {"SET UTF-8\nSFX A Y 1\nSFX A 0 ра .\nSFX C Y 1\nSFX C 0 а .\n", "2\nАБ/A\nАбр/C\n", true},
    };
    for (const auto& c : cases) {
        const auto index = std::to_string(&c - cases);
        Write("c" + index + ".aff", c.affixes);
        Write("c" + index + ".dic", c.words);
        std::string reason;
        EXPECT_EQ(
            AffixDictionary::Load(Path("c" + index + ".aff"), Path("c" + index + ".dic"), &reason),
            nullptr)
            << "case " << index;
        EXPECT_FALSE(reason.empty()) << "case " << index;
        EXPECT_EQ(LoadSpellingDictionary("c" + index, {folder_.string()}) != nullptr,
                  c.hunspellLoads)
            << "case " << index;
    }
    std::string reason;
    EXPECT_EQ(AffixDictionary::Load(Path("none.aff"), Path("none.dic"), &reason), nullptr);
    EXPECT_NE(reason.find("cannot read"), std::string::npos);
    EXPECT_EQ(LoadSpellingDictionary("none", {folder_.string()}), nullptr);
}

} // namespace
} // namespace miravesk
