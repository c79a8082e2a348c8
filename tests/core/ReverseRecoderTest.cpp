#include "miravesk/ReverseRecoder.h"

#include "miravesk/Recoder.h"
#include "miravesk/Schemes.h"
#include "miravesk/WholeText.h"
#include "miravesk/Words.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace miravesk {
namespace {

// A dictionary of a few words, counting how often it is asked.
class WordList final : public SpellingDictionary {
public:
    WordList(std::initializer_list<std::u16string_view> words)
        : words_(words.begin(), words.end()) {}
    bool Knows(std::u16string_view word) const override {
        ++asked;
        return words_.count(std::u16string(word)) > 0;
    }
    mutable int asked = 0;

private:
    std::set<std::u16string> words_;
};

RuleTable SchemeRules(std::string_view name) {
    const Scheme* scheme = FindScheme(name);
    EXPECT_NE(scheme, nullptr) << name;
    return scheme != nullptr ? MakeSchemeRules(*scheme) : MakeDefaultRules();
}

RecodingRules SchemeRecodingRules(std::string_view name) {
    const Scheme* scheme = FindScheme(name);
    EXPECT_NE(scheme, nullptr) << name;
    return scheme != nullptr ? MakeSchemeRecodingRules(*scheme) : RecodingRules{};
}

std::string Utf8(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) {
        const auto cp = static_cast<char32_t>(unit);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

struct PlainCase {
    std::string_view scheme;
    std::u16string_view latin;
    std::u16string_view cyrillic;
};

// Without a dictionary each replacement is read longest first, as the ordinary letter of those it
// may stand for, in the case of the text it came from.
TEST(ReverseRecoderTest, ReadsEachSchemeLongestFirstWithCapitals) {
    const PlainCase cases[] = {
        {"default", u"Schuka, SCHUKA i schuka", u"Щука, ЩУКА и щука"},
        {"default", u"Ob'javlenie o jolke", u"Обьявление о ёлке"},
        {"default", u"ZhUK i ZHUK", u"ЖУК и ЖУК"},
        {"icao-9303", u"Shchuka SHCHUKA shchuka", u"Щука ЩУКА щука"},
        {"icao-9303", u"Iuliia Anastasiia", u"Юлия Анастасия"},
        {"icao-9303", u"Tsirk Khabarovsk", u"Цирк Хабаровск"},
        {"iso-9", u"Ŝuka ŜUKA ŝuka", u"Щука ЩУКА щука"},
        {"iso-9", u"LEŽATʹ, ležatʹ; OBʺËM", u"ЛЕЖАТЬ, лежать; ОБЪЁМ"},
        {"iso-9", u"Èto Ûlâ", u"Это Юля"},
        {"gost-7034", u"Shhuka, ob\"yom, Yulya", u"Щука, объём, Юля"},
        {"scholarly", u"Ščuka i ŠČUKA", u"Щука и ЩУКА"},
        {"ala-lc", u"T\u0361sar\u02B9 I\u0361ulii\u0361a", u"Царь Юлия"},
    };
    for (const PlainCase& c : cases) {
        ReverseRecoder recoder(SchemeRules(c.scheme));
        EXPECT_EQ(Utf8(recoder.ReverseLine(c.latin)), Utf8(c.cyrillic)) << c.scheme;
    }
}

TEST(ReverseRecoderTest, PassesWhatIsNoWordUnchanged) {
    ReverseRecoder recoder(SchemeRules("icao-9303"));
    const std::u16string_view lines[] = {
        u"",
        u"  \t 12 345, 6.7 -- (!?) «»",
        u"\r",
        u"\0\x01",
        u"Київ",
        u"A4 x86 Wyoming", // words holding a character no replacement writes stay whole
    };
    for (const std::u16string_view line : lines)
        EXPECT_EQ(Utf8(recoder.ReverseLine(line)), Utf8(line));
    EXPECT_EQ(Utf8(recoder.ReverseLine(u"Wi-Fi 5 kg.")), Utf8(u"Wi-Фи 5 кг."));
}

struct DictionaryCase {
    std::string_view scheme;
    std::u16string_view latin;
    std::u16string_view cyrillic;
    bool guessed;
};

// The dictionary holds the words of the answers and the rivals named in the comments.
TEST(ReverseRecoderTest, PrefersReadingsTheDictionaryKnows) {
    const WordList russian = {u"это",  u"мать",    u"Мать",     u"красный", u"объявление",
                              u"все",  u"всё",     u"съел",     u"ЛЕЖАТЬ",  u"лежать",
                              u"день", u"подъезд", u"отступать"};
    const DictionaryCase cases[] = {
        {"icao-9303", u"eto", u"это", false},  // е, ё, then э
        {"icao-9303", u"mat", u"мать", false}, // Ь left no trace
        {"icao-9303", u"Mat", u"Мать", false},
        {"icao-9303", u"krasnyi", u"красный", false}, // и or й
        {"icao-9303", u"obieiavlenie", u"объявление", false},
        {"icao-9303", u"otstupat", u"отступать", false}, // "ts" is not Ц here
        {"icao-9303", u"vse", u"все", true},             // всё is known too: the ordinary letter
        {"icao-9303", u"LEZHAT", u"ЛЕЖАТЬ", false},
        {"gost-52535", u"podezd", u"подъезд", false}, // the hard sign before е
        {"default", u"s'el", u"съел", false},         // ' is Ь or Ъ
        {"default", u"den'", u"день", false},
        // Nothing known: the plain reading, a guess when there were other readings.
        {"icao-9303", u"Kholmogorov", u"Холмогоров", true},
        {"iso-9", u"Holmogorov", u"Холмогоров", false},
    };
    for (const DictionaryCase& c : cases) {
        ReverseRecoder recoder(SchemeRules(c.scheme), {&russian, nullptr});
        std::u16string out;
        std::vector<GuessedWord> guesses;
        recoder.AppendLine(c.latin, out, &guesses);
        EXPECT_EQ(Utf8(out), Utf8(c.cyrillic)) << Utf8(c.latin);
        EXPECT_EQ(!guesses.empty(), c.guessed) << Utf8(c.latin);
    }
}

struct ContextCase {
    std::string_view scheme;
    std::u16string_view latin; // as the scheme writes the Cyrillic word, context rules and all
    std::u16string_view cyrillic;
    bool capitalWords = false; // the capitals rule that wrote the Latin word
};

// The dictionary knows the Cyrillic words below and the rivals named in the comments; a context
// rule's text reads as its letter only where the rule's context holds.
TEST(ReverseRecoderTest, ReadsContextRulesBack) {
    const WordList russian = {
        u"поезд",    u"подъезд",  u"выйти",   u"детский", u"веснушчатый", u"мэр",
        u"Ёж",       u"съёмка",   u"Елена",   u"Илья",    u"Ильич",       u"синий",
        u"красный",  u"красны",   u"Сергей",  u"объём",   u"братцы",      u"Брацы",
        u"Тверская", u"Киевский", u"Вьетнам", u"платье",  u"семья",       u"ЕДА",
        u"ПОДЪЕЗД",  u"ДЕТСКИЙ",  u"ЕЛЕНА",   u"КРАСНЫЙ", u"КИЕВСКИЙ",    u"БРАТЦЫ",
    };
    const ContextCase cases[] = {
        // "ye" and "yë" at the start of a word and after a vowel or a sign; the middle dot.
        {"bgn-pcgn", u"Yeda", u"Еда"},
        {"bgn-pcgn", u"poyezd", u"поезд"},
        {"bgn-pcgn", u"pod”yezd", u"подъезд"},
        {"bgn-pcgn", u"Yëzh", u"Ёж"},
        {"bgn-pcgn", u"s”yëmka", u"съёмка"},
        {"bgn-pcgn", u"vyyti", u"выйти"},
        {"bgn-pcgn", u"det·skiy", u"детский"}, // ы after и would be "·y"
        {"bgn-pcgn", u"vesnush·chatyy", u"веснушчатый"},
        {"bgn-pcgn", u"m·er", u"мэр"},
        {"bgn-pcgn", u"YeDA", u"ЕДА"},
        {"bgn-pcgn", u"YEDA", u"ЕДА", true},
        {"bgn-pcgn", u"POD”YEZD", u"ПОДЪЕЗД", true},
        {"bgn-pcgn", u"DET·SKIY", u"ДЕТСКИЙ", true},
        // "ye" at the start and after a vowel; Ь before a vowel "y"; -ий and -ый "y".
        {"wikipedia", u"Yelena", u"Елена"},           // Йелена gives it back too
        {"wikipedia", u"Elektrichka", u"Электричка"}, // Е at the start would be "Ye"
        {"wikipedia", u"Ilya", u"Илья"},
        {"wikipedia", u"Ilyich", u"Ильич"},
        {"wikipedia", u"siny", u"синий"},
        {"wikipedia", u"krasny", u"красный"}, // before красны, which is a word too
        {"wikipedia", u"Sergey", u"Сергей"},
        {"wikipedia", u"obyom", u"объём"}, // Ъ before Ё leaves no trace
        {"wikipedia", u"Vyetnam", u"Вьетнам"},
        {"wikipedia", u"platye", u"платье"},
        {"wikipedia", u"semya", u"семья"},
        {"wikipedia", u"YELENA", u"ЕЛЕНА", true},
        {"wikipedia", u"KRASNY", u"КРАСНЫЙ", true},
        {"wikipedia", u"KrASNY", u"КрАСНЫЙ"}, // the ending's letters in the case of its text
        // ТЦ "ts"; Ъ and Ь before a vowel "y", Ё after them "o"; -ий, -ый "y".
        {"mosmetro", u"bratsy", u"братцы"}, // before Брацы, and братсы, which are no words
        {"mosmetro", u"detsky", u"детский"},
        {"mosmetro", u"obyom", u"объём"},
        {"mosmetro", u"Ilyich", u"Ильич"},
        {"mosmetro", u"Tverskaya", u"Тверская"},
        {"mosmetro", u"Kievsky", u"Киевский"},
        {"mosmetro", u"KIEVSKY", u"КИЕВСКИЙ", true},
        {"mosmetro", u"BRATSY", u"БРАТЦЫ", true},
        // No reading gives the word back: the plain one.
        {"bgn-pcgn", u"a·e", u"аэ"},
    };
    for (const ContextCase& c : cases) {
        const RecodingRules rules = SchemeRecodingRules(c.scheme);
        const std::u16string cyrillic(c.cyrillic);
        if (c.latin != u"a·e") {
            const Recoder forward(rules.table, rules.context, RecodeOptions{c.capitalWords});
            EXPECT_EQ(Utf8(RecodeWholeText(cyrillic, forward)),
                      Utf8(std::u16string(c.latin) + u"\n"))
                << c.scheme;
        }
        ReverseRecoder recoder(rules, {&russian, nullptr});
        EXPECT_EQ(Utf8(recoder.ReverseLine(c.latin)), Utf8(c.cyrillic))
            << c.scheme << " " << Utf8(c.latin);
    }
}

// The search leaves out readings that can no longer give the word back, with the same results:
// where no reading gives the word back the cheapest is still taken, though it was left out, and
// where the readings left out would have used up the steps allowed, the word is read as then.
TEST(ReverseRecoderTest, LeavingOutHopelessReadingsChangesNoResult) {
    const WordList russian = {u"ксюшка",           u"КСЮШКОЮ",          u"электроплавильной",
                              u"четырехэтажный",   u"эвфемистичностью", u"электроплавильному",
                              u"предъявительница", u"неэстетичностью"};
    const ContextCase cases[] = {
        // ксюшка: no reading of "x" gives it back.
        {"mvd-310-fr", u"xiouchka", u"сюшка"},
        {"mvd-310-fr", u"XIouChKOIou", u"СЮШКОЮ"},
        // The steps allowed run out before the word the dictionary knows: the plain reading.
        {"wikipedia", u"elektroplavilnoy", u"электроплавилноый"},
        {"mosmetro", u"chetyrekhetazhny", u"четырехетажный"},
        // The same where the steps left out that use them up cost as much as the last one taken.
        {"mosmetro", u"evfemistichnostyu", u"евфемистичностю"},
        {"mosmetro", u"elektroplavilnomu", u"електроплавилному"},
        {"mosmetro", u"predyavitelnitsa", u"предявителница"},
        {"mosmetro", u"neestetichnostyu", u"неестетичностю"},
    };
    for (const ContextCase& c : cases) {
        ReverseRecoder recoder(SchemeRecodingRules(c.scheme), {&russian, nullptr});
        EXPECT_EQ(Utf8(recoder.ReverseLine(c.latin)), Utf8(c.cyrillic))
            << c.scheme << " " << Utf8(c.latin);
    }
}

// The last letters of a word decide whether a reading gives the word back: an ending read as one
// (only after a word's first letter), a sign that leaves no trace before the last letter, a rule
// about the word's edge. Under every scheme with context rules, each word below comes back where
// the dictionary knows it, and without a dictionary the reading chosen recodes to the same text.
TEST(ReverseRecoderTest, ContextSchemesReadWordEndsBack) {
    static constexpr std::u16string_view kWords[] = {
        u"ый",   u"ий",     u"ой",    u"ЫЙ",      u"бой",    u"синий", u"Красный", u"КИЕВСКИЙ",
        u"день", u"съел",   u"объём", u"семья",   u"статья", u"чья",   u"воробьи", u"Ильич",
        u"ёж",   u"эхо",    u"Юлия",  u"подъезд", u"мэр",    u"шея",   u"ель",     u"РАЗЪЕМ",
        u"мать", u"братцы", u"Тверь", u"яйцо",    u"ёлка",   u"выйти",
    };
    int schemes = 0;
    for (const Scheme& scheme : Schemes()) {
        const RecodingRules rules = MakeSchemeRecodingRules(scheme);
        if (rules.context.empty())
            continue;
        ++schemes;
        for (const bool capitals : {false, true}) {
            const Recoder forward(rules.table, rules.context, RecodeOptions{capitals});
            ReverseRecoder plain(rules);
            for (const std::u16string_view word : kWords) {
                const std::u16string latin = RecodeWholeText(word, forward);
                const std::u16string_view latinWord(latin.data(), latin.size() - 1);
                const WordList russian = {word};
                ReverseRecoder reverse(rules, {&russian, nullptr});
                EXPECT_EQ(Utf8(reverse.ReverseLine(latinWord)), Utf8(word))
                    << scheme.shortName << " " << Utf8(latinWord);
                const std::u16string again = RecodeWholeText(plain.ReverseLine(latinWord), forward);
                EXPECT_EQ(Utf8(UpperCased(again)), Utf8(UpperCased(latin)))
                    << scheme.shortName << " " << Utf8(latinWord);
            }
        }
    }
    EXPECT_GE(schemes, 4);
}

// Without a dictionary the context rules alone choose where they can.
TEST(ReverseRecoderTest, ContextRulesChooseWithoutADictionary) {
    const ContextCase cases[] = {
        {"wikipedia", u"Elektrichka, Yelena; poyezd", u"Электричка, Елена; поезд"},
        {"bgn-pcgn", u"M·ER, det·skiy, Yëzh", u"МЭР, детский, Ёж"},
        {"gost-779-alt", u"Cirk, czarstvo, CZAR`, Cy`gan", u"Цирк, царство, ЦАРЬ, Цыган"},
        {"gost-779-alt", u"OB``YoM, Ob``yom, e`xo", u"ОБЪЁМ, Объём, эхо"},
    };
    for (const ContextCase& c : cases) {
        ReverseRecoder recoder(SchemeRecodingRules(c.scheme));
        EXPECT_EQ(Utf8(recoder.ReverseLine(c.latin)), Utf8(c.cyrillic)) << c.scheme;
    }
}

TEST(ReverseRecoderTest, GuessedWordsAreNamedByTheirPlaceInTheResult) {
    const WordList russian = {u"все", u"всё", u"это"};
    ReverseRecoder recoder(SchemeRules("icao-9303"), {&russian, nullptr});
    std::u16string out = u">";
    std::vector<GuessedWord> guesses;
    recoder.AppendLine(u"eto vse, Shchukin!", out, &guesses);
    EXPECT_EQ(Utf8(out), Utf8(u">это все, Щукин!"));
    const std::vector<GuessedWord> expected = {{5, 3}, {10, 5}};
    EXPECT_EQ(guesses, expected);
}

TEST(ReverseRecoderTest, KeepsEnglishWordsWithoutARussianReading) {
    const WordList russian = {u"но", u"он", u"и"};
    // Words of one or two letters are read as Russian even where English knows them.
    const WordList english = {u"Python", u"no", u"on", u"quoted", u"i", u"ot"};
    ReverseRecoder recoder(SchemeRules("iso-9"), {&russian, &english});
    EXPECT_EQ(Utf8(recoder.ReverseLine(u"Python i no, on, ot")), Utf8(u"Python и но, он, от"));
    // An English word the Russian dictionary does not know either is read when there is no
    // English dictionary.
    ReverseRecoder withoutEnglish(SchemeRules("iso-9"), {&russian, nullptr});
    EXPECT_EQ(Utf8(withoutEnglish.ReverseLine(u"Python")), Utf8(u"Пытхон"));
    // A closing quotation mark that is also a replacement: the word before it is still English.
    ReverseRecoder gost(SchemeRules("gost-7034"), {&russian, &english});
    EXPECT_EQ(Utf8(gost.ReverseLine(u"\"quoted\"")), Utf8(u"\"quoted\""));
}

// A word with one reading that Russian knows is that reading whatever English says, so English
// is not asked about it; English is asked about one Russian does not know.
TEST(ReverseRecoderTest, AsksEnglishOnlyWhereItCanChangeTheReading) {
    const WordList russian = {u"дом", u"Дом"};
    const WordList english = {u"dom", u"Dom", u"Python"};
    ReverseRecoder recoder(SchemeRules("iso-9"), {&russian, &english});
    EXPECT_EQ(Utf8(recoder.ReverseLine(u"dom Dom")), Utf8(u"дом Дом"));
    EXPECT_EQ(english.asked, 0);
    EXPECT_EQ(Utf8(recoder.ReverseLine(u"Python")), "Python");
    EXPECT_EQ(english.asked, 1);
}

TEST(ReverseRecoderTest, AsksTheDictionaryABoundedNumberOfTimesPerWord) {
    struct Case {
        std::string_view scheme;
        std::u16string_view word;
    };
    const Case cases[] = {
        // Every consonant may have lost a sign and every е, и may be another letter.
        {"gost-52535", u"Tsvetiktsvetiktsvetiktsvetiktsvetiktsvetik"},
        // Each "y" is Ы, Й, Ь or Ъ, or with the next one an ending, and most readings fail the
        // forward check.
        {"wikipedia", u"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"},
        {"wikipedia", u"Tsvetiktsvetiktsvetiktsvetiktsvetiktsvetiky"},
        // К may have vanished before every С, and Ь before every consonant.
        {"mvd-310-fr", u"sssssssssssssssssssssssssssssssssssssssssssss"},
        {"bgn-pcgn", u"yeyeyeyeyeyeyeyeyeyeyeyeyeyeyeyeyeyeyeyeyeyeye"},
    };
    for (const Case& c : cases) {
        const WordList russian = {};
        ReverseRecoder recoder(SchemeRecodingRules(c.scheme), {&russian, nullptr});
        const std::u16string word(c.word);
        recoder.ReverseLine(word);
        const int firstTime = russian.asked;
        EXPECT_GT(firstTime, 0) << c.scheme;
        EXPECT_LE(firstTime, 100) << c.scheme;
        recoder.ReverseLine(word + u" " + word); // remembered
        EXPECT_EQ(russian.asked, firstTime) << c.scheme;
    }
}

// Each word read comes back with its own reading, the first time and from memory, also after
// more words than are remembered have emptied the memory.
TEST(ReverseRecoderTest, RemembersEachWordsOwnReading) {
    const RecodingRules rules = SchemeRecodingRules("iso-9");
    const Recoder forward(rules.table, rules.context, RecodeOptions{false});
    const WordList russian = {};
    ReverseRecoder reverse(rules, {&russian, nullptr});
    constexpr std::u16string_view kLetters = u"абвгдежзийклмнопрстуфхцчшщыэюя";
    std::vector<std::u16string> words;
    for (std::size_t i = 0; i < 70000; ++i) {
        std::u16string word;
        for (std::size_t rest = i;; rest /= kLetters.size()) {
            word += kLetters[rest % kLetters.size()];
            if (rest < kLetters.size())
                break;
        }
        if (i % 3 == 0)
            word[0] = UnicodeLetterOfSlot(*SlotOfUnicode(word[0]) & ~1);
        if (i % 7 == 0)
            word += u',';
        words.push_back(std::move(word));
    }
    const auto readBack = [&](std::size_t first, std::size_t count) {
        std::u16string text;
        for (std::size_t i = first; i < first + count; ++i)
            text += words[i] + u' ';
        text += u'\n';
        EXPECT_EQ(Utf8(ReverseWholeText(RecodeWholeText(text, forward), reverse)), Utf8(text))
            << first;
    };
    readBack(0, words.size());
    readBack(words.size() - 100, 100);
    const int asked = russian.asked;
    readBack(words.size() - 100, 100);
    EXPECT_EQ(russian.asked, asked); // remembered
    readBack(0, 100);
    EXPECT_GT(russian.asked, asked); // forgotten when the memory was emptied
}

TEST(ReverseRecoderTest, AVeryLongWordIsReadPlainly) {
    const WordList russian = {};
    ReverseRecoder recoder(SchemeRules("icao-9303"), {&russian, nullptr});
    std::u16string latin;
    std::u16string cyrillic;
    for (int i = 0; i < 20000; ++i) {
        latin += u"Shchi";
        cyrillic += u"Щи";
    }
    EXPECT_EQ(recoder.ReverseLine(latin), cyrillic);
    EXPECT_EQ(russian.asked, 0);
}

TEST(ReverseRecoderTest, BlocksCutAtWordBreaksReadAsTheWholeText) {
    ReverseRecoder recoder(SchemeRules("default"));
    const std::u16string text = u"Ob'javlenie: s'el den' i noch'";
    std::u16string whole = recoder.ReverseLine(text);
    const std::size_t cut = recoder.LastWordBreak(text.substr(0, 8));
    EXPECT_EQ(cut, 0u); // "Ob'javle" holds no break
    const std::size_t later = recoder.LastWordBreak(text.substr(0, 18));
    EXPECT_EQ(later, 18u); // after the blank before "den'"
    std::u16string parts = recoder.ReverseLine(text.substr(0, later));
    parts += recoder.ReverseLine(text.substr(later));
    EXPECT_EQ(parts, whole);
}

TEST(ReverseRecoderTest, WholeTextKeepsItsLines) {
    ReverseRecoder recoder(SchemeRules("iso-9"));
    std::vector<GuessedWord> guesses;
    EXPECT_EQ(ReverseWholeText(u"Ŝi\n\nda\n", recoder, &guesses), u"Щи\n\nда\n");
    EXPECT_EQ(ReverseWholeText(u"", recoder), u"");
    EXPECT_TRUE(guesses.empty());
}

// A Russian word of 1 to 4 syllables: a consonant (now and then with a sign after it) and a vowel,
// maybe a closing consonant; lower case, capitalised or in capitals.
std::u16string RandomRussianWord(std::mt19937& random) {
    static constexpr std::u16string_view kConsonants = u"бвгджзйклмнпрстфхцчшщ";
    static constexpr std::u16string_view kVowels = u"аеёиоуыэюя";
    std::u16string word;
    const int syllables = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < syllables; ++i) {
        word.push_back(kConsonants[random() % kConsonants.size()]);
        if (random() % 6 == 0)
            word.push_back(random() % 2 == 0 ? u'ь' : u'ъ');
        word.push_back(kVowels[random() % kVowels.size()]);
    }
    // A sign follows a consonant only, as in Russian: gost-779-alt writes Э as "e`", as it
    // would write Е with a Ь after it.
    if (random() % 3 == 0) {
        word.push_back(kConsonants[random() % kConsonants.size()]);
        if (random() % 5 == 0)
            word.push_back(u'ь');
    }
    switch (random() % 3) {
    case 0:
        break;
    case 1:
        word[0] = UnicodeLetterOfSlot(*SlotOfUnicode(word[0]) - 1);
        break;
    default:
        for (char16_t& letter : word)
            letter = UnicodeLetterOfSlot(*SlotOfUnicode(letter) & ~1);
    }
    return word;
}

// A scheme that gives each letter its own replacement reads every Russian text back as it was,
// whatever the capitals option.
TEST(ReverseRecoderTest, ReversibleSchemesGiveTheTextBack) {
    static constexpr std::u16string_view kBetween[] = {u" ", u", ", u".\n", u" — ", u" 42 ",
                                                       u"«", u"» ", u"\t",  u"-",   u"!\r\n"};
    std::mt19937 random(20261216);
    for (const std::string_view name : {"iso-9", "gost-779-alt"}) {
        const RecodingRules rules = SchemeRecodingRules(name);
        for (const bool capitals : {false, true}) {
            const Recoder forward(rules.table, rules.context, RecodeOptions{capitals});
            ReverseRecoder reverse(rules);
            for (int round = 0; round < 300; ++round) {
                std::u16string text;
                const int words = static_cast<int>(random() % 12);
                for (int i = 0; i < words; ++i) {
                    text += RandomRussianWord(random);
                    text += kBetween[random() % std::size(kBetween)];
                }
                const std::u16string latin = RecodeWholeText(text, forward);
                const std::u16string back = ReverseWholeText(latin, reverse);
                std::u16string expected = text; // its lines ended as RecodeWholeText ends them
                if (!expected.empty() && expected.back() != u'\n')
                    expected.push_back(u'\n');
                ASSERT_EQ(Utf8(back), Utf8(expected)) << name << " " << Utf8(latin);
            }
        }
    }
}

} // namespace
} // namespace miravesk
