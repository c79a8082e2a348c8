#include "miravesk/AffixDictionary.h"

#include "miravesk/Utf.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <iterator>

namespace miravesk {
namespace {

constexpr std::uint8_t kCodeCount = 149; // 0 and the 148 letters
// The longest stem a word's check may build: longer words make a dictionary unsupported.
constexpr std::size_t kLongestStem = 256;

constexpr std::uint8_t CodeOf(char16_t unit) {
    // Cyrillic first: the words checked are mostly Russian.
    if (unit >= 0x0400 && unit <= 0x045F)
        return static_cast<std::uint8_t>(unit - 0x0400 + 53);
    if (unit >= u'A' && unit <= u'Z')
        return static_cast<std::uint8_t>(unit - u'A' + 1);
    if (unit >= u'a' && unit <= u'z')
        return static_cast<std::uint8_t>(unit - u'a' + 27);
    return 0;
}

constexpr char16_t UnitOf(std::uint8_t code) {
    if (code <= 26)
        return static_cast<char16_t>(u'A' + code - 1);
    if (code <= 52)
        return static_cast<char16_t>(u'a' + code - 27);
    return static_cast<char16_t>(0x0400 + code - 53);
}

// Letters with case only, so each has one other case: А-Я and а-я, Ѐ-Џ and ѐ-џ, A-Z and a-z.
constexpr bool IsUpper(char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') || (unit >= 0x0400 && unit <= 0x042F);
}
constexpr char16_t LowerOf(char16_t unit) {
    if (unit >= u'A' && unit <= u'Z')
        return static_cast<char16_t>(unit + 32);
    if (unit >= 0x0410 && unit <= 0x042F)
        return static_cast<char16_t>(unit + 32);
    if (unit >= 0x0400 && unit <= 0x040F)
        return static_cast<char16_t>(unit + 80);
    return unit;
}
constexpr char16_t UpperOf(char16_t unit) {
    if (unit >= u'a' && unit <= u'z')
        return static_cast<char16_t>(unit - 32);
    if (unit >= 0x0430 && unit <= 0x044F)
        return static_cast<char16_t>(unit - 32);
    if (unit >= 0x0450 && unit <= 0x045F)
        return static_cast<char16_t>(unit - 80);
    return unit;
}

// Hunspell's kinds of capitals: none, the first letter only, all letters, mixed with the first
// one a capital, mixed otherwise.
enum class Capitals { None, Initial, All, MixedInitial, Mixed };

// Of a word of `length` letters, `upper` of them capitals, the first one a capital or not.
Capitals CapitalsOf(std::size_t upper, bool first, std::size_t length) {
    if (upper == 0)
        return Capitals::None;
    if (upper == 1 && first)
        return Capitals::Initial;
    if (upper == length)
        return Capitals::All;
    return first ? Capitals::MixedInitial : Capitals::Mixed;
}

Capitals CapitalsOf(std::u16string_view word) {
    const auto upper = static_cast<std::size_t>(std::count_if(word.begin(), word.end(), IsUpper));
    return CapitalsOf(upper, IsUpper(word.front()), word.size());
}

// Texts hash as polynomials in kHashBase, from 0: the hash of a text followed by another is the
// first one's times kHashBase to the power of the second one's length, plus the second one's.
constexpr std::uint64_t kHashBase = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t Extend(std::uint64_t hash, std::uint8_t code) {
    return hash * kHashBase + code;
}
// A text's hash with every bit hanging on every code, for the tables.
constexpr std::uint64_t Spread(std::uint64_t hash) {
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ULL;
    return hash ^ (hash >> 32);
}

// A bit per hash of a stem in a table small enough to stay in the processor's cache.
constexpr std::size_t kPresenceBits = std::size_t{1} << 20;
constexpr std::size_t PresenceBit(std::uint64_t hash) {
    return (hash >> 24) & (kPresenceBits - 1);
}

// No group: a stem as it stands.
constexpr std::uint32_t kNoGroup = 0xFFFFFFFF;

// The stems of one word that are looked up at once.
constexpr std::size_t kMaxCandidates = 32;

// A code in small letters: A-Z as a-z, А-Я as а-я, Ѐ-Џ as ѐ-џ.
constexpr std::array<std::uint8_t, kCodeCount> kLowerCodes = [] {
    std::array<std::uint8_t, kCodeCount> lower{};
    for (int code = 0; code < kCodeCount; ++code)
        lower[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(code);
    for (int code = 1; code <= 26; ++code)
        lower[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(code + 26);
    for (int code = 53; code < 53 + 16; ++code) // U+0400-U+040F
        lower[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(code + 80);
    for (int code = 53 + 16; code < 53 + 48; ++code) // U+0410-U+042F
        lower[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(code + 32);
    return lower;
}();

// The code in small letters of each of U+0400-U+045F.
constexpr std::array<std::uint8_t, 0x60> kCyrillicSmallCodes = [] {
    std::array<std::uint8_t, 0x60> small{};
    for (char16_t unit = 0x0400; unit < 0x0460; ++unit)
        small[unit - 0x0400U] = kLowerCodes[CodeOf(unit)];
    return small;
}();

// The filter's word and bits for a form whose small letters hash (spread) to `hash`: four bits of
// one word, so that a question reads one word of memory.
constexpr std::uint64_t FilterBits(std::uint64_t hash) {
    return (std::uint64_t{1} << (hash >> 58)) | (std::uint64_t{1} << ((hash >> 52) & 63)) |
           (std::uint64_t{1} << ((hash >> 46) & 63)) | (std::uint64_t{1} << ((hash >> 40) & 63));
}
// The filter's word, from bits that FilterBits does not use; words < 2^32.
constexpr std::size_t FilterWord(std::uint64_t hash, std::size_t words) {
    return static_cast<std::size_t>(((hash & 0xFFFFFFFF) * words) >> 32);
}
// Bits of the filter for each form: about 1% of the words that are no form pass it.
constexpr std::size_t kFilterBitsPerForm = 12;

std::uint64_t HashOf(const std::uint8_t* text, std::size_t length) {
    std::uint64_t hash = 0;
    for (std::size_t i = 0; i < length; ++i)
        hash = Extend(hash, text[i]);
    return hash;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    return bytes;
}

std::u16string_view WithoutByteOrderMark(std::u16string_view text) {
    if (!text.empty() && text.front() == 0xFEFF)
        text.remove_prefix(1);
    return text;
}

// The lines of a text without their line ends ("\r\n" as "\n"); the piece after the last line end
// is a line only when it is not empty.
std::vector<std::u16string_view> LinesOf(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(u'\n'), text.size());
        std::u16string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

std::vector<std::u16string_view> FieldsOf(std::u16string_view line) {
    std::vector<std::u16string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == u' ' || line[at] == u'\t'))
            ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != u' ' && line[end] != u'\t')
            ++end;
        if (end > at)
            fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

// Settings of an affix file that change only what Hunspell suggests, never which words it takes.
bool OnlyShapesSuggestions(std::u16string_view keyword) {
    return keyword == u"TRY" || keyword == u"KEY" || keyword == u"REP" || keyword == u"MAP" ||
           keyword == u"NOSUGGEST" || keyword == u"WORDCHARS";
}

} // namespace

std::unique_ptr<AffixDictionary>
AffixDictionary::Load(const std::string& affPath, const std::string& dicPath, std::string* reason) {
    const std::optional<std::string> aff = ReadFile(affPath);
    const std::optional<std::string> dic = aff ? ReadFile(dicPath) : std::nullopt;
    if (!aff || !dic) {
        if (reason != nullptr)
            *reason = "cannot read " + (aff ? dicPath : affPath);
        return nullptr;
    }
    return FromText(*aff, *dic, reason);
}

std::unique_ptr<AffixDictionary>
AffixDictionary::FromText(std::string_view aff, std::string_view dic, std::string* reason) {
    std::string why;
    std::unique_ptr<AffixDictionary> dictionary(new AffixDictionary);
    const std::optional<std::u16string> affText = Utf8ToUtf16(aff);
    const std::optional<std::u16string> dicText = affText ? Utf8ToUtf16(dic) : std::nullopt;
    if (!affText || !dicText)
        why = "not UTF-8";
    else if (dictionary->ReadAffixes(WithoutByteOrderMark(*affText), why) &&
             dictionary->ReadStems(WithoutByteOrderMark(*dicText), why)) {
        // The filter first: the check of the rules' order asks the dictionary, probes and all.
        dictionary->BuildFormFilter();
        if (dictionary->OrderIndependent(why))
            return dictionary;
    }
    if (reason != nullptr)
        *reason = why;
    return nullptr;
}

bool AffixDictionary::ReadAffixes(std::u16string_view aff, std::string& reason) {
    const std::vector<std::u16string_view> lines = LinesOf(aff);
    std::vector<bool> defined(256, false);
    int flagCount = 0;
    bool utf8 = false;
    std::vector<std::pair<Codes, Codes>> texts; // per group: append, strip
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::u16string_view line = lines[at];
        const std::vector<std::u16string_view> fields = FieldsOf(line);
        if (fields.empty() || fields[0].front() == u'#')
            continue;
        const auto lineError = [&](const std::string& what) {
            reason = "line " + std::to_string(at + 1) + " of the affix file: " + what;
            return false;
        };
        if (line.front() == u' ' || line.front() == u'\t')
            return lineError("indented");
        if (fields[0] == u"SET") {
            if (fields.size() < 2 || fields[1] != u"UTF-8")
                return lineError("not UTF-8");
            utf8 = true;
            continue;
        }
        if (OnlyShapesSuggestions(fields[0]))
            continue;
        if (fields[0] != u"SFX")
            return lineError(Utf16ToUtf8(fields[0]).value_or("a setting") + " is not supported");
        if (fields.size() != 4 || fields[1].size() != 1 || fields[1][0] < 0x21 ||
            fields[1][0] > 0x7E || (fields[2] != u"Y" && fields[2] != u"N"))
            return lineError("a bad suffix header");
        const auto flagByte = static_cast<std::uint8_t>(fields[1][0]);
        if (defined[flagByte])
            return lineError("a suffix flag defined twice");
        defined[flagByte] = true;
        if (++flagCount > 63)
            return lineError("more than 63 suffix flags");
        flagBits_[flagByte] = static_cast<std::uint8_t>(flagCount);
        const std::uint64_t flag = std::uint64_t{1} << (flagCount - 1);
        int count = 0;
        for (const char16_t unit : fields[3]) {
            if (unit < u'0' || unit > u'9' || count > 100000)
                return lineError("a bad rule count");
            count = count * 10 + (unit - u'0');
        }
        if (count == 0)
            return lineError("a bad rule count");
        for (int rule = 0; rule < count; ++rule) {
            if (++at >= lines.size())
                return lineError("rules missing");
            const std::vector<std::u16string_view> parts = FieldsOf(lines[at]);
            if (parts.size() != 5 || parts[0] != u"SFX" || parts[1] != fields[1])
                return lineError("a bad suffix rule");
            Codes strip;
            Codes append;
            for (int piece = 2; piece <= 3; ++piece) {
                Codes& into = piece == 2 ? strip : append;
                if (parts[piece] == u"0")
                    continue;
                for (const char16_t unit : parts[piece]) {
                    if (CodeOf(unit) == 0)
                        return lineError("a rule text of other than letters");
                    into.push_back(CodeOf(unit));
                }
            }
            // The condition, kept from the stem's last position back.
            std::vector<CodeSet> positions;
            const std::u16string_view condition = parts[4];
            for (std::size_t c = 0; c < condition.size();) {
                CodeSet set{};
                if (condition[c] == u'.') {
                    for (int code = 1; code < kCodeCount; ++code)
                        set[code / 64] |= std::uint64_t{1} << (code % 64);
                    ++c;
                } else if (condition[c] == u'[') {
                    const std::size_t close = condition.find(u']', c);
                    std::size_t first = c + 1;
                    const bool negated = first < condition.size() && condition[first] == u'^';
                    first += negated ? 1 : 0;
                    if (close == std::u16string_view::npos || close == first)
                        return lineError("a bad condition");
                    for (std::size_t k = first; k < close; ++k) {
                        const std::uint8_t code = CodeOf(condition[k]);
                        if (code == 0)
                            return lineError("a condition of other than letters");
                        set[code / 64] |= std::uint64_t{1} << (code % 64);
                    }
                    if (negated) {
                        for (int code = 1; code < kCodeCount; ++code)
                            set[code / 64] ^= std::uint64_t{1} << (code % 64);
                    }
                    c = close + 1;
                } else {
                    const std::uint8_t code = CodeOf(condition[c]);
                    if (code == 0)
                        return lineError("a condition of other than letters");
                    set[code / 64] |= std::uint64_t{1} << (code % 64);
                    ++c;
                }
                positions.push_back(set);
            }
            std::reverse(positions.begin(), positions.end());
            Rule added;
            added.flag = flag;
            added.firstCondition = static_cast<std::uint32_t>(conditions_.size());
            added.conditionCount = static_cast<std::uint32_t>(positions.size());
            conditions_.insert(conditions_.end(), positions.begin(), positions.end());

            const auto same = std::find_if(texts.begin(), texts.end(), [&](const auto& t) {
                return t.first == append && t.second == strip;
            });
            std::size_t group = static_cast<std::size_t>(same - texts.begin());
            if (same == texts.end()) {
                texts.emplace_back(append, strip);
                groups_.push_back({strip, 0, {}});
                groupAppends_.push_back(append);
            }
            groups_[group].flags |= flag;
            groups_[group].rules.push_back(added);
        }
    }
    if (!utf8) {
        reason = "the affix file is not UTF-8";
        return false;
    }
    appendNodes_.emplace_back();
    std::vector<std::vector<std::uint32_t>> groupsOfNode(1);
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        std::uint32_t node = 0;
        const Codes& append = groupAppends_[group];
        for (auto code = append.rbegin(); code != append.rend(); ++code) {
            auto& children = appendNodes_[node].children;
            const auto child = std::find_if(children.begin(), children.end(),
                                            [&](const auto& c) { return c.first == *code; });
            if (child != children.end()) {
                node = child->second;
                continue;
            }
            const auto added = static_cast<std::uint32_t>(appendNodes_.size());
            appendNodes_[node].children.emplace_back(*code, added);
            appendNodes_.emplace_back();
            groupsOfNode.emplace_back();
            node = added;
        }
        groupsOfNode[node].push_back(static_cast<std::uint32_t>(group));
    }
    for (const auto& [code, child] : appendNodes_[0].children)
        rootChildren_[code] = child;
    BuildProbes(groupsOfNode);
    return true;
}

void AffixDictionary::BuildProbes(const std::vector<std::vector<std::uint32_t>>& groupsOfNode) {
    for (std::size_t node = 0; node < appendNodes_.size(); ++node) {
        appendNodes_[node].firstProbe = static_cast<std::uint32_t>(probes_.size());
        for (const std::uint32_t g : groupsOfNode[node]) {
            const RuleGroup& group = groups_[g];
            const std::size_t strip = group.strip.size();
            GroupProbe probe;
            probe.group = g;
            for (const Code code : group.strip) {
                probe.stripHash = Extend(probe.stripHash, code);
                probe.stripScale *= kHashBase;
            }
            probe.firstRule = static_cast<std::uint32_t>(probeRules_.size());
            for (const Rule& rule : group.rules) {
                // The condition from the stem's last position back: first over the stripped
                // text, the same for every stem the group makes, then over the rest.
                const std::size_t onStrip = std::min<std::size_t>(rule.conditionCount, strip);
                bool holds = true;
                for (std::size_t k = 0; k < onStrip && holds; ++k) {
                    const Code code = group.strip[strip - 1 - k];
                    const CodeSet& set = conditions_[rule.firstCondition + k];
                    holds = (set[code / 64] & (std::uint64_t{1} << (code % 64))) != 0;
                }
                if (!holds)
                    continue;
                if (rule.conditionCount <= strip) {
                    probe.sureFlags |= rule.flag;
                    continue;
                }
                Rule rest = rule;
                rest.firstCondition += static_cast<std::uint32_t>(strip);
                rest.conditionCount -= static_cast<std::uint32_t>(strip);
                probeRules_.push_back(rest);
            }
            probe.ruleCount = static_cast<std::uint32_t>(probeRules_.size()) - probe.firstRule;
            // A group none of whose rules can fit is never tried.
            if (probe.sureFlags != 0 || probe.ruleCount != 0)
                probes_.push_back(probe);
        }
        appendNodes_[node].probeCount =
            static_cast<std::uint32_t>(probes_.size()) - appendNodes_[node].firstProbe;
    }
}

bool AffixDictionary::ReadStems(std::u16string_view dic, std::string& reason) {
    const std::vector<std::u16string_view> lines = LinesOf(dic);
    if (lines.empty() || lines[0].empty() ||
        !std::all_of(lines[0].begin(), lines[0].end(),
                     [](char16_t unit) { return unit >= u'0' && unit <= u'9'; })) {
        reason = "the word file does not start with its count";
        return false;
    }
    std::size_t capacity = 1024;
    while (capacity < lines.size() * 3)
        capacity *= 2;
    slots_.assign(capacity, 0);
    presence_.assign(kPresenceBits / 64, 0);
    entries_.reserve(lines.size() + lines.size() / 64);
    std::size_t longestStem = 0;
    Codes text;
    std::u16string hiddenForm;
    for (std::size_t at = 1; at < lines.size(); ++at) {
        const std::u16string_view line = lines[at];
        const std::size_t slash = line.find(u'/', 1);
        const std::u16string_view word = line.substr(0, slash);
        const std::u16string_view flagText =
            slash == std::u16string_view::npos ? std::u16string_view() : line.substr(slash + 1);
        text.clear();
        for (const char16_t unit : word)
            text.push_back(CodeOf(unit));
        if (word.empty() || std::find(text.begin(), text.end(), 0) != text.end() ||
            (slash != std::u16string_view::npos && flagText.empty())) {
            reason = "line " + std::to_string(at + 1) + " of the word file is not a plain word";
            return false;
        }
        std::uint64_t flags = 0;
        for (const char16_t unit : flagText) {
            if (unit < 0x21 || unit > 0x7E || unit == u'/' || unit == u'\\') {
                reason = "line " + std::to_string(at + 1) + " of the word file has a bad flag";
                return false;
            }
            if (const std::uint8_t bit = flagBits_[unit]; bit != 0)
                flags |= std::uint64_t{1} << (bit - 1);
        }
        AddStem(text, flags, false);
        longestStem = std::max(longestStem, text.size());
        // Hunspell adds a hidden capitalised form of a word in mixed case, and of one in capitals
        // that has flags, so that the word in capitals takes its suffixes.
        const Capitals capitals = CapitalsOf(word);
        if (capitals == Capitals::Mixed || capitals == Capitals::MixedInitial ||
            (capitals == Capitals::All && !flagText.empty())) {
            hiddenForm.clear();
            for (const char16_t unit : word)
                hiddenForm.push_back(LowerOf(unit));
            hiddenForm[0] = UpperOf(hiddenForm[0]);
            text.clear();
            for (const char16_t unit : hiddenForm)
                text.push_back(CodeOf(unit));
            AddStem(text, flags, true);
        }
    }
    std::size_t longestAppend = 0;
    std::size_t longestStrip = 0;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        longestAppend = std::max(longestAppend, groupAppends_[g].size());
        longestStrip = std::max(longestStrip, groups_[g].strip.size());
    }
    longestForm_ = longestStem + longestAppend;
    if (longestForm_ + longestStrip > kLongestStem) {
        reason = "a word too long";
        return false;
    }
    return true;
}

const AffixDictionary::Entry* AffixDictionary::Find(const Code* text, std::size_t length,
                                                    const Code* tail, std::size_t tailLength,
                                                    std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t value = slots_[slot];
        if (value == 0)
            return nullptr;
        if (static_cast<std::uint32_t>(value >> 32) != tag)
            continue;
        const Entry& entry = entries_[static_cast<std::uint32_t>(value) - 1];
        const Code* stored = stemText_.data() + entry.offset;
        if (entry.length == length + tailLength && std::equal(text, text + length, stored) &&
            std::equal(tail, tail + tailLength, stored + length))
            return &entry;
    }
}

const AffixDictionary::Entry* AffixDictionary::Find(CodeSpan text) const {
    const std::uint64_t hash = Spread(HashOf(text.data(), text.size()));
    return MayHold(hash) ? Find(text.data(), text.size(), nullptr, 0, hash) : nullptr;
}

// Most texts looked up are no word: a small table of bits, one for each hash of an entry, tells
// without a look into the large one.
bool AffixDictionary::MayHold(std::uint64_t hash) const {
    const std::size_t bit = PresenceBit(hash);
    return (presence_[bit / 64] & (std::uint64_t{1} << (bit % 64))) != 0;
}

void AffixDictionary::PrefetchSlot(std::uint64_t hash) const {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(slots_.data() + (hash & (slots_.size() - 1)));
#else
    static_cast<void>(hash);
#endif
}

void AffixDictionary::Place(std::size_t index) {
    const Entry& entry = entries_[index];
    const std::uint64_t hash = Spread(HashOf(stemText_.data() + entry.offset, entry.length));
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot] != 0)
        slot = (slot + 1) & mask;
    slots_[slot] = (hash & 0xFFFFFFFF00000000ULL) | (index + 1);
    const std::size_t bit = PresenceBit(hash);
    presence_[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

void AffixDictionary::AddStem(const Codes& text, std::uint64_t flags, bool hidden) {
    if (Entry* found = const_cast<Entry*>(Find(text)); found != nullptr) {
        // A word of the file replaces a hidden form; a hidden form never adds to a word.
        if (hidden)
            return;
        if ((found->flags & kHiddenBit) != 0)
            found->flags = flags;
        else
            found->flags |= flags;
        return;
    }
    if ((entries_.size() + 1) * 2 > slots_.size()) {
        // Grow, putting every entry in again.
        slots_.assign(slots_.size() * 2, 0);
        for (std::size_t index = 0; index < entries_.size(); ++index)
            Place(index);
    }
    Entry entry;
    entry.offset = static_cast<std::uint32_t>(stemText_.size());
    entry.length = static_cast<std::uint32_t>(text.size());
    entry.flags = flags | (hidden ? kHiddenBit : 0);
    stemText_.insert(stemText_.end(), text.begin(), text.end());
    entries_.push_back(entry);
    Place(entries_.size() - 1);
}

bool AffixDictionary::ConditionHolds(const Rule& rule, const Code* kept, std::size_t keptLength,
                                     const Codes& strip) const {
    if (keptLength + strip.size() < rule.conditionCount)
        return false;
    for (std::uint32_t k = 0; k < rule.conditionCount; ++k) {
        const Code code = k < strip.size() ? strip[strip.size() - 1 - k]
                                           : kept[keptLength - 1 - (k - strip.size())];
        const CodeSet& set = conditions_[rule.firstCondition + k];
        if ((set[code / 64] & (std::uint64_t{1} << (code % 64))) == 0)
            return false;
    }
    return true;
}

bool AffixDictionary::AcceptsByRule(CodeSpan word, const std::uint64_t* starts, bool hidden,
                                    bool realOnly) const {
    const std::size_t n = word.size();
    // The stems to look up, gathered first so that the large table is read for all at once
    // rather than one wait for memory after another.
    struct Candidate {
        std::uint64_t hash;
        std::uint64_t fitting; // the flags of the rules whose condition the stem meets
        std::uint32_t group;
        std::uint32_t kept;
    };
    Candidate candidates[kMaxCandidates];
    std::size_t count = 0;
    const auto lookUp = [&] {
        for (std::size_t c = 0; c < count; ++c)
            PrefetchSlot(candidates[c].hash);
        for (std::size_t c = 0; c < count; ++c) {
            const Candidate& candidate = candidates[c];
            const Codes& strip = groups_[candidate.group].strip;
            const Entry* entry =
                Find(word.data(), candidate.kept, strip.data(), strip.size(), candidate.hash);
            if (entry == nullptr || (entry->flags & candidate.fitting) == 0)
                continue;
            if ((entry->flags & kHiddenBit) == 0 || (hidden && !realOnly))
                return true;
        }
        count = 0;
        return false;
    };
    // The nodes of the appended texts the word ends in, longest last.
    std::uint32_t path[kLongestStem];
    std::size_t depth = 0;
    path[depth++] = 0;
    // The root has a child for most last letters: a table tells which.
    for (std::uint32_t node = n > 1 ? rootChildren_[word[n - 1]] : 0; node != 0;) {
        path[depth++] = node;
        if (depth == n)
            break;
        const auto& children = appendNodes_[node].children;
        const Code next = word[n - depth];
        const auto child = std::find_if(children.begin(), children.end(),
                                        [&](const auto& c) { return c.first == next; });
        if (child == children.end())
            break;
        node = child->second;
    }
    while (depth != 0) {
        --depth;
        const std::size_t kept = n - depth;
        const Code* keptEnd = word.data() + kept;
        const std::size_t lastWord = keptEnd[-1] / 64;
        const std::uint64_t lastBit = std::uint64_t{1} << (keptEnd[-1] % 64);
        const AppendNode& at = appendNodes_[path[depth]];
        for (const GroupProbe& probe : std::span(probes_.data() + at.firstProbe, at.probeCount)) {
            // The stem is looked up only if it may be an entry (the quicker questions first) and
            // meets the condition of one of the rules.
            if ((probe.before[lastWord] & lastBit) == 0)
                continue;
            const std::uint64_t hash = Spread(starts[kept] * probe.stripScale + probe.stripHash);
            if (!MayHold(hash))
                continue;
            std::uint64_t fitting = probe.sureFlags;
            for (const Rule& rule :
                 std::span(probeRules_.data() + probe.firstRule, probe.ruleCount)) {
                if ((fitting & rule.flag) != 0 || rule.conditionCount > kept)
                    continue;
                const CodeSet* sets = conditions_.data() + rule.firstCondition;
                if (rule.conditionCount == 1) { // the most frequent: one letter before the strip
                    if ((sets[0][lastWord] & lastBit) != 0)
                        fitting |= rule.flag;
                    continue;
                }
                const Code* code = keptEnd;
                std::uint32_t k = 0;
                for (; k < rule.conditionCount; ++k) {
                    --code;
                    if ((sets[k][*code / 64] & (std::uint64_t{1} << (*code % 64))) == 0)
                        break;
                }
                if (k == rule.conditionCount)
                    fitting |= rule.flag;
            }
            if (fitting == 0)
                continue;
            if (count == kMaxCandidates && lookUp())
                return true;
            candidates[count++] = {hash, fitting, probe.group, static_cast<std::uint32_t>(kept)};
        }
        if (count != 0 && lookUp())
            return true;
    }
    return false;
}

bool AffixDictionary::Accepts(CodeSpan word, const std::uint64_t* starts, bool hidden) const {
    const std::uint64_t hash = Spread(starts[word.size()]);
    if (const Entry* entry =
            MayHold(hash) ? Find(word.data(), word.size(), nullptr, 0, hash) : nullptr;
        entry != nullptr && (hidden || (entry->flags & kHiddenBit) == 0))
        return true;
    return AcceptsByRule(word, starts, hidden, false);
}

// Calls take(group) for each group with a rule that derives a form from the stem of the entry,
// until take returns true; whether one did.
template <typename Take>
bool AffixDictionary::ForEachDerivedForm(const Entry& entry, Take take) const {
    const Code* stem = stemText_.data() + entry.offset;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const RuleGroup& group = groups_[g];
        if ((entry.flags & group.flags) == 0 || entry.length <= group.strip.size() ||
            !std::equal(group.strip.begin(), group.strip.end(),
                        stem + entry.length - group.strip.size()))
            continue;
        const bool fits = std::any_of(group.rules.begin(), group.rules.end(), [&](const Rule& r) {
            return (entry.flags & r.flag) != 0 && ConditionHolds(r, stem, entry.length, {});
        });
        if (fits && take(g))
            return true;
    }
    return false;
}

// Hunspell takes the first suffix rule that fits and then refuses it for a word with a capital
// initial when its stem is a hidden form: where a form comes from a hidden stem and from a word of
// the file by other rules, its answer would hang on the order of the rules. Russian has no such
// form; a dictionary with one is left to Hunspell.
bool AffixDictionary::OrderIndependent(std::string& reason) const {
    Codes form;
    std::uint64_t starts[kLongestStem + 1];
    for (const Entry& entry : entries_) {
        if ((entry.flags & kHiddenBit) == 0)
            continue;
        const Code* stem = stemText_.data() + entry.offset;
        const bool clash = ForEachDerivedForm(entry, [&](std::size_t group) {
            form.assign(stem, stem + entry.length - groups_[group].strip.size());
            form.insert(form.end(), groupAppends_[group].begin(), groupAppends_[group].end());
            const Entry* direct = Find(form);
            if (direct != nullptr && (direct->flags & kHiddenBit) == 0)
                return false;
            starts[0] = 0;
            for (std::size_t i = 0; i < form.size(); ++i)
                starts[i + 1] = Extend(starts[i], form[i]);
            return AcceptsByRule(form, starts, false, true);
        });
        if (clash) {
            reason = "a form whose answer hangs on the order of the rules";
            return false;
        }
    }
    return true;
}

// The forms of every entry, hidden ones included, as the rules derive them (see
// ForEachDerivedForm). A stem tries only the groups of its flags whose strip text ends in its
// last letter, or that strip nothing.
void AffixDictionary::BuildFormFilter() {
    std::vector<std::vector<std::uint32_t>> groupsByFlagAndEnd(std::size_t{63} * kCodeCount);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const Codes& strip = groups_[g].strip;
        const Code end = strip.empty() ? 0 : strip.back();
        for (int bit = 0; bit < 63; ++bit) {
            if ((groups_[g].flags >> bit & 1) != 0)
                groupsByFlagAndEnd[static_cast<std::size_t>(bit) * kCodeCount + end].push_back(
                    static_cast<std::uint32_t>(g));
        }
    }
    // Counted first, then set: a list of every form's hash would take more memory than the filter.
    const auto forEachForm = [&](auto take) {
        std::uint64_t lowered[kLongestStem + 1];
        for (const Entry& entry : entries_) {
            const Code* stem = stemText_.data() + entry.offset;
            lowered[0] = 0;
            for (std::uint32_t i = 0; i < entry.length; ++i)
                lowered[i + 1] = Extend(lowered[i], kLowerCodes[stem[i]]);
            take(lowered[entry.length], kNoGroup, Code{0});
            for (std::uint64_t flags = entry.flags & ~kHiddenBit; flags != 0; flags &= flags - 1) {
                const std::uint64_t flag = flags & (~flags + 1);
                const std::size_t row =
                    static_cast<std::size_t>(std::countr_zero(flag)) * kCodeCount;
                for (const Code end : {Code{0}, stem[entry.length - 1]}) {
                    for (const std::uint32_t g : groupsByFlagAndEnd[row + end]) {
                        const RuleGroup& group = groups_[g];
                        const std::size_t strip = group.strip.size();
                        if (entry.length <= strip)
                            continue;
                        bool stripped = true;
                        for (std::size_t k = 0; k < strip && stripped; ++k)
                            stripped = group.strip[k] == stem[entry.length - strip + k];
                        const bool fits =
                            stripped &&
                            std::any_of(group.rules.begin(), group.rules.end(), [&](const Rule& r) {
                                return r.flag == flag && ConditionHolds(r, stem, entry.length, {});
                            });
                        if (!fits)
                            continue;
                        std::uint64_t hash = lowered[entry.length - strip];
                        for (const Code code : groupAppends_[g])
                            hash = Extend(hash, kLowerCodes[code]);
                        take(hash, g, stem[entry.length - strip - 1]);
                    }
                }
            }
        }
    };
    std::size_t forms = 0;
    forEachForm([&](std::uint64_t, std::uint32_t, Code) { ++forms; });
    const std::size_t words = forms * kFilterBitsPerForm / 64 + 1;
    formFilter_.assign(words, 0);
    std::vector<CodeSet> before(groups_.size(), CodeSet{});
    forEachForm([&](std::uint64_t hash, std::uint32_t group, Code last) {
        const std::uint64_t spread = Spread(hash);
        formFilter_[FilterWord(spread, words)] |= FilterBits(spread);
        if (group != kNoGroup)
            before[group][last / 64] |= std::uint64_t{1} << (last % 64);
    });
    for (GroupProbe& probe : probes_)
        probe.before = before[probe.group];
}

bool AffixDictionary::MayBeForm(std::uint64_t hash) const {
    const std::uint64_t spread = Spread(hash);
    const std::uint64_t bits = FilterBits(spread);
    return (formFilter_[FilterWord(spread, formFilter_.size())] & bits) == bits;
}

std::optional<bool> AffixDictionary::Check(std::u16string_view word) const {
    if (word.size() > longestForm_) {
        if (std::any_of(word.begin(), word.end(), [](char16_t unit) { return CodeOf(unit) == 0; }))
            return std::nullopt;
        return false;
    }
    if (word.empty())
        return false;
    // Most words asked about are Cyrillic and no form: the filter is asked first, from the codes
    // in small letters alone.
    std::uint64_t lowered = 0;
    for (const char16_t unit : word) {
        Code small = 0;
        if (const auto offset = static_cast<std::uint32_t>(unit) - 0x0400U; offset < 0x60U) {
            small = kCyrillicSmallCodes[offset];
        } else {
            const Code code = CodeOf(unit);
            if (code == 0)
                return std::nullopt;
            small = kLowerCodes[code];
        }
        lowered = Extend(lowered, small);
    }
    if (!MayBeForm(lowered))
        return false;
    return CheckCapitals(word);
}

// Apart from Check, which mostly ends at the filter and so stays a short call.
bool AffixDictionary::CheckCapitals(std::u16string_view word) const {
    // The codes, the hash of each start of the word (see Extend) and the count of capitals.
    Code buffer[kLongestStem];
    std::uint64_t starts[kLongestStem + 1];
    const CodeSpan codes(buffer, word.size());
    std::size_t upper = 0;
    starts[0] = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const Code code = CodeOf(word[i]);
        buffer[i] = code;
        upper += kLowerCodes[code] != code ? 1 : 0;
        starts[i + 1] = Extend(starts[i], code);
    }
    const auto lowerFrom = [&](std::size_t start) {
        for (std::size_t i = start; i < word.size(); ++i) {
            buffer[i] = kLowerCodes[buffer[i]];
            starts[i + 1] = Extend(starts[i], buffer[i]);
        }
    };
    switch (CapitalsOf(upper, kLowerCodes[buffer[0]] != buffer[0], word.size())) {
    case Capitals::None:
    case Capitals::Mixed:
    case Capitals::MixedInitial:
        return Accepts(codes, starts, true);
    case Capitals::All:
        // As written, then with a capital initial, then in small letters.
        if (Accepts(codes, starts, true))
            return true;
        lowerFrom(1);
        if (Accepts(codes, starts, true))
            return true;
        break;
    case Capitals::Initial:
        // A hidden form does not count for a word written with a capital initial.
        if (Accepts(codes, starts, false))
            return true;
        break;
    }
    lowerFrom(0);
    return Accepts(codes, starts, true);
}

std::size_t AffixDictionary::StemCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [](const Entry& e) { return (e.flags & kHiddenBit) == 0; }));
}

std::size_t AffixDictionary::MemoryBytes() const {
    std::size_t bytes = stemText_.capacity() + entries_.capacity() * sizeof(Entry) +
                        (slots_.capacity() + presence_.capacity() + formFilter_.capacity()) *
                            sizeof(std::uint64_t) +
                        conditions_.capacity() * sizeof(CodeSet) +
                        probes_.capacity() * sizeof(GroupProbe) +
                        probeRules_.capacity() * sizeof(Rule);
    for (const RuleGroup& group : groups_)
        bytes += sizeof(RuleGroup) + group.rules.capacity() * sizeof(Rule) + group.strip.capacity();
    for (const AppendNode& node : appendNodes_)
        bytes += sizeof(AppendNode) + node.children.capacity() * 8;
    return bytes;
}

std::vector<std::u16string> AffixDictionary::Forms(std::size_t step) const {
    std::vector<std::u16string> forms;
    std::u16string form;
    for (std::size_t index = 0; index < entries_.size(); index += std::max<std::size_t>(step, 1)) {
        const Entry& entry = entries_[index];
        const Code* stem = stemText_.data() + entry.offset;
        form.clear();
        for (std::uint32_t i = 0; i < entry.length; ++i)
            form.push_back(UnitOf(stem[i]));
        if ((entry.flags & kHiddenBit) == 0)
            forms.push_back(form);
        ForEachDerivedForm(entry, [&](std::size_t group) {
            std::u16string derived = form.substr(0, entry.length - groups_[group].strip.size());
            for (const Code code : groupAppends_[group])
                derived.push_back(UnitOf(code));
            forms.push_back(std::move(derived));
            return false;
        });
    }
    return forms;
}

} // namespace miravesk
