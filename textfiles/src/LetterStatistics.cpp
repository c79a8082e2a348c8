#include "LetterStatistics.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace miravesk {

namespace {

// Per mille of the letters а..я, then ё, in Russian prose.
constexpr std::array<double, 33> LetterPerMille = {
    80.1, 15.9, 45.4, 17.0,  29.8, 84.5, 9.4,  16.5, 73.5, 12.1, 34.9,
    44.0, 32.1, 67.0, 109.7, 28.1, 47.3, 54.7, 62.6, 26.2, 2.6,  9.7,
    4.8,  14.4, 7.3,  3.6,   0.4,  19.0, 17.4, 3.2,  6.4,  20.1, 0.4};

// Costs, in the same units (natural logarithm of a likelihood), of what is not a Russian letter.
constexpr double TypographicSymbol = -5.0; // « » — – … № and the like: rare but at home
constexpr double ForeignLetter = -9.0;     // other letters of the Cyrillic block, other symbols
constexpr double Garbage = -12.0;          // control characters, box drawing, replacement marks
constexpr double CapitalInsideWord = -6.0;
// A lower-case letter after two capitals of its word ("ВСр"), as a misread text in capitals or
// a Greek text read as KOI8-R has, and a Cyrillic letter joined to a Latin one ("fьr"), as a
// Western text read as Cyrillic has.
constexpr double LowerAfterCapitals = -6.0;
constexpr double JoinedToLatin = -8.0;

// How often each letter а..я (ё as е) follows each other in the program's own Russian texts.
using PairTable = std::array<std::array<double, 32>, 32>;
constexpr std::array<std::array<std::uint16_t, 32>, 32> RussianPairCounts = {{
#include "RussianPairs.inc"
}};
// Added to every count, so that a pair the texts happen to lack is unlikely, not impossible.
constexpr double UnseenPairCount = 0.1;
constexpr int LetterE = u'е' - u'а';
constexpr int LetterYo = 32;

// The natural logarithm of the likelihood of each letter after the one before.
const PairTable& PairCosts() {
    static const PairTable costs = [] {
        PairTable logs{};
        for (std::size_t first = 0; first < logs.size(); ++first) {
            double row = 0;
            for (const std::uint16_t count : RussianPairCounts[first]) {
                row += count + UnseenPairCount;
            }
            for (std::size_t second = 0; second < logs[first].size(); ++second) {
                logs[first][second] =
                    std::log((RussianPairCounts[first][second] + UnseenPairCount) / row);
            }
        }
        return logs;
    }();
    return costs;
}

const std::array<double, 33>& LetterCosts() {
    static const std::array<double, 33> costs = [] {
        std::array<double, 33> logs{};
        double sum = 0;
        for (const double perMille : LetterPerMille) {
            sum += perMille;
        }
        for (std::size_t i = 0; i < logs.size(); ++i) {
            logs[i] = std::log(LetterPerMille[i] / sum);
        }
        return logs;
    }();
    return costs;
}

// Index of a Russian letter in LetterPerMille, or -1.
int LetterIndex(char16_t lower) {
    if (lower >= u'а' && lower <= u'я') {
        return lower - u'а';
    }
    return lower == u'ё' ? 32 : -1;
}

bool IsTypographic(char16_t c) {
    switch (c) {
    case u'«':
    case u'»':
    case u'—':
    case u'–':
    case u'…':
    case u'№':
    case u'„':
    case u'“':
    case u'”':
    case u'\u00A0':
        return true;
    default:
        return false;
    }
}

bool IsHarmlessControl(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

bool IsLatinLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Words of capitals no longer than this are taken for abbreviations (МГУ, ГИБДД), whose pairs of
// letters are not those of words.
constexpr int AbbreviationLetters = 5;

// The pairs of letters of the word being read, added to the score when the word ends unless it
// is an abbreviation.
class WordPairs {
public:
    void Add(int letter, bool upper) {
        if (letterBefore_ >= 0) {
            total_ +=
                costs_[static_cast<std::size_t>(letterBefore_)][static_cast<std::size_t>(letter)];
            ++pairs_;
        }
        letterBefore_ = letter;
        ++letters_;
        allCapitals_ = allCapitals_ && upper;
    }

    void End(LetterScore& score) {
        if (!allCapitals_ || letters_ > AbbreviationLetters) {
            score.pairTotal += total_;
            score.letterPairs += pairs_;
        }
        letterBefore_ = -1;
        letters_ = 0;
        allCapitals_ = true;
        total_ = 0;
        pairs_ = 0;
    }

private:
    const PairTable& costs_ = PairCosts();
    int letterBefore_ = -1;
    int letters_ = 0;
    bool allCapitals_ = true;
    double total_ = 0;
    qsizetype pairs_ = 0;
};

} // namespace

LetterScore ScoreAsRussian(QStringView text) {
    const std::array<double, 33>& costs = LetterCosts();
    LetterScore score;
    WordPairs word;
    bool afterLowerLetter = false;
    int capitalsBefore = 0; // capitals just before, in the same word
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar character = text[at];
        const char16_t c = character.unicode();
        if (c < 0x80 && c != 0x7F && (c >= 0x20 || IsHarmlessControl(c))) {
            afterLowerLetter = (c >= u'a' && c <= u'z');
            capitalsBefore = 0;
            word.End(score);
            continue;
        }
        ++score.counted;
        const char16_t lower = character.toLower().unicode();
        const int letter = LetterIndex(lower);
        if (letter >= 0) {
            score.total += costs[static_cast<std::size_t>(letter)];
            const bool upper = lower != c;
            if (upper && afterLowerLetter) {
                score.total += CapitalInsideWord;
            }
            if (!upper && capitalsBefore >= 2) {
                score.total += LowerAfterCapitals;
            }
            if ((at > 0 && IsLatinLetter(text[at - 1].unicode())) ||
                (at + 1 < text.size() && IsLatinLetter(text[at + 1].unicode()))) {
                score.total += JoinedToLatin;
            }
            word.Add(letter == LetterYo ? LetterE : letter, upper);
            afterLowerLetter = !upper;
            capitalsBefore = upper ? capitalsBefore + 1 : 0;
            continue;
        }
        afterLowerLetter = false;
        capitalsBefore = 0;
        word.End(score);
        if (IsTypographic(c)) {
            score.total += TypographicSymbol;
        } else if (c < 0x80 || c == 0xFFFD || (c >= 0x2500 && c <= 0x25FF) ||
                   (c >= 0x80 && c < 0xA0)) {
            score.total += Garbage;
        } else {
            score.total += ForeignLetter;
        }
    }
    word.End(score);
    return score;
}

} // namespace miravesk
