#pragma once

#include "miravesk/RuleTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace miravesk {

// Rules that look at a letter's neighbours inside its word. They apply together with the 66 slots
// of a RuleTable: for each letter a rule about the letter before wins, then a rule about the
// letter after, then the slot; an ending rule replaces both letters of a word's ending.
//
// A word, for these rules, is a run of letters (of any script), digits and underscores; a hyphen
// or an apostrophe starts a new word ("Йошкар-Ола" is two). Marks on letters (a stress mark) are
// skipped when a rule looks for a neighbour.
//
// Rule texts are written as for a lower-case letter. A capital letter gets the text with its
// first letter in capitals (е → "ye", Е → "Ye"); an ending whose two letters are capitals gets
// its text in capitals; with capital words on, every text in a word of capitals is in capitals.

// A letter regardless of case: its upper-case slot divided by two (А 0, Е 5, Ё 6, Я 32).
using LetterIndex = int;
inline constexpr int kLetterCount = kSlotCount / 2;

inline constexpr LetterIndex LetterOfSlotIndex(SlotIndex slot) {
    return slot / 2;
}

// A set of letters: bit k stands for LetterIndex k.
using LetterSet = std::uint64_t;

inline constexpr LetterSet LetterBit(LetterIndex letter) {
    return LetterSet{1} << letter;
}

// The letter of `letter`, which must be one of the 66 Russian letters.
LetterIndex LetterIndexOf(char16_t letter);

// The set of `letters`, each one of the 66 Russian letters.
LetterSet LettersOf(std::u16string_view letters);

// A letter's text where one of `neighbours` stands next to it, or where it is at the edge of its
// word when atWordEdge is set. Which neighbour and which edge depends on the list the rule is in.
struct NeighbourRule {
    LetterIndex letter = 0;
    LetterSet neighbours = 0;
    bool atWordEdge = false;
    RuleText text;

    friend bool operator==(const NeighbourRule&, const NeighbourRule&) = default;
};

// The last two letters of a word of more than two characters, replaced together ("ий" → "y").
struct EndingRule {
    LetterIndex first = 0;
    LetterIndex second = 0;
    RuleText text;

    friend bool operator==(const EndingRule&, const EndingRule&) = default;
};

// A plain value. Within each list the first rule that matches wins.
struct ContextRules {
    std::vector<NeighbourRule> afterLetter;  // the letter before decides; the edge: word start
    std::vector<NeighbourRule> beforeLetter; // the letter after decides; the edge: word end
    std::vector<EndingRule> endings;

    bool empty() const { return afterLetter.empty() && beforeLetter.empty() && endings.empty(); }
    friend bool operator==(const ContextRules&, const ContextRules&) = default;
};

// The 66 slots with the context rules that apply together with them: all that recoding needs
// besides its options.
struct RecodingRules {
    RuleTable table;
    ContextRules context;

    friend bool operator==(const RecodingRules&, const RecodingRules&) = default;
};

// Whether two sets of rules give each letter the same text next to each neighbour and the same
// text to each ending, whatever the order or the grouping of their rules.
bool SameEffect(const ContextRules& a, const ContextRules& b);

// A character of a word, for the context rules: a letter, a digit or an underscore.
bool IsRuleWordCharacter(char32_t codePoint);

// The text with its first letter in capitals (a rule's text for a capital letter): "ye" → "Ye",
// "·s" → "·S".
std::u16string WithCapitalFirstLetter(std::u16string_view text);

} // namespace miravesk
