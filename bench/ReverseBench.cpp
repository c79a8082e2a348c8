// Reading Latin text back into Cyrillic: a Russian text is recoded forward with each scheme and
// read back, plainly (longest replacement first, the ordinary letter) and with the dictionaries.
// A word counts as back when it comes back exactly, letters and case; a line when all of it does.
// Then the speed of reading back, on the same text repeated to several megabytes.
//
// Prints Markdown tables. Takes the text (UTF-8, one sentence a line) as an optional argument;
// the default is bench/data/reverse-sample.txt, written for this benchmark. With --misses SCHEME
// it lists the words of that scheme that do not come back, on standard error; with --scheme
// SCHEME it measures that scheme alone; with --once SCHEME it only reads the text back once with a
// recoder that remembers nothing yet (for a profiler to count).
#include "miravesk/Recoder.h"
#include "miravesk/ReverseRecoder.h"
#include "miravesk/Schemes.h"
#include "miravesk/SpellingDictionaries.h"
#include "miravesk/Words.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace miravesk;
// Processor time, so that the figures hold on a machine busy with other work.
struct Clock {
    using time_point = std::clock_t;
    static time_point now() { return std::clock(); }
};

std::u16string FromUtf8(const std::string& bytes) {
    std::u16string text;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int i = 1; i < length && at + static_cast<std::size_t>(i) < bytes.size(); ++i)
            cp = (cp << 6) |
                 (static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]) & 0x3F);
        if (cp >= 0x10000) {
            text.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(cp));
        }
        at += static_cast<std::size_t>(length);
    }
    return text;
}

std::size_t Utf8Size(std::u16string_view text) {
    std::size_t bytes = 0;
    for (const char16_t unit : text)
        bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : (unit >= 0xD800 && unit <= 0xDFFF) ? 2 : 3;
    return bytes;
}

// The runs of letters of a line, in order.
std::vector<std::u16string_view> WordsOf(std::u16string_view line) {
    std::vector<std::u16string_view> words;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= line.size(); ++at) {
        const CharKind kind = at < line.size() ? KindOf(line[at]) : CharKind::Other;
        const bool letter = kind == CharKind::UpperLetter || kind == CharKind::LowerLetter ||
                            kind == CharKind::UncasedLetter || kind == CharKind::Mark;
        if (!letter) {
            if (at > start)
                words.push_back(line.substr(start, at - start));
            start = at + 1;
        }
    }
    return words;
}

struct Score {
    long words = 0;
    long wordsBack = 0;
    long lines = 0;
    long linesBack = 0;
    long guessed = 0;

    double WordShare() const {
        return 100.0 * static_cast<double>(wordsBack) / static_cast<double>(words);
    }
    double LineShare() const {
        return 100.0 * static_cast<double>(linesBack) / static_cast<double>(lines);
    }
};

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) {
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return out;
}

// With `misses`, each word that does not come back is printed to standard error.
Score ReadBack(const std::vector<std::u16string>& lines, const std::vector<std::u16string>& latin,
               ReverseRecoder& reverse, bool misses = false) {
    Score score;
    std::vector<GuessedWord> guesses;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::u16string back;
        guesses.clear();
        reverse.AppendLine(latin[i], back, &guesses);
        score.guessed += static_cast<long>(guesses.size());
        const auto expected = WordsOf(lines[i]);
        const auto got = WordsOf(back);
        score.words += static_cast<long>(expected.size());
        ++score.lines;
        score.linesBack += back == lines[i];
        if (expected.size() != got.size())
            continue;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            score.wordsBack += expected[k] == got[k];
            if (misses && expected[k] != got[k])
                std::fprintf(stderr, "line %zu: %s read as %s\n", i + 1,
                             ToUtf8(expected[k]).c_str(), ToUtf8(got[k]).c_str());
        }
    }
    return score;
}

double Seconds(Clock::time_point since) {
    return static_cast<double>(Clock::now() - since) / CLOCKS_PER_SEC;
}

// A dictionary that keeps the questions put to it, so that they can be timed alone afterwards
// (timing each one would cost more than a question to our own checker).
class CountingDictionary final : public SpellingDictionary {
public:
    explicit CountingDictionary(const SpellingDictionary& dictionary) : dictionary_(dictionary) {}
    bool Knows(std::u16string_view word) const override {
        asked.emplace_back(word);
        return dictionary_.Knows(word);
    }
    // Seconds to ask all the questions again.
    double SecondsToAskAgain() const {
        long known = 0;
        const auto started = Clock::now();
        for (const std::u16string& word : asked)
            known += dictionary_.Knows(word);
        const double seconds = Seconds(started);
        return known >= 0 ? seconds : 0;
    }
    mutable std::vector<std::u16string> asked;

private:
    const SpellingDictionary& dictionary_;
};

// A first reading of the sample takes a couple of milliseconds, so its median is taken over many
// recoders; a smoke run (MIRAVESK_BENCH_SMOKE set) reads each text once.
int FirstRounds() {
    return std::getenv("MIRAVESK_BENCH_SMOKE") != nullptr ? 1 : 21;
}

// Seconds to read every line back `rounds` times, the result alone.
double TimeReading(const std::vector<std::u16string>& latin, ReverseRecoder& reader, int rounds) {
    std::u16string out;
    const auto started = Clock::now();
    for (int round = 0; round < rounds; ++round) {
        for (const std::u16string& line : latin) {
            out.clear();
            reader.AppendLine(line, out);
        }
    }
    return Seconds(started);
}

} // namespace

int main(int argc, char** argv) {
    std::string path = MIRAVESK_REVERSE_SAMPLE;
    std::string missesOf; // --misses SCHEME: the words of that scheme that do not come back
    std::string only;     // --scheme SCHEME: that scheme alone
    bool once = false;    // --once SCHEME: one first reading of that scheme, nothing printed
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--misses" && i + 1 < argc)
            missesOf = argv[++i];
        else if (std::string(argv[i]) == "--scheme" && i + 1 < argc)
            only = argv[++i];
        else if (std::string(argv[i]) == "--once" && i + 1 < argc) {
            only = argv[++i];
            once = true;
        } else if (argv[i][0] != '-')
            path = argv[i];
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<std::u16string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(FromUtf8(line));

    const auto loading = Clock::now();
    const auto russian = LoadSpellingDictionary("ru_RU");
    const auto english = LoadSpellingDictionary("en_US");
    const double loadSeconds = Seconds(loading);
    if (!russian || !english) {
        std::fprintf(stderr, "the ru_RU and en_US dictionaries are needed\n");
        return 1;
    }
    const ReverseDictionaries dictionaries{russian.get(), english.get()};

    if (once) {
        for (const Scheme& scheme : Schemes()) {
            if (scheme.shortName == only) {
                const RecodingRules rules = MakeSchemeRecodingRules(scheme);
                const Recoder forward(rules.table, rules.context);
                std::vector<std::u16string> latin;
                for (const std::u16string& line : lines)
                    forward.AppendTo(line, latin.emplace_back());
                ReverseRecoder empty(rules, dictionaries);
                TimeReading(latin, empty, 1);
            }
        }
        return 0;
    }
    std::printf("Text: %zu lines, read back after recoding forward (capitals rule off).\n\n",
                lines.size());
    std::printf("| Scheme | Words back, plain | Words back, dictionary | Lines back, plain | Lines "
                "back, dictionary | Guessed words | First reading, MB/s | Look-ups per word | "
                "English look-ups per word | Share of time in look-ups | Again, MB/s |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Scheme& scheme : Schemes()) {
        if (!only.empty() && scheme.shortName != only)
            continue;
        const RecodingRules rules = MakeSchemeRecodingRules(scheme);
        const Recoder forward(rules.table, rules.context);
        std::vector<std::u16string> latin;
        std::size_t bytes = 0;
        for (const std::u16string& line : lines) {
            latin.push_back(std::u16string());
            forward.AppendTo(line, latin.back());
            bytes += Utf8Size(latin.back()) + 1;
        }
        ReverseRecoder plainReader(rules);
        const Score plain = ReadBack(lines, latin, plainReader);
        // Every word read for the first time: each asks the dictionary.
        const CountingDictionary countedRussian(*russian);
        const CountingDictionary countedEnglish(*english);
        ReverseRecoder fresh(rules, {&countedRussian, &countedEnglish});
        TimeReading(latin, fresh, 1);
        // The same with recoders that remember nothing yet, the median of several.
        std::vector<double> firstTimes;
        for (int round = 0; round < FirstRounds(); ++round) {
            ReverseRecoder empty(rules, dictionaries);
            firstTimes.push_back(TimeReading(latin, empty, 1));
        }
        std::sort(firstTimes.begin(), firstTimes.end());
        const double firstSeconds = firstTimes[firstTimes.size() / 2];
        const double lookUpShare =
            (countedRussian.SecondsToAskAgain() + countedEnglish.SecondsToAskAgain()) /
            firstSeconds * 100.0;
        ReverseRecoder reader(rules, dictionaries);
        const Score checked = ReadBack(lines, latin, reader, scheme.shortName == missesOf);
        // The same words again: what a long text costs once its words are known.
        constexpr int kRepeats = 40;
        const double againSeconds = TimeReading(latin, reader, kRepeats) / kRepeats;
        const double megabytes = static_cast<double>(bytes) / 1e6;
        std::printf(
            "| `%.*s` | %.1f%% | %.1f%% | %.1f%% | %.1f%% | %ld | %.2f | %.1f | %.2f | %.0f%% | "
            "%.1f |\n",
            static_cast<int>(scheme.shortName.size()), scheme.shortName.data(), plain.WordShare(),
            checked.WordShare(), plain.LineShare(), checked.LineShare(), checked.guessed,
            megabytes / firstSeconds,
            static_cast<double>(countedRussian.asked.size() + countedEnglish.asked.size()) /
                static_cast<double>(checked.words),
            static_cast<double>(countedEnglish.asked.size()) / static_cast<double>(checked.words),
            lookUpShare, megabytes / againSeconds);
    }
    long words = 0;
    for (const std::u16string& line : lines)
        words += static_cast<long>(WordsOf(line).size());
    std::printf("\nWords: %ld; loading both dictionaries took %.2f s.\n", words, loadSeconds);
    return 0;
}
