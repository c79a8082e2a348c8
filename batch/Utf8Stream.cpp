#include "Utf8Stream.h"

#include "miravesk/Utf.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace miravesk::batch {
namespace {

// The bytes of U+FFFD, which stands for input bytes that are not valid.
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// One pass, counting in bytes over stretches short enough for them.
template <typename Char> std::int64_t CountLineBreaks(std::basic_string_view<Char> text) {
    std::int64_t breaks = 0;
    constexpr std::size_t kStretch = 255;
    const std::size_t pairEnd = text.size() - 1; // a pair starts before the last unit
    for (std::size_t start = 0; start < text.size(); start += kStretch) {
        const std::size_t end = std::min(text.size(), start + kStretch);
        std::uint8_t feeds = 0;
        std::uint8_t returns = 0;
        std::uint8_t pairs = 0;
        for (std::size_t at = start; at < end; ++at) {
            const Char unit = text[at];
            feeds = static_cast<std::uint8_t>(feeds + (unit == Char('\n')));
            returns = static_cast<std::uint8_t>(returns + (unit == Char('\r')));
        }
        for (std::size_t at = start; at < std::min(end, pairEnd); ++at)
            pairs = static_cast<std::uint8_t>(
                pairs + ((text[at] == Char('\r')) & (text[at + 1] == Char('\n'))));
        breaks += std::int64_t{feeds} + returns - pairs;
    }
    return breaks;
}

} // namespace

std::int64_t LineBreaksIn(std::u16string_view text) {
    return CountLineBreaks(text);
}

namespace {

#if defined(__SSE2__) || defined(_M_X64)
// The same for bytes, sixteen at a time: each byte adds one for an LF or a CR and takes one
// back for a CR before an LF, so a byte's count grows by at most one a round.
std::int64_t CountByteLineBreaks(std::string_view text) {
    const char* const data = text.data();
    std::size_t at = 0;
    std::int64_t breaks = 0;
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    // The byte after each round is read with it, so rounds stop one byte short of the end.
    while (text.size() - at > 16) {
        __m128i counts = _mm_setzero_si128();
        const std::size_t rounds = std::min<std::size_t>(255, (text.size() - at - 1) / 16);
        for (std::size_t round = 0; round < rounds; ++round, at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
            const __m128i returns = _mm_cmpeq_epi8(bytes, carriageReturn);
            const __m128i pairs = _mm_and_si128(returns, _mm_cmpeq_epi8(next, feed));
            const __m128i breaksHere =
                _mm_andnot_si128(pairs, _mm_or_si128(returns, _mm_cmpeq_epi8(bytes, feed)));
            counts = _mm_sub_epi8(counts, breaksHere); // each match is -1
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        breaks += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
    return breaks + CountLineBreaks(text.substr(at));
}

// The LFs in `text`, sixteen bytes at a time.
std::int64_t CountFeeds(std::string_view text) {
    const char* const data = text.data();
    std::size_t at = 0;
    std::int64_t feeds = 0;
    const __m128i feed = _mm_set1_epi8('\n');
    while (text.size() - at >= 16) {
        __m128i counts = _mm_setzero_si128();
        const std::size_t rounds = std::min<std::size_t>(255, (text.size() - at) / 16);
        for (std::size_t round = 0; round < rounds; ++round, at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, feed));
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        feeds += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
    return feeds + std::count(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), '\n');
}
#else
std::int64_t CountByteLineBreaks(std::string_view text) {
    return CountLineBreaks(text);
}

std::int64_t CountFeeds(std::string_view text) {
    return std::count(text.begin(), text.end(), '\n');
}
#endif

} // namespace

std::int64_t LineBreaksIn(std::string_view text) {
    // Most text holds no CR, and then each LF is a break: one search for a CR and a count of
    // one byte cost less than the count of pairs.
    if (std::memchr(text.data(), '\r', text.size()) == nullptr)
        return CountFeeds(text);
    return CountByteLineBreaks(text);
}

namespace {

// The UTF-16 units that the whole characters at the start of UTF-8 text decode to, and the
// bytes they take; a character cut at the end is left out.
struct WholeCharacters {
    std::size_t units = 0;
    std::size_t bytes = 0;
};

WholeCharacters Utf16UnitsOfWholeCharacters(std::string_view text) {
    WholeCharacters whole;
    while (whole.bytes < text.size()) {
        const Utf8Character character = ReadUtf8Character(text, whole.bytes);
        if (character.kind == Utf8Character::Kind::Cut)
            break;
        whole.units +=
            character.kind == Utf8Character::Kind::Valid && character.length == 4 ? 2 : 1;
        whole.bytes += character.length;
    }
    return whole;
}

} // namespace

std::string_view Utf8Stream::Recode(bool atEnd, InputLines& lines) {
    const std::string_view waiting = waiting_.view();
    const std::size_t cut = atEnd ? waiting.size() : CutPoint(waiting);
    const std::string_view ready = waiting.substr(0, cut);

    recoded_.Clear();
    std::size_t done = 0;
    while (done < ready.size()) {
        const std::string_view rest = ready.substr(done);
        char* const start = recoded_.Room(recoder_.BufferSizeFor(rest.size()));
        const Utf8Recoder::Result result = recoder_.RecodeInto(rest, start);
        recoded_.End(result.end);
        done += result.consumed;
        if (!result.invalid && !atEnd && done < ready.size())
            break; // a character cut at the end waits for its other bytes
        if (done == ready.size())
            break;
        const auto length = static_cast<std::size_t>(ReadUtf8Character(ready, done).length);
        if (!lines.firstReplacementLine)
            lines.firstReplacementLine = lines.counter.LineAfter(ready.substr(0, done));
        lines.replacedBytes += static_cast<std::int64_t>(length);
        recoded_.Append(kReplacementUtf8);
        done += length;
    }
    if (!lines.firstReplacementLine)
        lines.counter.Add(ready.substr(0, done));
    // The text handed back stays whole: the waiting bytes move, the recoded ones do not.
    waiting_.DropFront(done);
    return recoded_.view();
}

// Where the UTF-8 text ready in this block ends, as the way through UTF-16 cuts the same text.
std::size_t Utf8Stream::CutPoint(std::string_view text) const {
    if (!wholeWords_)
        return text.size(); // the recoder leaves a cut character waiting
    const std::size_t wordBreak = LastWordBreakUtf8(text);
    if (wordBreak > 0 || text.size() < kLongestWholeWord ||
        Utf16UnitsOfWholeCharacters(text).units < kLongestWholeWord)
        return wordBreak;
    return Utf16UnitsOfWholeCharacters(text).bytes;
}

} // namespace miravesk::batch
