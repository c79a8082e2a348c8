#pragma once

#include "miravesk/ContextRules.h"
#include "miravesk/RuleTable.h"
#include "miravesk/SpellingDictionary.h"
#include "miravesk/WholeText.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace miravesk {

// The dictionaries that choose among the readings of a word; either may be missing.
struct ReverseDictionaries {
    const SpellingDictionary* russian = nullptr; // a reading it knows wins over one it does not
    const SpellingDictionary* english = nullptr; // a word it knows, with no Russian reading, stays
};

// A word of a result whose reading was a guess: no reading of it is a known Russian word though
// it has several, or several of its readings are known words.
struct GuessedWord {
    std::size_t start = 0; // UTF-16 units, in the result
    std::size_t length = 0;

    friend bool operator==(const GuessedWord&, const GuessedWord&) = default;
};

// Reads Latin text back into Cyrillic by a scheme's rules: the replacements are found longest
// first, case-blind, and each letter takes the case of the Latin text it came from (SHCHUKA,
// Shchuka and shchuka all come back); a replacement without case, such as an apostrophe, takes the
// case of its word. Where a word has several readings (two letters share a replacement, a letter
// has none) the reading the Russian dictionary knows wins; among several known ones, the one with
// the fewest departures from the plain reading, the ordinary letter before the rare one (Е before Ё
// before Э). A word that holds a character no replacement writes stays as it is, and so does a word
// with no known Russian reading that the English dictionary knows. Everything between words
// passes unchanged.
//
// With context rules, each rule's text is one more reading of its letter (of both letters, for an
// ending), and a reading counts only where recoding it forward gives the word back, so that
// "ye" reads as Е at the start of a word and not after a consonant; where no reading does, the
// word takes its plain reading.
//
// The dictionary is asked about a bounded number of readings per word, and words already read
// are remembered (a bounded number of them), so no input can make it slow or large.
class ReverseRecoder {
public:
    explicit ReverseRecoder(const RuleTable& table, ReverseDictionaries dictionaries = {});
    explicit ReverseRecoder(const RecodingRules& rules, ReverseDictionaries dictionaries = {});
    ~ReverseRecoder();
    ReverseRecoder(ReverseRecoder&&) noexcept;
    ReverseRecoder& operator=(ReverseRecoder&&) noexcept;

    // Appends the reading of one line to out. When guesses is given, the guessed words are
    // appended to it, as positions in out.
    void AppendLine(std::u16string_view line, std::u16string& out,
                    std::vector<GuessedWord>* guesses = nullptr);

    std::u16string ReverseLine(std::u16string_view line);

    // Where a text may be cut into blocks that read back exactly as the whole text does: the
    // largest position p, 0 < p <= text.size(), after which no word goes on; 0 when there is none.
    std::size_t LastWordBreak(std::u16string_view text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The given lines of text read back in order, each result line ended by '\n'.
std::u16string ReverseLineSpans(std::u16string_view text, std::span<const LineSpan> lines,
                                ReverseRecoder& recoder,
                                std::vector<GuessedWord>* guesses = nullptr);

// A whole text read back line by line: one result line per hard line, each ended by '\n', as
// RecodeWholeText does the other way.
std::u16string ReverseWholeText(std::u16string_view text, ReverseRecoder& recoder,
                                std::vector<GuessedWord>* guesses = nullptr);

} // namespace miravesk
