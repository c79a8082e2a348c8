#include "Utf8LetterRuns.h"

#include <bit>
#include <cstddef>

// Only the compilers that can build single functions for a newer processor than the rest of the
// program get the wide loop; elsewhere the recoder keeps its portable one.
#if (defined(__x86_64__) || defined(_M_X64)) && (defined(__GNUC__) || defined(__clang__))
#define MIRAVESK_WIDE_LETTER_RUNS 1
#include <immintrin.h>
#endif

namespace miravesk::detail {

#ifdef MIRAVESK_WIDE_LETTER_RUNS
namespace {

#define MIRAVESK_WIDE_TARGET                                                                       \
    __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt")))

constexpr std::size_t kRound = 64;

using Indices = std::array<std::uint8_t, kRound>;

// For output quarter `quarter` (input positions 16 * quarter onwards, four bytes each): the
// position of each output byte, with 64 added where its byte comes from the second plane of a
// pair (`second` is the slot, 1 or 3, taken from that plane).
constexpr Indices QuarterIndices(std::size_t quarter, std::size_t second) {
    Indices indices{};
    for (std::size_t at = 0; at < kRound; ++at) {
        const std::size_t position = 16 * quarter + at / 4;
        indices[at] = static_cast<std::uint8_t>(position + (at % 4 == second ? 64 : 0));
    }
    return indices;
}

constexpr Indices BeforeIndices() {
    Indices indices{};
    for (std::size_t at = 1; at < kRound; ++at)
        indices[at] = static_cast<std::uint8_t>(at - 1);
    return indices;
}

constexpr Indices SlotIndices() {
    Indices indices{};
    for (std::size_t at = 0; at < kRound; ++at)
        indices[at] = static_cast<std::uint8_t>(at % 4);
    return indices;
}

constexpr Indices kBefore = BeforeIndices();
constexpr Indices kSlots = SlotIndices();
constexpr std::array<Indices, 4> kFirstPair = {QuarterIndices(0, 1), QuarterIndices(1, 1),
                                               QuarterIndices(2, 1), QuarterIndices(3, 1)};
constexpr std::array<Indices, 4> kSecondPair = {QuarterIndices(0, 3), QuarterIndices(1, 3),
                                                QuarterIndices(2, 3), QuarterIndices(3, 3)};
constexpr __mmask64 kSecondPairSlots = 0xCCCCCCCCCCCCCCCC; // slots 2 and 3 of every position

MIRAVESK_WIDE_TARGET __m512i Load(const std::uint8_t* bytes) {
    return _mm512_loadu_si512(bytes);
}

MIRAVESK_WIDE_TARGET __m512i Bytes(char byte) {
    return _mm512_set1_epi8(byte);
}

// `bytes` in the order `indices` gives (the masked form: the plain one leaves GCC warning of
// its undefined pass-through value).
MIRAVESK_WIDE_TARGET __m512i Permute(__m512i indices, __m512i bytes) {
    return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, indices, bytes);
}

// Each input position's replacement is spread to four output bytes (a letter's lead byte:
// nothing; its second byte: the letter's replacement; any other byte: itself), the bytes past
// each length are dropped by compression, and each quarter of the round is stored whole.
MIRAVESK_WIDE_TARGET const unsigned char*
RecodeLetterRunsWide(const LetterPlanes& planes, bool capitalWords, const unsigned char* in,
                     const unsigned char* end, char*& outAt) {
    char* out = outAt;
    __m512i low[LetterPlanes::kLongest];
    __m512i high[LetterPlanes::kLongest];
    for (std::size_t plane = 0; plane < LetterPlanes::kLongest; ++plane) {
        low[plane] = Load(planes.bytes[plane].data());
        high[plane] = Load(planes.bytes[plane].data() + 64);
    }
    const __m512i lengthsLow = Load(planes.lengths.data());
    const __m512i lengthsHigh = Load(planes.lengths.data() + 64);
    const __m512i before = Load(kBefore.data());
    const __m512i slots = Load(kSlots.data());

    while (end - in >= static_cast<std::ptrdiff_t>(2 * kRound)) {
        const __m512i bytes = _mm512_loadu_si512(in);
        const __mmask64 nonAscii = _mm512_movepi8_mask(bytes);
        if (nonAscii == 0) {
            _mm512_storeu_si512(out, bytes);
            in += kRound;
            out += kRound;
            continue;
        }
        const __mmask64 leads =
            _mm512_cmpeq_epi8_mask(_mm512_and_si512(bytes, Bytes(char(0xFE))), Bytes(char(0xD0)));
        // Other characters of two bytes (lead bytes C2..DF) and of three (E1..EC, EE, EF, which
        // start no overlong form and no surrogate) are copied as they stand.
        const __mmask64 twoByteLeads =
            _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, Bytes(char(0xC2))), Bytes(0x1E));
        const __mmask64 threeByteLeads =
            _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, Bytes(char(0xE1))), Bytes(0x0F)) &
            ~_mm512_cmpeq_epi8_mask(bytes, Bytes(char(0xED)));
        const __mmask64 continuations =
            _mm512_cmpeq_epi8_mask(_mm512_and_si512(bytes, Bytes(char(0xC0))), Bytes(char(0x80)));
        // Every byte from 0x80 is such a lead byte or one of the continuation bytes after it.
        if (((twoByteLeads << 1) | (threeByteLeads << 1) | (threeByteLeads << 2)) !=
                continuations ||
            (twoByteLeads | threeByteLeads | continuations) != nonAscii)
            break;
        // A character cut by the end of the round waits for the next.
        const __mmask64 cut = (twoByteLeads | threeByteLeads) >> 63 != 0 ? __mmask64{1} << 63
                              : (threeByteLeads >> 62 & 1) != 0          ? __mmask64{3} << 62
                                                                         : 0;
        const __mmask64 seconds = continuations & (leads << 1); // the letters' second bytes
        const __m512i leadBits = _mm512_slli_epi16(Permute(before, bytes), 6);
        const __m512i letters = _mm512_or_si512(_mm512_and_si512(leadBits, Bytes(0x40)),
                                                _mm512_and_si512(bytes, Bytes(0x3F)));
        if (capitalWords) {
            // Letters 0x30..0x5F (U+0430..U+045F) are lower case; any other may be upper case,
            // and in a word of capitals unless a lower-case letter follows it.
            const __mmask64 lower = _mm512_mask_cmplt_epu8_mask(
                seconds, _mm512_sub_epi8(letters, Bytes(0x30)), Bytes(0x30));
            if (((seconds & ~lower) & ~(lower >> 2)) != 0)
                break;
        }
        __m512i spread[LetterPlanes::kLongest];
        for (std::size_t plane = 0; plane < LetterPlanes::kLongest; ++plane)
            spread[plane] = _mm512_permutex2var_epi8(low[plane], letters, high[plane]);
        spread[0] = _mm512_mask_blend_epi8(seconds, bytes, spread[0]);
        const __m512i lengths =
            _mm512_mask_blend_epi8(seconds, _mm512_maskz_set1_epi8(~(leads | cut), 1),
                                   _mm512_permutex2var_epi8(lengthsLow, letters, lengthsHigh));
        for (std::size_t quarter = 0; quarter < 4; ++quarter) {
            const __m512i first =
                _mm512_permutex2var_epi8(spread[0], Load(kFirstPair[quarter].data()), spread[1]);
            const __m512i second =
                _mm512_permutex2var_epi8(spread[2], Load(kSecondPair[quarter].data()), spread[3]);
            const __m512i written = _mm512_mask_blend_epi8(kSecondPairSlots, first, second);
            // The position of each output byte is its first-pair index less any 64 added.
            const __m512i positions =
                _mm512_and_si512(Load(kFirstPair[quarter].data()), Bytes(0x3F));
            const __mmask64 kept = _mm512_cmplt_epu8_mask(slots, Permute(positions, lengths));
            _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(kept, written));
            out += std::popcount(kept);
        }
        in += kRound - static_cast<std::size_t>(std::popcount(cut));
    }
    outAt = out;
    return in;
}

} // namespace

LetterRunRecoder ChooseLetterRunRecoder() {
    // The one place that asks the processor what it can do.
    static const LetterRunRecoder chosen = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                       __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2")
                   ? &RecodeLetterRunsWide
                   : nullptr;
    }();
    return chosen;
}

#else

LetterRunRecoder ChooseLetterRunRecoder() {
    return nullptr;
}

#endif

} // namespace miravesk::detail
