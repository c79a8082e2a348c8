#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace miravesk {

// A word checker of our own over a Hunspell dictionary (an .aff and a .dic file) that uses suffix
// rules only, as the Russian one does. It answers as Hunspell does, capitals included, for every
// word of basic Latin and Cyrillic letters, and leaves every other word to Hunspell. An affix file
// that uses anything beyond suffix rules and the settings that only shape suggestions is not
// loaded at all, nor one where Hunspell's answer would hang on the order it tries its rules in.
class AffixDictionary {
public:
    // The dictionary of the two files; nullptr with the reason in `reason` when a file cannot be
    // read or holds what this checker does not do exactly.
    static std::unique_ptr<AffixDictionary>
    Load(const std::string& affPath, const std::string& dicPath, std::string* reason = nullptr);
    // The same from the files' bytes.
    static std::unique_ptr<AffixDictionary> FromText(std::string_view aff, std::string_view dic,
                                                     std::string* reason = nullptr);

    // Whether Hunspell would take the word as spelled right; nothing for a word that holds a
    // character other than a basic Latin or Cyrillic letter, which is left to Hunspell.
    std::optional<bool> Check(std::u16string_view word) const;

    // The distinct words of the .dic file, and the bytes the checker holds.
    std::size_t StemCount() const;
    std::size_t MemoryBytes() const;

    // The words the dictionary accepts in the case their stems are written in, stems included, of
    // every `step`-th stem (for tests and benchmarks: all of Russian's make 1.4 million).
    std::vector<std::u16string> Forms(std::size_t step = 1) const;

private:
    // A character as a small code: 1-26 A-Z, 27-52 a-z, 53-148 U+0400-U+045F, 0 any other.
    using Code = std::uint8_t;
    using Codes = std::vector<Code>;
    using CodeSpan = std::span<const Code>;
    using CodeSet = std::array<std::uint64_t, 3>;

    struct Entry {
        std::uint32_t offset = 0; // in stemText_
        std::uint32_t length = 0;
        std::uint64_t flags = 0; // kHiddenBit: a capitalised form Hunspell adds for all-capitals
    };
    struct Rule {
        std::uint64_t flag = 0;
        std::uint32_t firstCondition = 0; // in conditions_, from the last position of the stem
        std::uint32_t conditionCount = 0;
    };
    // The rules that append the same text and strip the same text: one stem for all of them.
    struct RuleGroup {
        Codes strip;
        std::uint64_t flags = 0;
        std::vector<Rule> rules;
    };
    // A node of the appended texts read from their last character.
    struct AppendNode {
        std::vector<std::pair<Code, std::uint32_t>> children;
        std::uint32_t firstProbe = 0; // the probes_ of the groups that append this text
        std::uint32_t probeCount = 0;
    };
    // A group as a word's check tries it: the stripped text's part of the hash and of the
    // conditions worked out once, so that a try costs the same whatever the group strips.
    struct GroupProbe {
        std::uint64_t stripHash = 0;  // the stripped text's hash, from 0
        std::uint64_t stripScale = 1; // kHashBase to the power of the stripped text's length
        std::uint64_t sureFlags = 0;  // the rules whose condition the stripped text alone meets
        std::uint32_t group = 0;
        std::uint32_t firstRule = 0; // in probeRules_: the other rules whose condition the
        std::uint32_t ruleCount = 0; // stripped text meets, with the rest of it to check
        CodeSet before{}; // the letters before the stripped text in the stems the group fits
    };

    static constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 63;

    AffixDictionary() = default;
    bool ReadAffixes(std::u16string_view aff, std::string& reason);
    bool ReadStems(std::u16string_view dic, std::string& reason);
    bool OrderIndependent(std::string& reason) const;
    // Fills formFilter_, and the letters before the stripped text of the probes, from every form
    // the stems and rules make.
    void BuildFormFilter();
    // Whether a word whose codes in small letters hash (Extend) to `hash` may be one of the forms;
    // false only for a word that is surely none of them, in any case.
    bool MayBeForm(std::uint64_t hash) const;
    template <typename Take> bool ForEachDerivedForm(const Entry& entry, Take take) const;

    // The entry of the text followed by the tail, whose hash is given (spread, see Spread) and
    // known to pass MayHold.
    const Entry* Find(const Code* text, std::size_t length, const Code* tail,
                      std::size_t tailLength, std::uint64_t hash) const;
    const Entry* Find(CodeSpan text) const;
    void AddStem(const Codes& text, std::uint64_t flags, bool hidden);
    void Place(std::size_t index);
    bool MayHold(std::uint64_t hash) const;
    void PrefetchSlot(std::uint64_t hash) const;
    // Whether the stem `kept` followed by `strip` meets the rule's condition.
    bool ConditionHolds(const Rule& rule, const Code* kept, std::size_t keptLength,
                        const Codes& strip) const;
    // Check's answer for a word of letters that may be a form, in whatever case it is written.
    bool CheckCapitals(std::u16string_view word) const;
    // Works out probes_ and probeRules_ from the groups and the appended texts' nodes.
    void BuildProbes(const std::vector<std::vector<std::uint32_t>>& groupsOfNode);
    // Whether the word (codes) is a stem or a stem with a suffix; `starts` holds the hash of each
    // start of the word (see Extend); `hidden` lets the capitalised forms of all-capital stems
    // count.
    bool Accepts(CodeSpan word, const std::uint64_t* starts, bool hidden) const;
    // The same, counting only the forms of stems that are (realStems) or are not hidden;
    // `starts` holds the hash of each start of the word (see Extend).
    bool AcceptsByRule(CodeSpan word, const std::uint64_t* starts, bool hidden,
                       bool realOnly) const;

    std::vector<Code> stemText_;
    std::vector<Entry> entries_;
    std::vector<std::uint64_t> slots_;    // 0 empty, else the hash's upper half and entry index + 1
    std::vector<std::uint64_t> presence_; // a bit set for each hash of an entry, see PresenceBit
    // A few bits set for each form in small letters, see MayBeForm.
    std::vector<std::uint64_t> formFilter_;
    std::vector<RuleGroup> groups_;
    std::vector<AppendNode> appendNodes_;
    std::array<std::uint32_t, 256> rootChildren_{}; // by code; 0 none
    std::vector<GroupProbe> probes_;                // by node of the appended texts
    std::vector<Rule> probeRules_; // with the condition after the stripped text's part
    std::vector<CodeSet> conditions_;
    std::vector<Codes> groupAppends_;          // the text each group appends
    std::array<std::uint8_t, 256> flagBits_{}; // a flag byte's bit + 1, 0 unused
    std::size_t longestForm_ = 0;
};

} // namespace miravesk
