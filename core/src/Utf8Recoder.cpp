#include "miravesk/Utf8Recoder.h"

#include "Utf8ContextRecoder.h"
#include "Utf8LetterRuns.h"
#include "miravesk/Utf.h"
#include "miravesk/Words.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace miravesk {

// Room for five code points of four bytes each, the length in the last byte.
struct Utf8Recoder::Entry {
    static constexpr std::size_t kBytes = 31;
    static constexpr std::size_t kNarrowStore = 16;
    std::array<unsigned char, kBytes> bytes{};
    std::uint8_t length = 0;
};

namespace {

using Entry = Utf8Recoder::Entry;

// U+0400..U+047F are the two-byte forms with lead byte 0xD0 or 0xD1: the Russian letters and
// their neighbours in the Cyrillic block.
constexpr std::size_t kEntryCount = 128;
constexpr char32_t kFirstEntryCodePoint = 0x400;

constexpr std::uint64_t kHighBits = 0x8080808080808080;

// Puts the UTF-8 form of `units` in the entry; false for half of a surrogate pair.
bool FillEntry(std::u16string_view units, Entry& entry) {
    unsigned char* const start = entry.bytes.data();
    unsigned char* end = start;
    for (std::size_t at = 0; at < units.size();) {
        const Utf16Character character = Utf16CharacterAt(units, at);
        if (character.lone)
            return false;
        end = WriteUtf8(end, character.codePoint);
        at += character.units;
    }
    entry.length = static_cast<std::uint8_t>(end - start);
    return true;
}

std::shared_ptr<const Entry[]> MakeEntries(const RuleTable& table) {
    auto entries = std::make_shared<Entry[]>(kEntryCount);
    for (std::size_t index = 0; index < kEntryCount; ++index) {
        const auto point = static_cast<char16_t>(kFirstEntryCodePoint + index);
        const std::optional<SlotIndex> slot = SlotOfUnicode(point);
        const std::u16string_view text = slot ? table.texts[static_cast<std::size_t>(*slot)].view()
                                              : std::u16string_view(&point, 1);
        if (!FillEntry(text, entries[index]))
            return nullptr;
    }
    return entries;
}

std::size_t LongestEntry(const Entry* entries) {
    std::size_t longest = 0;
    for (std::size_t index = 0; index < kEntryCount; ++index)
        longest = std::max<std::size_t>(longest, entries[index].length);
    return longest;
}

// How a UTF-8 sequence that starts at `in` stands.
enum class Sequence { Whole, Cut, Invalid };

struct SequenceCheck {
    Sequence state;
    std::size_t length;
};

SequenceCheck CheckSequence(const unsigned char* in, const unsigned char* end) {
    const Utf8Character character = ReadUtf8Character(in, end);
    switch (character.kind) {
    case Utf8Character::Kind::Valid:
        return {Sequence::Whole, character.length};
    case Utf8Character::Kind::Cut:
        return {Sequence::Cut, *in >= 0xF0 ? 4u : *in >= 0xE0 ? 3u : 2u};
    case Utf8Character::Kind::Invalid:
        break;
    }
    return {Sequence::Invalid, 0};
}

// The code point of a whole sequence.
char32_t DecodeWhole(const unsigned char* in, std::size_t length) {
    return ReadUtf8Character(in, in + length).codePoint;
}

struct Progress {
    const unsigned char* in;
    char* out;
    bool invalid;
};

// The hot loop: a Russian letter's two bytes by one table entry (stored whole, `Store` bytes,
// and advanced by its length), ASCII eight bytes at a time where it comes in runs, anything
// else copied after checking.
template <std::size_t Store>
Progress RecodeRun(const Entry* entries, const unsigned char* in, const unsigned char* end,
                   char* out) {
    while (end - in >= 2) {
        const unsigned lead = in[0];
        const unsigned next = in[1];
        if ((lead & 0xFE) == 0xD0 && (next & 0xC0) == 0x80) {
            const Entry& entry = entries[((lead & 1u) << 6) | (next & 0x3Fu)];
            std::memcpy(out, entry.bytes.data(), Store);
            out += entry.length;
            in += 2;
            continue;
        }
        if (lead < 0x80) {
            if (next >= 0x80 || end - in < 8) {
                *out++ = static_cast<char>(lead);
                ++in;
                continue;
            }
            std::uint64_t word;
            std::memcpy(&word, in, sizeof word);
            std::memcpy(out, &word, sizeof word);
            const std::uint64_t high = word & kHighBits;
            const auto ascii =
                high == 0 ? sizeof word : static_cast<std::size_t>(std::countr_zero(high) >> 3);
            in += ascii;
            out += ascii;
            continue;
        }
        const SequenceCheck check = CheckSequence(in, end);
        if (check.state != Sequence::Whole)
            return {in, out, check.state == Sequence::Invalid};
        std::memcpy(out, in, check.length);
        in += check.length;
        out += check.length;
    }
    if (in != end) {
        const SequenceCheck check = CheckSequence(in, end);
        if (check.state != Sequence::Whole)
            return {in, out, check.state == Sequence::Invalid};
        *out++ = static_cast<char>(*in++);
    }
    return {in, out, false};
}

Progress RecodeWithEntries(const Entry* entries, std::size_t store, const unsigned char* in,
                           const unsigned char* end, char* out) {
    if (store <= 8)
        return RecodeRun<8>(entries, in, end, out);
    if (store <= Entry::kNarrowStore)
        return RecodeRun<Entry::kNarrowStore>(entries, in, end, out);
    return RecodeRun<Entry::kBytes>(entries, in, end, out);
}

constexpr std::uint64_t kLowBits = 0x0101010101010101;

std::uint64_t Load64(const unsigned char* in) {
    std::uint64_t word;
    std::memcpy(&word, in, sizeof word);
    return word;
}

// 0x80 in each byte of `word` that is 0xD0 or 0xD1, the lead bytes of U+0400..U+047F.
std::uint64_t CyrillicLeads(std::uint64_t word) {
    const std::uint64_t cleared = (word ^ (0xD0 * kLowBits)) & (0xFE * kLowBits);
    return ~(((cleared & (0x7F * kLowBits)) + 0x7F * kLowBits) | cleared) & kHighBits;
}

// The letters of a word in capitals when capitals in capital words are on.
struct CapitalWordCache {
    const unsigned char* wordEnd = nullptr; // the word last judged ends here
    bool capitals = false;
};

CharKind KindAt(const unsigned char* at, const unsigned char* end, std::size_t& length) {
    const Utf8Character character = ReadUtf8Character(at, end);
    if (character.kind != Utf8Character::Kind::Valid) {
        length = 0; // a word ends before bytes that are not a whole character
        return CharKind::Other;
    }
    length = character.length;
    return KindOf(character.codePoint);
}

// Whether the word around the letter at `at` is written in capitals, as ScanWord judges it: at
// least two letters, none of them lower case. The text before `at` is whole UTF-8.
bool InCapitalWord(const unsigned char* begin, const unsigned char* end, const unsigned char* at,
                   CapitalWordCache& cache) {
    if (at < cache.wordEnd)
        return cache.capitals;
    const unsigned char* start = at;
    while (start != begin) {
        const unsigned char* before = start - 1;
        while (before != begin && (*before & 0xC0) == 0x80)
            --before;
        std::size_t length = 0;
        if (KindAt(before, start, length) == CharKind::Other)
            break;
        start = before;
    }
    int letters = 0;
    bool lower = false;
    const unsigned char* wordEnd = start;
    while (wordEnd != end) {
        std::size_t length = 0;
        const CharKind kind = KindAt(wordEnd, end, length);
        if (kind == CharKind::Other)
            break;
        lower = lower || kind == CharKind::LowerLetter;
        letters += kind == CharKind::UpperLetter || kind == CharKind::UncasedLetter ||
                   kind == CharKind::LowerLetter;
        wordEnd += length;
    }
    cache = {wordEnd, letters >= 2 && !lower};
    return cache.capitals;
}

// Upper-case Russian letters (U+0401, U+0410..U+042F) are the only ones whose text depends on
// their word; U+0400..U+042F and U+0460..U+047F (where cases alternate) are looked at closely.
// As a key (see FastTables): below 0xB0 after the lead byte D0, from 0xE0 after D1.
constexpr bool MayBeUpperCase(unsigned key) {
    return key < 0xB0 || key >= 0xE0;
}

// The key of a letter's second byte: 0x80, the lead byte's low bit and the byte's low six bits.
constexpr unsigned LetterKey(unsigned lead, unsigned next) {
    return 0x80 | ((lead & 1u) << 6) | (next & 0x3Fu);
}

// A letter's replacement of up to seven bytes with its length in the eighth, stored as one word.
struct NarrowEntries {
    static constexpr std::size_t kLongest = 7;
    using Entry = std::uint64_t;
    const Entry* entries;
    const std::uint64_t* lengths; // the entries' lengths by themselves: one addition from memory

    static Entry Make(const unsigned char* bytes, std::size_t length) {
        Entry entry = std::uint64_t{length} << 56;
        std::memcpy(&entry, bytes, length); // the low bytes: little-endian
        return entry;
    }
    static std::size_t LengthOf(const Entry& entry) { return entry >> 56; }
    char* Write(char* out, unsigned key) const {
        std::memcpy(out, &entries[key], sizeof(Entry));
        return out + lengths[key];
    }
};

// Up to fifteen bytes, the length in the sixteenth.
struct WideEntries {
    static constexpr std::size_t kLongest = 15;
    struct Entry {
        std::array<unsigned char, 16> bytes{};
    };
    const Entry* entries;
    const std::uint64_t* lengths;

    static Entry Make(const unsigned char* bytes, std::size_t length) {
        Entry entry;
        std::copy_n(bytes, length, entry.bytes.begin());
        entry.bytes[15] = static_cast<unsigned char>(length);
        return entry;
    }
    static std::size_t LengthOf(const Entry& entry) { return entry.bytes[15]; }
    char* Write(char* out, unsigned key) const {
        std::memcpy(out, entries[key].bytes.data(), sizeof(Entry));
        return out + lengths[key];
    }
};

} // namespace

// The tables of the eight-bytes-a-round loop, by key: 0 writes nothing (it stands for a letter's
// lead byte), 1..0x7F is the ASCII byte itself, 0x80..0xFF a letter (see LetterKey).
struct Utf8Recoder::FastTables {
    bool narrow = true;
    bool capitalWords = false;
    std::array<NarrowEntries::Entry, 256> narrowPlain{};
    std::array<NarrowEntries::Entry, 256> narrowCapitals{};
    std::array<WideEntries::Entry, 256> widePlain{};
    std::array<WideEntries::Entry, 256> wideCapitals{};
    std::array<std::uint64_t, 256> plainLengths{};
    std::array<std::uint64_t, 256> capitalLengths{};
    // The 64-bytes-a-round loop, where the processor has one and every replacement fits.
    detail::LetterRunRecoder letterRuns = nullptr;
    detail::LetterPlanes planes;
};

namespace {

template <typename Entries>
void FillFastTable(const Entry* letters, std::array<typename Entries::Entry, 256>& table,
                   std::array<std::uint64_t, 256>& lengths) {
    for (unsigned byte = 1; byte < 0x80; ++byte) {
        const auto ascii = static_cast<unsigned char>(byte);
        table[byte] = Entries::Make(&ascii, 1);
    }
    for (std::size_t index = 0; index < kEntryCount; ++index)
        table[0x80 | index] = Entries::Make(letters[index].bytes.data(), letters[index].length);
    for (std::size_t key = 0; key < table.size(); ++key)
        lengths[key] = Entries::LengthOf(table[key]);
}

void FillPlanes(const Entry* letters, detail::LetterPlanes& planes) {
    for (std::size_t index = 0; index < kEntryCount; ++index) {
        const Entry& letter = letters[index];
        for (std::size_t at = 0; at < letter.length; ++at)
            planes.bytes[at][index] = letter.bytes[at];
        planes.lengths[index] = letter.length;
    }
}

// One character the careful way: a letter from its entry (the capitals' entry inside a word in
// capitals), anything else copied after checking. False before bytes that are not a whole
// character.
template <typename Entries>
bool RecodeOneCharacter(const Entries& plain, const Entries* capitals, const unsigned char* begin,
                        const unsigned char* end, const unsigned char*& in, char*& out,
                        CapitalWordCache& cache) {
    const unsigned lead = *in;
    if (lead < 0x80) {
        *out++ = static_cast<char>(lead);
        ++in;
        return true;
    }
    const SequenceCheck check = CheckSequence(in, end);
    if (check.state != Sequence::Whole)
        return false;
    if ((lead & 0xFE) == 0xD0) {
        const unsigned key = LetterKey(lead, in[1]);
        const bool inCapitals =
            capitals != nullptr && MayBeUpperCase(key) && InCapitalWord(begin, end, in, cache);
        out = (inCapitals ? *capitals : plain).Write(out, key);
        in += 2;
        return true;
    }
    std::memcpy(out, in, check.length);
    out += check.length;
    in += check.length;
    return true;
}

// Eight bytes a round without a branch on the text. Each byte gets a key: a letter's lead byte
// 0, its second byte the letter's key (the lead's low bit taken from the byte before it, which
// may end the round before), any other byte itself. Each key's entry is stored whole and the
// output advances by its length. A round holding anything but ASCII (NUL aside) and Cyrillic
// letters of two bytes, or an upper-case letter while capitals in capital words are on, goes
// character by character.
//
// Where the processor has a loop for rounds of 64 bytes (`runs`), that loop goes first; a round
// it does not take goes through rounds of eight bytes for a while before it tries again.
template <typename Entries>
Progress RecodeFast(const Entries& plain, const Entries* capitals,
                    const Utf8Recoder::FastTables& runs, const unsigned char* const begin,
                    const unsigned char* const end, char* out) {
    constexpr std::ptrdiff_t kNarrowStretch = 64; // bytes between two tries of the wide loop
    const unsigned char* in = begin;
    CapitalWordCache cache;
    for (;;) {
        const unsigned char* narrowEnd = end;
        if (runs.letterRuns != nullptr) {
            in = runs.letterRuns(runs.planes, capitals != nullptr, in, end, out);
            if (end - in > kNarrowStretch)
                narrowEnd = in + kNarrowStretch;
        }
        std::uint64_t cut = 0;      // 0x80 when in[0] is the second byte of a letter
        std::uint64_t lastByte = 0; // the byte before in[0] when it is
        while (narrowEnd - in >= 8) {
            const std::uint64_t word = Load64(in);
            const std::uint64_t high = word & kHighBits;
            if (high == 0) {
                std::memcpy(out, &word, sizeof word);
                in += 8;
                out += 8;
                continue;
            }
            const std::uint64_t leads = CyrillicLeads(word);
            const std::uint64_t seconds = (leads << 8) | cut;
            const std::uint64_t zeroBytes = (word - kLowBits) & ~word & kHighBits;
            if ((high != (leads | seconds)) | ((word << 1 & seconds) != 0) | (zeroBytes != 0))
                break;
            const std::uint64_t before = (word << 8) | lastByte;
            const std::uint64_t leadMask = (leads >> 7) * 0xFF;
            const std::uint64_t keys =
                (word & ~leadMask) | (((before & kLowBits) << 6) & (seconds >> 1));
            const Entries* entries = &plain;
            if (capitals != nullptr) {
                // Keys below 0xB0 or from 0xE0 may be upper case, 0xB0..0xDF are lower case. An
                // upper-case letter right before a lower-case one is in no word of capitals.
                const std::uint64_t low = keys & (0x7F * kLowBits);
                const std::uint64_t fromB0 = (low + 0x50 * kLowBits) & kHighBits;
                const std::uint64_t fromE0 = (low + 0x20 * kLowBits) & kHighBits;
                const std::uint64_t upper = (~fromB0 | fromE0) & seconds;
                const std::uint64_t lower = fromB0 & ~fromE0 & seconds;
                if ((upper & ~(lower >> 16)) != 0)
                    break;
            }
            for (unsigned shift = 0; shift < 64; shift += 8)
                out = entries->Write(out, static_cast<unsigned>(keys >> shift) & 0xFF);
            in += 8;
            cut = (leads >> 56) & 0x80;
            lastByte = word >> 56;
        }
        if (cut != 0)
            --in; // the letter's lead byte wrote nothing
        const unsigned char* const stop = end - in > 8 ? in + 8 : end;
        while (in < stop) {
            if (!RecodeOneCharacter(plain, capitals, begin, end, in, out, cache)) {
                const SequenceCheck check = CheckSequence(in, end);
                return {in, out, check.state == Sequence::Invalid};
            }
        }
        if (in == end)
            return {in, out, false};
    }
}

} // namespace

std::optional<Utf8Recoder> Utf8Recoder::Make(const RuleTable& table, const RecodeOptions& options) {
    Utf8Recoder recoder;
    recoder.plain_ = MakeEntries(table);
    if (!recoder.plain_)
        return std::nullopt;
    std::size_t longest = LongestEntry(recoder.plain_.get());
    if (options.capitalWords) {
        recoder.capitals_ = MakeEntries(CapitalWordRules(table));
        if (!recoder.capitals_)
            return std::nullopt;
        longest = std::max(longest, LongestEntry(recoder.capitals_.get()));
    }
    recoder.storeBytes_ = longest;
    if (longest <= WideEntries::kLongest) {
        auto fast = std::make_shared<FastTables>();
        fast->narrow = longest <= NarrowEntries::kLongest;
        fast->capitalWords = options.capitalWords;
        if (LongestEntry(recoder.plain_.get()) <= detail::LetterPlanes::kLongest) {
            fast->letterRuns = detail::ChooseLetterRunRecoder();
            FillPlanes(recoder.plain_.get(), fast->planes);
        }
        if (fast->narrow) {
            FillFastTable<NarrowEntries>(recoder.plain_.get(), fast->narrowPlain,
                                         fast->plainLengths);
            if (recoder.capitals_)
                FillFastTable<NarrowEntries>(recoder.capitals_.get(), fast->narrowCapitals,
                                             fast->capitalLengths);
        } else {
            FillFastTable<WideEntries>(recoder.plain_.get(), fast->widePlain, fast->plainLengths);
            if (recoder.capitals_)
                FillFastTable<WideEntries>(recoder.capitals_.get(), fast->wideCapitals,
                                           fast->capitalLengths);
        }
        recoder.fast_ = std::move(fast);
    }
    // Each entry stands for two input bytes.
    recoder.bytesPerInputByte_ = std::max<std::size_t>(1, (longest + 1) / 2);
    return recoder;
}

std::optional<Utf8Recoder> Utf8Recoder::Make(const RuleTable& table, const ContextRules& context,
                                             const RecodeOptions& options) {
    if (context.empty())
        return Make(table, options);
    std::shared_ptr<const detail::Utf8ContextRecoder> rules =
        detail::Utf8ContextRecoder::Make(table, context, options);
    if (!rules)
        return std::nullopt;
    Utf8Recoder recoder;
    // Each letter's text, copied as a block, stands for two input bytes.
    recoder.bytesPerInputByte_ = std::max<std::size_t>(1, (rules->LongestText() + 1) / 2);
    recoder.context_ = std::move(rules);
    return recoder;
}

std::size_t Utf8Recoder::BufferSizeFor(std::size_t length) const {
    return length * bytesPerInputByte_ + Entry::kBytes + 2 * sizeof(std::uint64_t);
}

Utf8Recoder::Result Utf8Recoder::RecodeInto(std::string_view text, char* out) const {
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    if (context_) {
        const detail::Utf8ContextRecoder::Progress done = context_->Recode(begin, end, out);
        return {done.out, static_cast<std::size_t>(done.in - begin), done.invalid};
    }
    if (fast_) {
        const auto recode = [&](const auto& plain, const auto& capitals) {
            const Progress done = RecodeFast(plain, fast_->capitalWords ? &capitals : nullptr,
                                             *fast_, begin, end, out);
            return Result{done.out, static_cast<std::size_t>(done.in - begin), done.invalid};
        };
        if (fast_->narrow)
            return recode(
                NarrowEntries{fast_->narrowPlain.data(), fast_->plainLengths.data()},
                NarrowEntries{fast_->narrowCapitals.data(), fast_->capitalLengths.data()});
        return recode(WideEntries{fast_->widePlain.data(), fast_->plainLengths.data()},
                      WideEntries{fast_->wideCapitals.data(), fast_->capitalLengths.data()});
    }
    if (!capitals_) {
        const Progress done = RecodeWithEntries(plain_.get(), storeBytes_, begin, end, out);
        return {done.out, static_cast<std::size_t>(done.in - begin), done.invalid};
    }
    // Word by word: the letters of a word in capitals from the capitals' entries. Characters
    // between words are never letters and are copied as they are.
    const unsigned char* in = begin;
    while (in != end) {
        SequenceCheck check = CheckSequence(in, end);
        if (check.state != Sequence::Whole)
            return {out, static_cast<std::size_t>(in - begin), check.state == Sequence::Invalid};
        if (KindOf(DecodeWhole(in, check.length)) == CharKind::Other) {
            std::memcpy(out, in, check.length);
            in += check.length;
            out += check.length;
            continue;
        }
        const unsigned char* wordEnd = in;
        int letters = 0;
        bool lower = false;
        while (check.state == Sequence::Whole) {
            const CharKind kind = KindOf(DecodeWhole(wordEnd, check.length));
            if (kind == CharKind::Other)
                break;
            lower = lower || kind == CharKind::LowerLetter;
            letters += kind == CharKind::UpperLetter || kind == CharKind::UncasedLetter ||
                       kind == CharKind::LowerLetter;
            wordEnd += check.length;
            if (wordEnd == end)
                break;
            check = CheckSequence(wordEnd, end);
        }
        const Entry* entries = letters >= 2 && !lower ? capitals_.get() : plain_.get();
        const Progress done = RecodeWithEntries(entries, storeBytes_, in, wordEnd, out);
        out = done.out;
        in = wordEnd;
        if (check.state != Sequence::Whole)
            return {out, static_cast<std::size_t>(in - begin), check.state == Sequence::Invalid};
    }
    return {out, text.size(), false};
}

std::size_t LastWordBreakUtf8(std::string_view text) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = begin + text.size();
    bool last = true;
    while (end != begin) {
        const unsigned char* start = end - 1;
        while (start != begin && end - start < 4 && (*start & 0xC0) == 0x80)
            --start;
        const SequenceCheck check = CheckSequence(start, end);
        if (check.state == Sequence::Whole && static_cast<std::size_t>(end - start) != check.length)
            return static_cast<std::size_t>(end - begin); // stray bytes: no character to join
        if (check.state == Sequence::Cut && last) {
            end = start; // its other bytes may open the next part
            last = false;
            continue;
        }
        if (check.state != Sequence::Whole)
            return static_cast<std::size_t>(end - begin);
        const char32_t codePoint = DecodeWhole(start, check.length);
        if (KindOf(codePoint) == CharKind::Other && codePoint != U'_')
            return static_cast<std::size_t>(end - begin);
        end = start;
        last = false;
    }
    return 0;
}

} // namespace miravesk
