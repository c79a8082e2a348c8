#include "miravesk/ReverseRecoder.h"

#include "ContextMatcher.h"
#include "miravesk/Recoder.h"
#include "miravesk/Utf.h"
#include "miravesk/WholeText.h"
#include "miravesk/Words.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <unordered_map>

// The search's few small helpers are called for every step it makes: inlined, whatever the
// compiler would judge of the size of the search around them.
#if defined(__GNUC__) || defined(__clang__)
#define MIRAVESK_HOT_INLINE __attribute__((always_inline))
#else
#define MIRAVESK_HOT_INLINE
#endif

namespace miravesk {
namespace {

// Alphabet positions (slot / 2) from the most frequent letter of Russian text to the rarest, Ё
// put just before Э: of the letters that one replacement stands for, the earlier is read first.
constexpr std::array<std::uint8_t, kLetterCount> kLettersByPreference = {
    15, 5, 0, 9, 14, 19, 18, 17, 2,  12, 11, 13, 4, 16, 20, 32, 28,
    29, 3, 8, 1, 24, 10, 22, 7,  25, 31, 23, 26, 6, 30, 21, 27,
};

constexpr bool IsConsonantByName(int letter) {
    switch (letter) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 11:
    case 12:
    case 13:
    case 14: // NOLINT
    case 16:
    case 17:
    case 18:
    case 19:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
        return true;
    default:
        return false;
    }
}

constexpr LetterSet kConsonants = [] {
    LetterSet set = 0;
    for (int letter = 0; letter < kLetterCount; ++letter)
        set |= IsConsonantByName(letter) ? LetterBit(letter) : 0;
    return set;
}();

constexpr bool IsConsonant(int letter) {
    return (kConsonants >> letter & 1) != 0;
}

constexpr int kHardSign = 27;
constexpr int kSoftSign = 29;

// Whether a letter that leaves no trace in the Latin text may stand between a consonant and the
// letter `next` (-1: the end of the word): the hard sign only before Е, Ё, Ю, Я; the soft sign
// before a consonant, before Е, Ё, И, О, Ю, Я and at the end.
bool MayVanishBefore(int vanished, int next) {
    const bool iotated = next == 5 || next == 6 || next == 31 || next == 32;
    if (vanished == kHardSign)
        return iotated;
    if (vanished == kSoftSign)
        return next < 0 || IsConsonant(next) || iotated || next == 9 || next == 15;
    return true;
}

// What a letter costs after another (-1: at the start of a word) by the spelling rules of
// Russian, so that the dictionary is asked about the likely readings first: Й and Э hardly ever
// follow a consonant; Ы never follows Г, К, Х, Ж, Ч, Ш, Щ and hardly ever starts a word; Ъ and Ь
// follow consonants only (so "e`" is Э rather than Е with Ь where a scheme writes both so).
int SpellingCost(int previous, int letter) {
    constexpr int kShortI = 10;
    constexpr int kE = 30;
    constexpr int kYery = 28;
    switch (letter) {
    case kHardSign:
    case kSoftSign:
        return previous >= 0 && IsConsonant(previous) ? 0 : 4;
    case kShortI:
    case kE:
        return previous >= 0 && IsConsonant(previous) ? 2 : 0;
    case kYery:
        switch (previous) {
        case -1:
        case 3:
        case 11:
        case 22:
        case 7:
        case 24:
        case 25:
        case 26: // NOLINT
            return 2;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// Words longer than this are read plainly, without the dictionary, and are not remembered.
constexpr std::size_t kLongestCheckedWord = 48;
// How many readings of one word the search may build, and ask the dictionary about.
constexpr int kMaxSearchSteps = 1000;
constexpr int kMaxCheckedReadings = 64;
// After the first known reading, later ones this much dearer are no longer looked at, nor more
// than this many others.
constexpr int kAmbiguityMargin = 1;
constexpr int kMaxCheckedAfterKnown = 8;
constexpr std::size_t kRememberedWords = 1 << 16;
// Latin words shorter than this are never kept as English.
constexpr std::size_t kShortestEnglishWord = 3;

constexpr int kUnreachable = std::numeric_limits<int>::max() / 4;
// A letter before, for ForEachNextStep: whichever.
constexpr int kAnyLetter = -2;

enum class CaseSource : std::uint8_t { Text, Upper, Lower };

constexpr std::uint8_t kNoLetter = 0xFF;

struct Choice {
    std::uint8_t letter = 0;
    CaseSource caseSource = CaseSource::Text;
    std::uint8_t second = kNoLetter; // the second letter of a word's ending read as one
    // What reading it costs, set in the lists a word's lattice reads: its place among the
    // readings of its text, 0 for an ending (the spelling rules tell endings apart).
    std::uint8_t rank = 0;
};

// A letter that a context rule leaves out where a neighbour in `neighbours` (or the word's edge)
// stands: before that letter for a rule about the letter after, after it otherwise.
struct ContextVanishing {
    std::uint8_t letter = 0;
    LetterSet neighbours = 0;
    bool atWordEdge = false;
    bool looksAfter = false; // the rule looks at the letter after it
};

struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const {
        return std::hash<std::u16string_view>{}(text);
    }
};

bool IsLetterKind(CharKind kind) {
    return kind == CharKind::UpperLetter || kind == CharKind::LowerLetter ||
           kind == CharKind::UncasedLetter;
}

CharKind KindOfUnit(char16_t unit) {
    return IsSurrogate(unit) ? CharKind::UncasedLetter : KindOf(unit);
}

// A word in capitals gives its uncased replacements (an apostrophe) in capitals too. Only letters
// with case count: an uncased one may itself be a replacement (the modifier letter prime).
bool IsWrittenInCapitals(std::u16string_view word) {
    int upper = 0;
    for (const char16_t unit : word) {
        const CharKind kind = KindOfUnit(unit);
        if (kind == CharKind::LowerLetter)
            return false;
        upper += kind == CharKind::UpperLetter;
    }
    return upper >= 2;
}

// A letter whose replacement is only that of its upper (lower) case is not read from lower-case
// (upper-case) text, unless nothing else reads it. Text is of case class 0 when its first unit
// is a capital letter, 1 when a small one, 2 otherwise.
int CaseClassOf(CharKind kind) {
    return kind == CharKind::UpperLetter ? 0 : kind == CharKind::LowerLetter ? 1 : 2;
}

bool FitsCaseClass(const Choice& choice, int caseClass) {
    return choice.caseSource == CaseSource::Text || caseClass == 2 ||
           (caseClass == 0 && choice.caseSource == CaseSource::Upper) ||
           (caseClass == 1 && choice.caseSource == CaseSource::Lower);
}

// One way to read a piece of a word: the replacement word[start, start + length) read as one of
// the letters choices[0, count).
struct Edge {
    const Choice* choices = nullptr;
    std::uint16_t length = 0;
    std::uint16_t count = 0;
    std::uint8_t cost = 0;               // 1 when a longer replacement starts at the same place
    CharKind caseKind = CharKind::Other; // of the replacement, see CaseOfReplacement
};

// A reading being built: the letters of a path through the word, linked back to its start.
struct Step {
    int parent = -1;
    int nextQueued = -1;        // the step queued after this one at the same estimate
    std::uint16_t position = 0; // in the word, after this step
    std::uint16_t letters = 0;  // of the reading so far
    std::uint8_t letter = 0;
    std::uint8_t before = kNoLetter;     // a letter that leaves no trace, read before `letter`
    std::uint8_t after = kNoLetter;      // the same at the end of the word, or an ending's second
    bool ending = false;                 // `letter` and `after` are an ending read as one
    CharKind caseKind = CharKind::Other; // of the replacement read
    bool lowerSoFar = false;             // whether a replacement so far was in small letters
    // With context rules: whether the letters before `letter` recode forward to the start of
    // the word, forwardLength units of it, as far as that can be told yet.
    bool forwardKnown = true;
    std::uint16_t forwardLength = 0;
    int cost = 0;
};

// A step left out of the search because no reading through it gives the word back.
struct HopelessStep {
    std::uint16_t position = 0;
    int estimate = 0;
};

struct Remembered {
    std::u16string text;
    bool guessed = false;
};

// A word's reading as ReadWord gives it, valid until the next word is read.
struct WordReading {
    std::u16string_view text;
    bool guessed = false;
};

// The words already read and their readings, all in one buffer, found through an open-addressed
// table of their places: remembering a word allocates nothing once the buffers have grown, and a
// word is hashed once whether it is found or added.
class WordMemory {
public:
    static std::uint32_t HashOf(std::u16string_view word) {
        std::uint64_t hash = 0xCBF29CE484222325ULL;
        for (const char16_t unit : word)
            hash = (hash ^ unit) * 0x100000001B3ULL;
        return static_cast<std::uint32_t>(hash ^ (hash >> 32));
    }

    // The reading of word, if it is remembered.
    std::optional<WordReading> Find(std::u16string_view word, std::uint32_t hash) const {
        if (slots_.empty())
            return std::nullopt;
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (!slot.used)
                return std::nullopt;
            if (slot.hash == hash && WordOf(slot) == word)
                return ReadingOf(slot);
        }
    }

    // Remembers word (not remembered yet) as front + back; forgets every word first when
    // `limit` words are remembered.
    WordReading Add(std::u16string_view word, std::uint32_t hash, std::u16string_view front,
                    std::u16string_view back, bool guessed, std::size_t limit) {
        if (count_ >= limit) {
            std::fill(slots_.begin(), slots_.end(), Slot{});
            units_.clear();
            count_ = 0;
        }
        if (2 * (count_ + 1) > slots_.size())
            Grow();
        Slot slot;
        slot.used = true;
        slot.guessed = guessed;
        slot.hash = hash;
        slot.start = static_cast<std::uint32_t>(units_.size());
        slot.wordLength = static_cast<std::uint16_t>(word.size());
        slot.textLength = static_cast<std::uint16_t>(front.size() + back.size());
        units_ += word;
        units_ += front;
        units_ += back;
        Place(slot);
        ++count_;
        return ReadingOf(slot);
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t start = 0; // of the word in units_, its reading right after it
        std::uint16_t wordLength = 0;
        std::uint16_t textLength = 0;
        bool used = false;
        bool guessed = false;
    };

    std::u16string_view WordOf(const Slot& slot) const {
        return std::u16string_view(units_).substr(slot.start, slot.wordLength);
    }
    WordReading ReadingOf(const Slot& slot) const {
        return {std::u16string_view(units_).substr(slot.start + slot.wordLength, slot.textLength),
                slot.guessed};
    }
    void Place(const Slot& slot) {
        std::size_t at = slot.hash & (slots_.size() - 1);
        while (slots_[at].used)
            at = (at + 1) & (slots_.size() - 1);
        slots_[at] = slot;
    }
    void Grow() {
        std::vector<Slot> old(std::max<std::size_t>(1024, 2 * slots_.size()));
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.used)
                Place(slot);
        }
    }

    std::vector<Slot> slots_; // a power of two of them, at most half used
    std::u16string units_;
    std::size_t count_ = 0;
};

} // namespace

using ReadingMap =
    std::unordered_map<std::u16string, std::vector<Choice>, ViewHash, std::equal_to<>>;

struct ReverseRecoder::Impl {
    ReverseDictionaries dictionaries;
    ReadingMap readings; // the slots' replacements first, then the context rules' texts
    std::size_t longestReplacement = 0;
    // The keys of `readings` as a tree of their units, so that every replacement that starts at a
    // place of a word is found in one walk along it.
    struct ReadingNode {
        std::array<int, 0x80> asciiChildren;
        std::vector<std::pair<char16_t, int>> otherChildren;
        const std::vector<Choice>* choices = nullptr; // of the text that ends here
        // Those of `choices` that may be read from text whose first unit is of each case (see
        // CaseClassOf), and how many ways of reading the text each list gives, vanished letters
        // included.
        std::array<std::vector<Choice>, 3> fitting;
        std::array<int, 3> variants{};
        ReadingNode() { asciiChildren.fill(-1); }
    };
    std::vector<ReadingNode> readingTree = std::vector<ReadingNode>(1);
    // The replacements found at one place of a word: their lengths and reading tree nodes.
    std::vector<std::pair<std::size_t, const ReadingNode*>> matches;
    ReadingMap endingReadings; // the texts of the ending rules, read only at a word's end
    std::vector<std::pair<std::size_t, const std::vector<Choice>*>> endingsOfWord;
    std::vector<bool> replacementUnits = std::vector<bool>(0x10000, false);
    std::array<CharKind, 0x80> asciiKinds{};
    std::vector<std::uint8_t> vanishingLetters; // by preference
    // SpellingCost by the letter before (+1, 0 at the start of a word) and the letter.
    // The last row, all 0, is the least cost after any letter.
    std::array<std::array<std::uint8_t, kLetterCount>, kLetterCount + 2> spellingCosts{};
    // By a letter (+1, 0 at the end of a word): bit v for each vanishingLetters[v] that may
    // vanish before it.
    std::array<std::uint64_t, kLetterCount + 1> mayVanishBefore{};
    std::vector<ContextVanishing> contextVanishing;
    // With context rules a reading counts only when this gives the word back.
    std::unique_ptr<Recoder> forward;
    // The same rules, to tell from the start of a reading whether it can give the word back:
    // for each of the matcher's texts and each letter's slots, the text in capitals (the slots'
    // only where both cases agree in capitals).
    std::unique_ptr<detail::ContextMatcher> matcher;
    std::vector<std::u16string> textsInCapitals;
    // The same texts with their first four units packed, so that most are compared with the
    // word at once; the word's units from each place packed alike, 0 past its end.
    struct PackedText {
        std::uint64_t units = 0;
        std::uint64_t mask = 0;
    };
    std::vector<PackedText> packedTexts;
    std::vector<std::uint64_t> foldedWindows;
    // Indexes into textsInCapitals: a letter's text after a letter (kEdgeNeighbour: at the start
    // of a word), -1 where no rule says; else its text before a letter (kEdgeNeighbour: at the
    // end of a word), -1 where that hangs on the letter's case.
    std::array<std::array<std::int16_t, kLetterCount + 1>, kLetterCount> textAfter{};
    std::array<std::array<std::int16_t, kLetterCount + 1>, kLetterCount> textBefore{};
    // Indexes into textsInCapitals of the endings, by their two letters; -1 where none.
    std::array<std::array<std::int16_t, kLetterCount>, kLetterCount> endingText{};
    std::vector<HopelessStep> hopeless;
    // The readings of the word the dictionary was asked about, and its answers, so that a second
    // search does not ask again.
    // All in one buffer: each reading's place in askedUnits and the answer.
    struct AskedReading {
        std::size_t start = 0;
        std::size_t length = 0;
        bool known = false;
    };
    std::vector<AskedReading> askedReadings;
    std::u16string askedUnits;
    // Search's count of steps below hopeless ones, by position and slack (of subtreeSlacks).
    std::vector<int> subtreeSizes;
    std::size_t subtreeSlacks = 1;
    // For StepsBelow: the steps that may follow at a position, by where they lead and how much
    // their estimates rise; each position's range in `rises` (first -1 until listed).
    struct Rise {
        std::uint16_t next = 0;
        int rise = 0;
    };
    std::vector<Rise> rises;
    std::vector<std::pair<int, int>> risesOf;
    WordMemory remembered;

    // Scratch space of one word, kept between words.
    std::u16string folded;
    std::vector<CharKind> kinds; // of the units of the word being read
    std::array<char16_t, kSlotCount> letterOfSlot{};
    // The ways to read the word on from each position: edges[edgesFrom[p], edgesFrom[p] +
    // edgeCounts[p]).
    std::vector<Edge> edges;
    std::vector<std::uint16_t> edgesFrom;
    std::vector<std::uint16_t> edgeCounts;
    std::vector<int> cheapest;
    std::vector<int> pathCount;
    std::vector<Step> steps;
    std::u16string forwardText;
    std::u16string forwardFolded;
    // The search's queue of readings, the least estimate first and of equal estimates the step
    // made first: a list of steps for each estimate. An estimate never falls below that of the
    // step taken last (a step costs at least what the cheapest way on from its parent does), so
    // the queue is read from the lowest estimate up.
    std::vector<int> queueFirst;
    std::vector<int> queueLast;
    void GrowQueue(std::size_t estimate);
    std::u16string spelled;
    std::u16string unchecked;
    std::u16string knownReading;
    std::u16string plainReading;
    std::u16string frontPlain;
    Remembered longWord;

    Impl(const RecodingRules& rules, ReverseDictionaries dicts);
    void AddContextReadings(const ContextRules& context, const std::array<int, kLetterCount>& rank);
    bool GivesTheWordBack(std::u16string_view reading);
    // For a complete step whose letters before its last ones are known to recode forward to the
    // start of the word: whether its last letters recode to the rest; nothing where their texts
    // hang on case.
    std::optional<bool> EndGivesTheWordBack(const Step& step) const;
    // The index in textsInCapitals of the forward text of `letter` between `previous` (-1: the
    // start of the word) and `next` (kEdgeNeighbour: the end of the word); -1 when it depends
    // on the letter's case.
    int ForwardTextInCapitals(int previous, int letter, int next) const;
    // The Russian dictionary's answer, kept (remember) or taken from the answers kept.
    bool KnowsReading(const std::u16string& reading, bool remember);
    // Calls take(edge, letter, before, after, ending, cost) for each step that follows one at
    // `position` whose letter is `previous` (-1 for the first), in the order the search makes
    // them; cost is what the step adds.
    // With kAnyLetter as `previous`, every step that may follow some letter there, each at the
    // least cost it may have.
    template <bool kAnyPrevious = false, typename Take>
    void ForEachNextStep(std::size_t position, int previous, Take take) {
        ForEachNextStepInlined<kAnyPrevious>(position, previous, take);
    }
    // The same, inlined where the search makes most of its steps.
    template <bool kAnyPrevious = false, typename Take>
    MIRAVESK_HOT_INLINE inline void ForEachNextStepInlined(std::size_t position, int previous,
                                                           Take take);
    // At least as many as the steps below one at `position` whose estimates exceed its own by at
    // most `slack` (kUnreachable: any), itself included, whatever its letter; or at least
    // `limit`, where counting stopped there. The counts are kept for the word, so a later call
    // must pass no larger a limit.
    int StepsBelow(std::size_t position, int slack, int limit);
    // The search itself; with `prune`, steps through which no reading gives the word back are
    // left out, and false comes back when that may have changed the result.
    bool SearchOnce(std::u16string_view word, bool capitals, bool askDictionary, bool prune,
                    std::u16string& known, bool& several, std::u16string& plain, int& readingsBack,
                    bool& sure);

    // Whether the word in capitals has `text` at `at`; the texts are a few units long.
    bool FoldedHas(std::size_t at, int textIndex) const {
        const auto index = static_cast<std::size_t>(textIndex);
        const std::u16string& text = textsInCapitals[index];
        if (at + text.size() > folded.size())
            return false;
        if (text.size() <= 4)
            return (foldedWindows[at] & packedTexts[index].mask) == packedTexts[index].units;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (folded[at + i] != text[i])
                return false;
        }
        return true;
    }

    // The node of the reading tree after `node` and `unit`; -1 when there is none.
    int ReadingChild(int node, char16_t unit) const {
        const ReadingNode& from = readingTree[static_cast<std::size_t>(node)];
        if (unit < 0x80)
            return from.asciiChildren[unit];
        for (const auto& [childUnit, child] : from.otherChildren) {
            if (childUnit == unit)
                return child;
        }
        return -1;
    }

    // The letter read just before a step's own letter: a vanished one, else its parent's; -1 at
    // the start of the word.
    int LetterBefore(const Step& step) const {
        if (step.before != kNoLetter)
            return step.before;
        return step.parent > 0 ? steps[static_cast<std::size_t>(step.parent)].letter : -1;
    }

    // KindOfUnit, ASCII from a table.
    CharKind UnitKind(char16_t unit) const {
        return unit < asciiKinds.size() ? asciiKinds[unit] : KindOfUnit(unit);
    }

    bool IsWordUnit(char16_t unit) const {
        const CharKind kind = UnitKind(unit);
        return IsLetterKind(kind) || kind == CharKind::Mark || kind == CharKind::Digit ||
               replacementUnits[unit];
    }

    void ReadLine(std::u16string_view line, std::u16string& out, std::vector<GuessedWord>* guesses);
    // The reading of a word, valid until the next call.
    WordReading ReadWord(std::u16string_view word);
    Remembered ReadLongWord(std::u16string_view word) const;
    // Builds the lattice of a word whose kinds and folded text are in place.
    bool BuildLattice(std::u16string_view word);
    // Puts the reading of a step of the word of the last BuildLattice in text. capitals: whether
    // the word has two capital letters or more.
    void Spell(int stepIndex, bool capitals, std::u16string& text) const;
    // The best reading the dictionary knows, if any; `several` tells whether another one was
    // known too. The plain reading (the cheapest) comes back in plain.
    // With context rules only readings that give the word back count; readingsBack tells how
    // many did (0, 1 or 2 for more).
    bool Search(std::u16string_view word, bool capitals, bool askDictionary, std::u16string& known,
                bool& several, std::u16string& plain, int& readingsBack);
};

ReverseRecoder::Impl::Impl(const RecodingRules& rules, ReverseDictionaries dicts)
    : dictionaries(dicts) {
    const RuleTable& table = rules.table;
    for (SlotIndex slot = 0; slot < kSlotCount; ++slot)
        letterOfSlot[static_cast<std::size_t>(slot)] = UnicodeLetterOfSlot(slot);
    for (char16_t unit = 0; unit < asciiKinds.size(); ++unit)
        asciiKinds[unit] = KindOfUnit(unit);
    std::array<int, kLetterCount> preference{};
    for (int rank = 0; rank < kLetterCount; ++rank)
        preference[kLettersByPreference[static_cast<std::size_t>(rank)]] = rank;

    for (SlotIndex slot = 0; slot < kSlotCount; ++slot) {
        const std::u16string_view text = table.texts[static_cast<std::size_t>(slot)].view();
        const auto letter = static_cast<std::uint8_t>(slot / 2);
        const CaseSource source = slot % 2 == 0 ? CaseSource::Upper : CaseSource::Lower;
        if (text.empty()) {
            if (source == CaseSource::Lower)
                vanishingLetters.push_back(letter);
            continue;
        }
        for (const char16_t unit : text)
            replacementUnits[unit] = true;
        std::vector<Choice>& list = readings[UpperCased(text)];
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&](const Choice& c) { return c.letter == letter; });
        if (same == list.end())
            list.push_back({letter, source});
        else if (same->caseSource != source)
            same->caseSource = CaseSource::Text;
        longestReplacement = std::max(longestReplacement, UpperCased(text).size());
    }
    const auto byPreference = [&](std::uint8_t a, std::uint8_t b) {
        return preference[a] < preference[b];
    };
    for (auto& [key, list] : readings) {
        std::stable_sort(list.begin(), list.end(), [&](const Choice& a, const Choice& b) {
            return byPreference(a.letter, b.letter);
        });
    }
    std::sort(vanishingLetters.begin(), vanishingLetters.end(), byPreference);
    for (int previous = -1; previous < kLetterCount; ++previous) {
        for (int letter = 0; letter < kLetterCount; ++letter)
            spellingCosts[static_cast<std::size_t>(previous + 1)]
                         [static_cast<std::size_t>(letter)] =
                             static_cast<std::uint8_t>(SpellingCost(previous, letter));
    }
    static_assert(kLetterCount <= 64);
    for (std::size_t v = 0; v < vanishingLetters.size(); ++v) {
        for (int next = -1; next < kLetterCount; ++next) {
            if (MayVanishBefore(vanishingLetters[v], next))
                mayVanishBefore[static_cast<std::size_t>(next + 1)] |= std::uint64_t{1} << v;
        }
    }
    if (!rules.context.empty()) {
        AddContextReadings(rules.context, preference);
        forward = std::make_unique<Recoder>(table, rules.context);
        matcher = std::make_unique<detail::ContextMatcher>(rules.context);
        for (int text = 0; text < matcher->TextCount(); ++text)
            textsInCapitals.push_back(UpperCased(matcher->Text(text)));
        for (int letter = 0; letter < kLetterCount; ++letter) {
            const auto at = static_cast<std::size_t>(letter);
            const std::u16string upper = UpperCased(table.texts[2 * at].view());
            int slotText = -1;
            if (upper == UpperCased(table.texts[2 * at + 1].view())) {
                slotText = static_cast<int>(textsInCapitals.size());
                textsInCapitals.push_back(upper);
            }
            const bool ruled = matcher->HasNeighbourRules(letter);
            for (int neighbour = 0; neighbour <= kLetterCount; ++neighbour) {
                const auto by = static_cast<std::size_t>(neighbour);
                textAfter[at][by] =
                    static_cast<std::int16_t>(ruled ? matcher->AfterIndex(letter, neighbour) : -1);
                const int before = ruled ? matcher->BeforeIndex(letter, neighbour) : -1;
                textBefore[at][by] = static_cast<std::int16_t>(before >= 0 ? before : slotText);
                if (neighbour < kLetterCount)
                    endingText[at][by] =
                        static_cast<std::int16_t>(matcher->EndingIndex(letter, neighbour));
            }
        }
        for (const std::u16string& text : textsInCapitals) {
            PackedText& packed = packedTexts.emplace_back();
            for (std::size_t i = 0; i < text.size() && i < 4; ++i) {
                packed.units |= std::uint64_t{text[i]} << (16 * i);
                packed.mask |= std::uint64_t{0xFFFF} << (16 * i);
            }
        }
    }
    for (const auto& [key, list] : readings) {
        int node = 0;
        for (const char16_t unit : key) {
            int child = ReadingChild(node, unit);
            if (child < 0) {
                child = static_cast<int>(readingTree.size());
                ReadingNode& parent = readingTree[static_cast<std::size_t>(node)];
                if (unit < 0x80)
                    parent.asciiChildren[unit] = child;
                else
                    parent.otherChildren.emplace_back(unit, child);
                readingTree.emplace_back();
            }
            node = child;
        }
        readingTree[static_cast<std::size_t>(node)].choices = &list;
    }
    for (ReadingNode& node : readingTree) {
        if (node.choices == nullptr)
            continue;
        for (int caseClass = 0; caseClass < 3; ++caseClass) {
            std::vector<Choice>& fitting = node.fitting[static_cast<std::size_t>(caseClass)];
            for (const Choice& choice : *node.choices) {
                if (FitsCaseClass(choice, caseClass))
                    fitting.push_back(choice);
            }
            if (fitting.empty())
                fitting = *node.choices;
            for (std::size_t rank = 0; rank < fitting.size(); ++rank) {
                if (fitting[rank].second == kNoLetter)
                    fitting[rank].rank = static_cast<std::uint8_t>(rank);
            }
            int variants = static_cast<int>(fitting.size());
            for (const Choice& choice : fitting) {
                if (IsConsonant(choice.letter))
                    variants += static_cast<int>(vanishingLetters.size());
                for (const ContextVanishing& vanishing : contextVanishing)
                    variants += (vanishing.neighbours & LetterBit(choice.letter)) != 0;
            }
            node.variants[static_cast<std::size_t>(caseClass)] = variants;
        }
    }
}

// Each context rule's text is one more reading of its letter (of both letters, for an ending),
// after the slots' readings of the same text: the forward check in Search keeps the readings
// whose context holds. A rule that leaves its letter out lets the letter vanish next to the
// neighbours it names.
void ReverseRecoder::Impl::AddContextReadings(const ContextRules& context,
                                              const std::array<int, kLetterCount>& preference) {
    ReadingMap added;
    ReadingMap addedEndings;
    const auto add = [&](ReadingMap& map, std::u16string_view text, Choice choice) {
        const std::u16string key = UpperCased(text);
        for (const std::u16string_view form : {text, std::u16string_view(key)}) {
            for (const char16_t unit : form)
                replacementUnits[unit] = true;
        }
        std::vector<Choice>& list = map[key];
        if (std::none_of(list.begin(), list.end(), [&](const Choice& c) {
                return c.letter == choice.letter && c.second == choice.second;
            }))
            list.push_back(choice);
    };
    const auto addNeighbourRules = [&](const std::vector<NeighbourRule>& rules, bool looksAfter) {
        for (const NeighbourRule& rule : rules) {
            const auto letter = static_cast<std::uint8_t>(rule.letter);
            if (rule.text.length == 0) {
                const bool known = std::any_of(
                    contextVanishing.begin(), contextVanishing.end(), [&](const auto& v) {
                        return v.letter == letter && v.looksAfter == looksAfter;
                    });
                if (std::find(vanishingLetters.begin(), vanishingLetters.end(), letter) ==
                        vanishingLetters.end() &&
                    !known)
                    contextVanishing.push_back({letter, 0, false, looksAfter});
                for (ContextVanishing& v : contextVanishing) {
                    if (v.letter == letter && v.looksAfter == looksAfter) {
                        v.neighbours |= rule.neighbours;
                        v.atWordEdge = v.atWordEdge || rule.atWordEdge;
                    }
                }
                continue;
            }
            add(added, rule.text.view(), {letter, CaseSource::Text, kNoLetter});
        }
    };
    addNeighbourRules(context.afterLetter, false);
    addNeighbourRules(context.beforeLetter, true);
    for (const EndingRule& rule : context.endings) {
        if (rule.text.length > 0)
            add(addedEndings, rule.text.view(),
                {static_cast<std::uint8_t>(rule.first), CaseSource::Text,
                 static_cast<std::uint8_t>(rule.second)});
    }

    const auto byPreference = [&](const Choice& a, const Choice& b) {
        return preference[a.letter] < preference[b.letter];
    };
    for (auto& [key, list] : added) {
        std::stable_sort(list.begin(), list.end(), byPreference);
        std::vector<Choice>& into = readings[key];
        for (const Choice& choice : list) {
            const auto same = std::find_if(into.begin(), into.end(), [&](const Choice& c) {
                return c.letter == choice.letter;
            });
            if (same == into.end())
                into.push_back(choice);
            else
                same->caseSource = CaseSource::Text;
        }
        longestReplacement = std::max(longestReplacement, key.size());
    }
    // Of the endings that one text stands for, the hard -ЫЙ before the soft -ИЙ: the spelling
    // cost of Ы after Г, К, Х, Ж, Ч, Ш, Щ puts -ИЙ first where it belongs.
    constexpr int kYery = 28;
    const auto endingRank = [&](const Choice& c) {
        return c.letter == kYery ? -1 : preference[c.letter];
    };
    for (auto& [key, list] : addedEndings) {
        std::stable_sort(list.begin(), list.end(), [&](const Choice& a, const Choice& b) {
            return endingRank(a) < endingRank(b);
        });
        endingReadings[key] = list;
    }
}

bool ReverseRecoder::Impl::GivesTheWordBack(std::u16string_view reading) {
    // The buffer only grows, so that it is not filled afresh for each reading.
    const std::size_t room = forward->BufferSizeFor(reading.size());
    if (forwardText.size() < room)
        forwardText.resize(room);
    const std::u16string_view recoded(
        forwardText.data(),
        static_cast<std::size_t>(forward->RecodeInto(reading, forwardText.data()) -
                                 forwardText.data()));
    // ASCII and А-я compared in capitals as they come, each one unit in capitals too; from any
    // other unit on, the whole text is compared in capitals (which may differ in length).
    for (std::size_t at = 0;; ++at) {
        if (at == recoded.size())
            return at == folded.size();
        char16_t unit = recoded[at];
        if ((unit >= u'a' && unit <= u'z') || (unit >= 0x0430 && unit <= 0x044F))
            unit = static_cast<char16_t>(unit - 0x20);
        else if (unit >= 0x80 && (unit < 0x0410 || unit > 0x042F))
            break;
        if (at == folded.size() || unit != folded[at])
            return false;
    }
    forwardFolded.clear();
    AppendUpperCased(recoded, forwardFolded);
    return forwardFolded == folded;
}

// The case of the letter read from word[start, end): that of the first cased letter of that text,
// CharKind::Other where it has none (an apostrophe, a middle dot alone).
CharKind CaseOfReplacement(const std::vector<CharKind>& kinds, std::size_t start, std::size_t end) {
    for (std::size_t at = start; at < end; ++at) {
        const CharKind kind = kinds[at];
        if (kind == CharKind::UpperLetter || kind == CharKind::LowerLetter)
            return kind;
    }
    return CharKind::Other;
}

bool ReverseRecoder::Impl::BuildLattice(std::u16string_view word) {
    const std::size_t n = word.size();
    edges.clear();
    edgesFrom.resize(n);
    edgeCounts.resize(n);
    cheapest.assign(n + 1, kUnreachable);
    pathCount.assign(n + 1, 0);
    cheapest[n] = 0;
    pathCount[n] = 1;
    // The ending rules' texts that end the word, each at most once.
    endingsOfWord.clear();
    for (const auto& [text, list] : endingReadings) {
        if (text.size() <= n && std::u16string_view(folded).substr(0, n).ends_with(text))
            endingsOfWord.emplace_back(n - text.size(), &list);
    }
    for (std::size_t start = n; start-- > 0;) {
        const CharKind kind = kinds[start];
        const std::size_t firstEdge = edges.size();
        bool longest = true;
        // An ending rule's text, where it ends the word, is read first: a word ends in -ИЙ or -ЫЙ
        // far more often than in -Ы or -Й.
        for (const auto& [endingStart, list] : endingsOfWord) {
            if (endingStart != start) [[likely]]
                continue;
            Edge& edge = edges.emplace_back();
            edge.choices = list->data();
            edge.length = static_cast<std::uint16_t>(n - start);
            edge.count = static_cast<std::uint16_t>(list->size());
            edge.caseKind = CaseOfReplacement(kinds, start, n);
            cheapest[start] = 0;
            pathCount[start] = std::min<int>(2, edge.count);
            longest = false;
        }
        matches.clear();
        for (std::size_t at = start, node = 0; at < n; ++at) {
            const int child = ReadingChild(static_cast<int>(node), folded[at]);
            if (child < 0)
                break;
            node = static_cast<std::size_t>(child);
            if (readingTree[node].choices != nullptr)
                matches.emplace_back(at + 1 - start, &readingTree[node]);
        }
        // Longest first.
        const auto caseClass = static_cast<std::size_t>(CaseClassOf(kind));
        for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
            const std::size_t length = match->first;
            const std::vector<Choice>& fitting = match->second->fitting[caseClass];
            Edge& edge = edges.emplace_back();
            edge.choices = fitting.data();
            edge.length = static_cast<std::uint16_t>(length);
            edge.count = static_cast<std::uint16_t>(fitting.size());
            edge.cost = longest ? 0 : 1;
            edge.caseKind = CaseOfReplacement(kinds, start, start + length);
            longest = false;

            const std::size_t next = start + length;
            if (cheapest[next] != kUnreachable)
                cheapest[start] = std::min(cheapest[start], edge.cost + cheapest[next]);
            pathCount[start] = std::min(2, pathCount[start] + match->second->variants[caseClass] *
                                                                  pathCount[next]);
        }
        edgesFrom[start] = static_cast<std::uint16_t>(firstEdge);
        edgeCounts[start] = static_cast<std::uint16_t>(edges.size() - firstEdge);
    }
    return cheapest[0] != kUnreachable;
}

void ReverseRecoder::Impl::Spell(int stepIndex, bool capitals, std::u16string& text) const {
    const Step* const all = steps.data();
    // A word of capitals ("RY`D``OM", "SH'") has no letter read from lower-case text; the
    // lower-case letters of a replacement such as "Yo" do not count.
    capitals = capitals && !all[stepIndex].lowerSoFar;
    // 0 (capital) or 1 (small) by the case of a step's replacement: Other, UpperLetter or
    // LowerLetter, the only kinds CaseOfReplacement gives.
    static_assert(static_cast<int>(CharKind::Other) == 0 &&
                  static_cast<int>(CharKind::UpperLetter) == 1 &&
                  static_cast<int>(CharKind::LowerLetter) == 2);
    const int textCase = capitals ? 0 : 1;
    const std::array<int, 3> caseOf = {textCase, 0, 1};
    text.resize(all[stepIndex].letters);
    char16_t* at = text.data() + text.size();
    for (int index = stepIndex; index > 0; index = all[index].parent) {
        const Step& step = all[index];
        const int letterCase = caseOf[static_cast<std::size_t>(step.caseKind)];
        if (step.after != kNoLetter)
            *--at = letterOfSlot[2u * step.after + (step.ending ? letterCase : textCase)];
        *--at = letterOfSlot[2u * step.letter + letterCase];
        if (step.before != kNoLetter)
            *--at = letterOfSlot[2u * step.before + textCase];
    }
}

std::optional<bool> ReverseRecoder::Impl::EndGivesTheWordBack(const Step& step) const {
    // The letters not yet matched: those the step added, or its parent's too where they may
    // end the word as one ending; and the letter before them.
    std::array<int, 3> tail{};
    int count = 0;
    const auto add = [&](int letter) {
        if (letter != kNoLetter)
            tail[static_cast<std::size_t>(count++)] = letter;
    };
    int previous = -1;
    if (step.parent > 0) {
        const Step& parent = steps[static_cast<std::size_t>(step.parent)];
        if (step.before == kNoLetter && step.after == kNoLetter &&
            endingText[parent.letter][step.letter] >= 0) {
            previous = LetterBefore(parent);
            add(parent.letter);
        } else if (step.before != kNoLetter && step.after != kNoLetter) {
            return std::nullopt; // no step is made so
        } else {
            previous = parent.letter;
            add(step.before);
        }
    } else {
        add(step.before);
    }
    add(step.letter);
    add(step.after);
    // An ending is read so only after the first letter of a word.
    const int ending =
        count >= 2 && step.letters >= 3
            ? endingText[static_cast<std::size_t>(tail[static_cast<std::size_t>(count - 2)])]
                        [static_cast<std::size_t>(tail[static_cast<std::size_t>(count - 1)])]
            : -1;
    std::size_t length = step.forwardLength;
    const auto agrees = [&](int text) {
        if (!FoldedHas(length, text))
            return false;
        length += textsInCapitals[static_cast<std::size_t>(text)].size();
        return true;
    };
    const int single = ending >= 0 ? count - 2 : count;
    for (int i = 0; i < single; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int text =
            ForwardTextInCapitals(i == 0 ? previous : tail[at - 1], tail[at],
                                  i + 1 < count ? tail[at + 1] : detail::kEdgeNeighbour);
        if (text < 0)
            return std::nullopt;
        if (!agrees(text))
            return false;
    }
    if (ending >= 0 && !agrees(ending))
        return false;
    return length == folded.size();
}

int ReverseRecoder::Impl::ForwardTextInCapitals(int previous, int letter, int next) const {
    const auto at = static_cast<std::size_t>(letter);
    const int text =
        textAfter[at][static_cast<std::size_t>(previous < 0 ? kLetterCount : previous)];
    return text >= 0 ? text : textBefore[at][static_cast<std::size_t>(next)];
}

bool ReverseRecoder::Impl::KnowsReading(const std::u16string& reading, bool remember) {
    if (!remember) {
        for (const AskedReading& asked : askedReadings) {
            if (std::u16string_view(askedUnits).substr(asked.start, asked.length) == reading)
                return asked.known;
        }
    }
    const bool answer = dictionaries.russian->Knows(reading);
    if (remember) {
        askedReadings.push_back({askedUnits.size(), reading.size(), answer});
        askedUnits += reading;
    }
    return answer;
}

template <bool kAnyPrevious, typename Take>
void ReverseRecoder::Impl::ForEachNextStepInlined(std::size_t position, int previous, Take take) {
    const std::size_t n = cheapest.size() - 1;
    constexpr bool anyLetter = kAnyPrevious;
    const auto& costsAfterPrevious =
        spellingCosts[anyLetter ? spellingCosts.size() - 1
                                : static_cast<std::size_t>(previous + 1)];
    const bool afterConsonant = anyLetter || (previous >= 0 && IsConsonant(previous));
    const Edge* const from = edges.data() + edgesFrom[position];
    for (const Edge& edge : std::span<const Edge>(from, edgeCounts[position])) {
        const std::size_t next = position + edge.length;
        if (cheapest[next] == kUnreachable)
            continue;
        const Choice* const choicesEnd = edge.choices + edge.count;
        for (const Choice* reading = edge.choices; reading != choicesEnd; ++reading) {
            const Choice& choice = *reading;
            const std::uint8_t letter = choice.letter;
            const int cost = edge.cost + choice.rank + costsAfterPrevious[letter];
            if (choice.second != kNoLetter) { // an ending: both letters at once
                take(edge, next, letter, kNoLetter, choice.second, true, cost);
                continue;
            }
            take(edge, next, letter, kNoLetter, kNoLetter, false, cost);
            const bool consonantAtEnd = next == n && IsConsonant(letter);
            const std::uint64_t vanishBefore = afterConsonant ? mayVanishBefore[letter + 1u] : 0;
            const std::uint64_t vanishAtEnd = consonantAtEnd ? mayVanishBefore[0] : 0;
            for (std::uint64_t left = vanishBefore | vanishAtEnd; left != 0; left &= left - 1) {
                const auto v = static_cast<unsigned>(std::countr_zero(left));
                const std::uint8_t vanished = vanishingLetters[v];
                const int extra = 1 + static_cast<int>(v);
                if ((vanishBefore >> v & 1) != 0)
                    take(edge, next, letter, vanished, kNoLetter, false, cost + extra);
                if ((vanishAtEnd >> v & 1) != 0)
                    take(edge, next, letter, kNoLetter, vanished, false, cost + extra);
            }
            // A letter a context rule leaves out, where that rule's neighbour stands.
            const int extra = 1 + static_cast<int>(vanishingLetters.size());
            for (const ContextVanishing& vanishing : contextVanishing) {
                const bool mayStand =
                    anyLetter
                        ? !vanishing.looksAfter || (vanishing.neighbours & LetterBit(letter)) != 0
                        : previous >= 0 &&
                              (vanishing.neighbours &
                               LetterBit(vanishing.looksAfter ? letter : previous)) != 0;
                if (mayStand)
                    take(edge, next, letter, vanishing.letter, kNoLetter, false, cost + extra);
                const bool standsAtEnd = vanishing.looksAfter
                                             ? vanishing.atWordEdge
                                             : (vanishing.neighbours & LetterBit(letter)) != 0;
                if (next == n && standsAtEnd)
                    take(edge, next, letter, kNoLetter, vanishing.letter, false, cost + extra);
            }
        }
    }
}

int ReverseRecoder::Impl::StepsBelow(std::size_t position, int slack, int limit) {
    const bool bounded = slack != kUnreachable;
    const std::size_t at = position * subtreeSlacks + static_cast<std::size_t>(bounded ? slack : 0);
    if (subtreeSizes[at] >= 0)
        return subtreeSizes[at];
    if (risesOf[position].first < 0) {
        const int first = static_cast<int>(rises.size());
        if (position + 1 < cheapest.size()) {
            ForEachNextStep<true>(position, kAnyLetter,
                                  [&](const Edge&, std::size_t next, std::uint8_t, std::uint8_t,
                                      std::uint8_t, bool, int cost) {
                                      const int rise = cost + cheapest[next] - cheapest[position];
                                      rises.push_back({static_cast<std::uint16_t>(next), rise});
                                  });
        }
        risesOf[position] = {first, static_cast<int>(rises.size())};
    }
    int count = 1;
    // By index: the list grows while the steps below are counted.
    for (int index = risesOf[position].first; index < risesOf[position].second; ++index) {
        if (count >= limit)
            break;
        const Rise rise = rises[static_cast<std::size_t>(index)];
        if (!bounded || rise.rise <= slack)
            count += StepsBelow(rise.next, bounded ? slack - rise.rise : kUnreachable, limit);
    }
    subtreeSizes[at] = std::min(count, limit);
    return subtreeSizes[at];
}

bool ReverseRecoder::Impl::Search(std::u16string_view word, bool capitals, bool askDictionary,
                                  std::u16string& known, bool& several, std::u16string& plain,
                                  int& readingsBack) {
    askedReadings.clear();
    askedUnits.clear();
    if (matcher != nullptr) {
        foldedWindows.resize(folded.size() + 1);
        std::uint64_t window = 0;
        foldedWindows[folded.size()] = 0;
        for (std::size_t at = folded.size(); at-- > 0;) {
            window = window << 16 | folded[at];
            foldedWindows[at] = window;
        }
    }
    bool sure = true;
    const bool found = SearchOnce(word, capitals, askDictionary, matcher != nullptr, known, several,
                                  plain, readingsBack, sure);
    if (sure)
        return found;
    return SearchOnce(word, capitals, askDictionary, false, known, several, plain, readingsBack,
                      sure);
}

void ReverseRecoder::Impl::GrowQueue(std::size_t estimate) {
    queueFirst.resize(estimate + 1, -1);
    queueLast.resize(estimate + 1, -1);
}

bool ReverseRecoder::Impl::SearchOnce(std::u16string_view word, bool capitals, bool askDictionary,
                                      bool prune, std::u16string& known, bool& several,
                                      std::u16string& plain, int& readingsBack, bool& sure) {
    const std::size_t n = word.size();
    steps.clear();
    steps.push_back({});
    hopeless.clear();
    std::fill(queueFirst.begin(), queueFirst.end(), -1);
    std::size_t lowest = static_cast<std::size_t>(cheapest[0]);
    std::size_t queued = 0;
    const auto queue = [&](int estimate, int stepIndex) MIRAVESK_HOT_INLINE {
        const auto at = static_cast<std::size_t>(estimate);
        if (at >= queueFirst.size()) [[unlikely]]
            GrowQueue(at);
        if (queueFirst[at] < 0)
            queueFirst[at] = stepIndex;
        else
            steps[static_cast<std::size_t>(queueLast[at])].nextQueued = stepIndex;
        queueLast[at] = stepIndex;
        ++queued;
    };
    queue(cheapest[0], 0);
    int checked = 0;
    int knownCost = -1;
    // Once a known reading is found, a step beyond the margin would end the search when taken:
    // such steps are not made. The largest estimate within it, kUnreachable before.
    int marginEnd = kUnreachable;
    const auto beyondMargin = [&](int estimate)
                                  MIRAVESK_HOT_INLINE { return estimate > marginEnd; };
    several = false;
    readingsBack = 0;
    plain.clear();
    unchecked.clear(); // the cheapest reading, whether or not it gives the word back
    int searched = 0;
    bool stopped = false; // before the queue ran out or the number of steps did
    int lastEstimate = 0; // of the last step taken
    for (; queued > 0 && searched < kMaxSearchSteps; ++searched) {
        while (queueFirst[lowest] < 0)
            ++lowest;
        const int index = queueFirst[lowest];
        const Step step = steps[static_cast<std::size_t>(index)];
        queueFirst[lowest] = step.nextQueued;
        --queued;
        if (beyondMargin(step.cost + cheapest[step.position])) {
            stopped = true;
            break;
        }
        lastEstimate = static_cast<int>(lowest);
        if (step.position == n) {
            Spell(index, capitals, spelled);
            // Where the steps before matched the word so far, the last letters tell.
            const std::optional<bool> endTells =
                forward != nullptr && step.forwardKnown ? EndGivesTheWordBack(step) : std::nullopt;
            if (forward != nullptr && !(endTells ? *endTells : GivesTheWordBack(spelled))) {
                if (unchecked.empty())
                    unchecked = spelled;
                continue;
            }
            readingsBack = std::min(2, readingsBack + 1);
            if (plain.empty())
                plain = spelled;
            if (!askDictionary) {
                stopped = true;
                break;
            }
            if (KnowsReading(spelled, prune)) {
                if (knownCost >= 0) {
                    several = true;
                    stopped = true;
                    break;
                }
                known = spelled;
                knownCost = step.cost;
                marginEnd = knownCost + kAmbiguityMargin;
                checked = kMaxCheckedReadings - kMaxCheckedAfterKnown - 1;
            }
            if (++checked >= kMaxCheckedReadings) {
                stopped = true;
                break;
            }
            continue;
        }
        const bool tellsForward = prune && index != 0 && step.forwardKnown;
        // A step that follows this one, built whole rather than field by field.
        const auto makeStep = [&](const Edge& edge, std::size_t next, std::uint8_t letter,
                                  std::uint8_t before, std::uint8_t after, bool ending,
                                  int cost) MIRAVESK_HOT_INLINE {
            return Step{
                .parent = index,
                .position = static_cast<std::uint16_t>(next),
                .letters = static_cast<std::uint16_t>(step.letters + 1 + (before != kNoLetter) +
                                                      (after != kNoLetter)),
                .letter = letter,
                .before = before,
                .after = after,
                .ending = ending,
                .caseKind = edge.caseKind,
                .lowerSoFar = step.lowerSoFar || edge.caseKind == CharKind::LowerLetter,
                .forwardKnown = index == 0,
                .cost = step.cost + cost,
            };
        };
        if (!tellsForward) {
            ForEachNextStepInlined(
                step.position, index != 0 ? step.letter : -1,
                [&](const Edge& edge, std::size_t next, std::uint8_t letter, std::uint8_t before,
                    std::uint8_t after, bool ending, int cost) MIRAVESK_HOT_INLINE {
                    const int estimate = step.cost + cost + cheapest[next];
                    if (beyondMargin(estimate))
                        return;
                    steps.push_back(makeStep(edge, next, letter, before, after, ending, cost));
                    queue(estimate, static_cast<int>(steps.size() - 1));
                });
            continue;
        }
        // The letter before step.letter, whose forward text is known once the next one is.
        const int letterBefore = LetterBefore(step);
        ForEachNextStep(
            step.position, step.letter,
            [&](const Edge& edge, std::size_t next, std::uint8_t letter, std::uint8_t before,
                std::uint8_t after, bool ending, int cost) {
                const int estimate = step.cost + cost + cheapest[next];
                // Beyond the margin a step could not come before the last one taken, so whether
                // it was hopeless tells nothing either.
                if (beyondMargin(estimate))
                    return;
                // The texts of step.letter and of `before` no longer hang on what comes after
                // them, unless an ending may take them in.
                const bool last = next == n;
                const bool letterFollows = !last || before != kNoLetter || after != kNoLetter ||
                                           endingText[step.letter][letter] < 0;
                std::size_t length = step.forwardLength;
                bool told = true;
                bool agrees = true;
                const auto follow = [&](int previous, int middle, int following) {
                    const int text = ForwardTextInCapitals(previous, middle, following);
                    if (text < 0) {
                        told = false;
                        return;
                    }
                    agrees = FoldedHas(length, text);
                    length += textsInCapitals[static_cast<std::size_t>(text)].size();
                };
                if (letterFollows)
                    follow(letterBefore, step.letter, before != kNoLetter ? before : letter);
                if (agrees && told && before != kNoLetter && (!last || after != kNoLetter))
                    follow(step.letter, before, letter);
                if (!agrees) {
                    hopeless.push_back({static_cast<std::uint16_t>(next), estimate});
                    return;
                }
                Step& added =
                    steps.emplace_back(makeStep(edge, next, letter, before, after, ending, cost));
                added.forwardKnown = told;
                added.forwardLength = static_cast<std::uint16_t>(length);
                queue(estimate, static_cast<int>(steps.size() - 1));
            });
    }
    if (plain.empty())
        plain.swap(unchecked);
    if (hopeless.empty())
        return knownCost >= 0;
    // Without the steps left out, the search took the same readings in the same order, and they
    // alone decide its result; so it ends the same way unless the steps left out would have used
    // up the number allowed before the last step taken, or the reading it falls back on was one
    // of them. The queue is read by estimate, so only the steps left out whose estimates are at
    // most that of the last step taken could have come before it, however the search ended.
    sure = (stopped || queued == 0) && readingsBack > 0;
    if (sure) {
        const int last = lastEstimate;
        int slack = 0;
        for (const HopelessStep& step : hopeless)
            slack = std::max(slack, last - step.estimate);
        // Beyond this the steps below are counted whatever their estimates.
        constexpr int kLargestSlack = 16;
        const bool bounded = slack <= kLargestSlack;
        subtreeSlacks = static_cast<std::size_t>(bounded ? slack + 1 : 1);
        subtreeSizes.assign((n + 1) * subtreeSlacks, -1);
        rises.clear();
        risesOf.assign(n + 1, {-1, -1});
        int total = searched;
        for (const HopelessStep& step : hopeless) {
            if (step.estimate <= last && total < kMaxSearchSteps)
                total += StepsBelow(step.position, bounded ? last - step.estimate : kUnreachable,
                                    kMaxSearchSteps - total);
        }
        sure = total < kMaxSearchSteps;
    }
    return knownCost >= 0;
}

Remembered ReverseRecoder::Impl::ReadLongWord(std::u16string_view word) const {
    // Longest first, the first letter of each replacement; no dictionary, nothing kept per unit.
    const bool capitals = IsWrittenInCapitals(word);
    std::u16string text;
    std::u16string key;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t at = 0; at < word.size();) {
            key.clear();
            for (const char16_t unit : word.substr(at, longestReplacement))
                key.push_back(IsSurrogate(unit) ? unit : static_cast<char16_t>(UpperCaseOf(unit)));
            std::size_t length = key.size();
            const std::vector<Choice>* found = nullptr;
            for (; length > 0; --length) {
                const auto it = readings.find(std::u16string_view(key).substr(0, length));
                if (it != readings.end()) {
                    found = &it->second;
                    break;
                }
            }
            if (found == nullptr)
                return {std::u16string(word), false};
            if (pass == 1) {
                const CharKind kind = KindOfUnit(word[at]);
                const bool upper =
                    kind == CharKind::UpperLetter || (kind != CharKind::LowerLetter && capitals);
                text.push_back(UnicodeLetterOfSlot(2 * found->front().letter + (upper ? 0 : 1)));
            }
            at += length;
        }
    }
    return {std::move(text), false};
}

WordReading ReverseRecoder::Impl::ReadWord(std::u16string_view word) {
    if (word.size() > kLongestCheckedWord) {
        longWord = ReadLongWord(word);
        return {longWord.text, longWord.guessed};
    }
    const std::uint32_t hash = WordMemory::HashOf(word);
    if (const std::optional<WordReading> found = remembered.Find(word, hash))
        return *found;

    // The word stays as it is unless a reading below replaces it.
    std::u16string_view text = word;
    std::u16string_view trailing;
    bool guessedWord = false;
    folded.clear();
    AppendUpperCased(word, folded);
    kinds.resize(word.size());
    int capitalCount = 0;
    for (std::size_t at = 0; at < word.size(); ++at) {
        kinds[at] = UnitKind(word[at]);
        capitalCount += kinds[at] == CharKind::UpperLetter;
    }
    const bool capitals = capitalCount >= 2;

    // The word without what trails its last letter or digit (a closing quotation mark may also be
    // a replacement), tried when the whole word reads as no Russian word.
    std::size_t core = word.size();
    while (core > 0) {
        const CharKind kind = kinds[core - 1];
        if (IsLetterKind(kind) || kind == CharKind::Digit || kind == CharKind::Mark)
            break;
        --core;
    }

    knownReading.clear();
    bool several = false;
    if (folded.size() == word.size() && BuildLattice(word)) {
        const bool ambiguous = pathCount[0] > 1;
        const bool hasRussian = dictionaries.russian != nullptr;
        // A word with one reading needs the Russian dictionary only to tell whether an English
        // word is also a Russian one.
        // Words of one or two letters are read as Russian: in Latin Russian text they are mostly
        // prepositions and conjunctions (v, s, k, i, na, ot), and the English dictionary knows
        // every single letter.
        const auto isEnglish = [&] {
            return hasRussian && dictionaries.english != nullptr && core >= kShortestEnglishWord &&
                   dictionaries.english->Knows(word.substr(0, core));
        };
        std::optional<bool> english;
        bool asked = false;
        bool found = false;
        int readingsBack = 0;
        if (!ambiguous && hasRussian && core == word.size()) {
            // One reading: Russian is asked first, being far quicker to ask than English. A
            // reading Russian knows is the word's whatever English says; otherwise the word stays
            // as it is when English knows it, as below.
            found = Search(word, capitals, true, knownReading, several, plainReading, readingsBack);
            english = found && !several && knownReading == plainReading ? false : isEnglish();
            asked = *english;
            if (!asked) {
                found = false;
                several = false;
            }
        } else {
            if (!ambiguous)
                english = isEnglish();
            asked = hasRussian && (ambiguous || *english);
            found =
                Search(word, capitals, asked, knownReading, several, plainReading, readingsBack);
        }
        // With context rules the readings that give the word back tell whether it was a guess.
        const bool guessed = forward != nullptr && asked ? readingsBack > 1 : ambiguous;
        if (!found && !english)
            english = isEnglish();
        if (found) {
            text = knownReading;
            guessedWord = several;
        } else if (hasRussian && core > 0 && core < word.size()) {
            const std::u16string_view front = word.substr(0, core);
            folded.clear();
            AppendUpperCased(front, folded);
            int frontReadings = 0;
            found = folded.size() == front.size() && BuildLattice(front) &&
                    Search(front, capitals, pathCount[0] > 1 || *english, knownReading, several,
                           frontPlain, frontReadings);
            if (found) {
                text = knownReading;
                trailing = word.substr(core);
                guessedWord = several;
            }
        }
        if (!found && !*english) {
            text = plainReading;
            guessedWord = guessed;
        }
    }
    return remembered.Add(word, hash, text, trailing, guessedWord, kRememberedWords);
}

void ReverseRecoder::Impl::ReadLine(std::u16string_view line, std::u16string& out,
                                    std::vector<GuessedWord>* guesses) {
    for (std::size_t at = 0; at < line.size();) {
        const CharKind kind = UnitKind(line[at]);
        if (!IsLetterKind(kind) && kind != CharKind::Digit) {
            out.push_back(line[at++]);
            continue;
        }
        std::size_t end = at + 1;
        while (end < line.size() && IsWordUnit(line[end]))
            ++end;
        const WordReading reading = ReadWord(line.substr(at, end - at));
        if (reading.guessed && guesses != nullptr)
            guesses->push_back({out.size(), reading.text.size()});
        out += reading.text;
        at = end;
    }
}

ReverseRecoder::ReverseRecoder(const RuleTable& table, ReverseDictionaries dictionaries)
    : ReverseRecoder(RecodingRules{table, {}}, dictionaries) {}

ReverseRecoder::ReverseRecoder(const RecodingRules& rules, ReverseDictionaries dictionaries)
    : impl_(std::make_unique<Impl>(rules, dictionaries)) {}

ReverseRecoder::~ReverseRecoder() = default;
ReverseRecoder::ReverseRecoder(ReverseRecoder&&) noexcept = default;
ReverseRecoder& ReverseRecoder::operator=(ReverseRecoder&&) noexcept = default;

void ReverseRecoder::AppendLine(std::u16string_view line, std::u16string& out,
                                std::vector<GuessedWord>* guesses) {
    impl_->ReadLine(line, out, guesses);
}

std::u16string ReverseRecoder::ReverseLine(std::u16string_view line) {
    std::u16string out;
    impl_->ReadLine(line, out, nullptr);
    return out;
}

std::size_t ReverseRecoder::LastWordBreak(std::u16string_view text) const {
    for (std::size_t end = text.size(); end > 0; --end) {
        if (!impl_->IsWordUnit(text[end - 1]))
            return end;
    }
    return 0;
}

std::u16string ReverseLineSpans(std::u16string_view text, std::span<const LineSpan> lines,
                                ReverseRecoder& recoder, std::vector<GuessedWord>* guesses) {
    std::u16string result;
    result.reserve(text.size() + text.size() / 8);
    for (const LineSpan& line : lines) {
        recoder.AppendLine(text.substr(line.start, line.length), result, guesses);
        result.push_back(u'\n');
    }
    return result;
}

std::u16string ReverseWholeText(std::u16string_view text, ReverseRecoder& recoder,
                                std::vector<GuessedWord>* guesses) {
    return ReverseLineSpans(text, HardLineSpans(text), recoder, guesses);
}

} // namespace miravesk
