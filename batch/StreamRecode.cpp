#include "StreamRecode.h"

#include "BlockCodecs.h"
#include "Messages.h"

#include "miravesk/FileSystemCalls.h"
#include "miravesk/Utf.h"
#include "miravesk/Utf8Recoder.h"
#include "miravesk/Words.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace miravesk::batch {
namespace {

// Large enough that per-block costs vanish, small enough to stay in the cache.
constexpr qsizetype kReadBlockBytes = 256 * 1024;

// A word longer than this (in UTF-16 units) is cut all the same, so that memory stays bounded;
// no text of words is anywhere near it.
constexpr std::size_t kLongestWholeWord = 4 * 1024 * 1024;

// The bytes of U+FFFD, which stands for input bytes that are not valid.
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// While the encoding is still to be judged, this long without a byte is a pause in the input,
// and the judgement is made on what has come.
constexpr int kPauseMilliseconds = 200;

// Units of a block, grown as needed and never cleared: every unit in use is written before it
// is read, so zero-filling would only cost time.
template <typename Unit> class GrowingBuffer {
public:
    Unit* data() { return units_.get(); }
    std::size_t size() const { return size_; }
    std::basic_string_view<Unit> view() const { return {units_.get(), size_}; }

    // Makes room for `count` units after those in use and returns where they start.
    Unit* Room(std::size_t count) {
        if (size_ + count > capacity_) {
            const std::size_t capacity = std::max(size_ + count, capacity_ * 2);
            auto grown = std::make_unique_for_overwrite<Unit[]>(capacity);
            std::copy_n(units_.get(), size_, grown.get());
            units_ = std::move(grown);
            capacity_ = capacity;
        }
        return units_.get() + size_;
    }
    void End(const Unit* end) { size_ = static_cast<std::size_t>(end - units_.get()); }
    void Append(std::basic_string_view<Unit> units) {
        End(std::copy(units.begin(), units.end(), Room(units.size())));
    }
    void Clear() { size_ = 0; }
    // Drops the first `count` units, keeping the rest at the start.
    void DropFront(std::size_t count) {
        std::copy(units_.get() + count, units_.get() + size_, units_.get());
        size_ -= count;
    }

private:
    std::unique_ptr<Unit[]> units_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// UTF-16 units of a block, as a TextReader writes them.
class UnitBuffer final : public TextOutput, public GrowingBuffer<char16_t> {
public:
    char16_t* Extend(std::size_t count) override { return Room(count); }
    void SetEnd(const char16_t* end) override { End(end); }
};

// Line breaks in `text`: its LFs and CRs less its CR LF pairs. One pass, counting in bytes over
// stretches short enough for them.
template <typename Char> qint64 CountLineBreaks(std::basic_string_view<Char> text) {
    qint64 breaks = 0;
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
        breaks += qint64{feeds} + returns - pairs;
    }
    return breaks;
}

qint64 LineBreaksIn(std::u16string_view text) {
    return CountLineBreaks(text);
}

#if defined(__SSE2__) || defined(_M_X64)
// The same for bytes, sixteen at a time: each byte adds one for an LF or a CR and takes one
// back for a CR before an LF, so a byte's count grows by at most one a round.
qint64 LineBreaksIn(std::string_view text) {
    const char* const data = text.data();
    std::size_t at = 0;
    qint64 breaks = 0;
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
#else
qint64 LineBreaksIn(std::string_view text) {
    return CountLineBreaks(text);
}
#endif

// Counts line breaks as the window's Open does: CR LF, a lone CR and a lone LF each count once.
// A CR at the end of one piece and an LF at the start of the next make one break. The pieces are
// UTF-16 text or UTF-8 bytes, whose line breaks are the same.
class LineCounter {
public:
    template <typename Char> void Add(std::basic_string_view<Char> text) {
        if (text.empty())
            return;
        breaks_ += LineBreaksIn(text) - (lastWasCr_ && text.front() == Char('\n') ? 1 : 0);
        lastWasCr_ = text.back() == Char('\r');
    }
    // The line that the next character is on, with `before` still to come.
    template <typename Char> qint64 LineAfter(std::basic_string_view<Char> before) const {
        LineCounter counter = *this;
        counter.Add(before);
        return counter.breaks_ + 1;
    }

private:
    qint64 breaks_ = 0;
    bool lastWasCr_ = false;
};

enum class ReadStatus { Data, End, Failed };

// An input read as it comes: a block holds what has arrived, up to its size.
class InputBlocks {
public:
    explicit InputBlocks(QFile& file) : file_(file) {}

    ReadStatus Next(QByteArray& block) {
        block.resize(kReadBlockBytes);
        const qint64 count = ReadSome(file_, block.data(), block.size(), error_);
        if (count < 0)
            return ReadStatus::Failed;
        block.resize(count);
        return count == 0 ? ReadStatus::End : ReadStatus::Data;
    }
    // The same into `block`, which has room for kReadBlockBytes; -1 when the read failed.
    qint64 NextInto(char* block) { return ReadSome(file_, block, kReadBlockBytes, error_); }
    bool Paused() { return !InputArrivesWithin(file_, kPauseMilliseconds); }
    const QString& Error() const { return error_; }

private:
    QFile& file_;
    QString error_;
};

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

StreamOutcome InputFailure(QString reason) {
    return StreamOutcome{StreamOutcome::Status::InputFailed, std::move(reason)};
}

QString NotRussianReason(Encoding encoding) {
    return translate("miravesk-recode",
                     "does not look like Russian text in %1, so it was not recoded; "
                     "name its encoding with --from to recode it all the same")
        .arg(EncodingName(encoding));
}

class BlockRecoder {
public:
    BlockRecoder(const RecoderSource& recoder, const StreamSettings& settings, const ByteSink& sink)
        : recoder_(recoder), reader_(settings.from), encoder_(MakeBlockEncoder(settings.to)),
          to_(settings.to), wholeWords_(settings.wholeWords),
          trustEncoding_(settings.from || settings.reverse != nullptr), reverse_(settings.reverse),
          guessed_(settings.guessed), sink_(sink),
          utf8_(settings.to == Encoding::Utf8 && settings.reverse == nullptr ? settings.utf8
                                                                             : nullptr) {}

    // Reads, recodes and writes the next bytes; `atEnd` when no more follow.
    std::optional<StreamOutcome> Take(QByteArrayView bytes, bool atEnd) {
        const std::size_t before = text_.size();
        NoteReplacement(reader_.Read(bytes, atEnd, text_), before);
        if (!atEnd && (trustEncoding_ || reader_.Verdict().plausible) && TryUtf8Input())
            return RecodeWaitingUtf8(false);
        return Flush(atEnd);
    }

    // The input has paused: whatever waits for the encoding's judgement goes out now.
    std::optional<StreamOutcome> TakePause() {
        const std::size_t before = text_.size();
        NoteReplacement(reader_.Decide(text_), before);
        return Flush(false);
    }

    bool Holding() const { return !utf8Input_ && reader_.Holding(); }

    // Once the input goes straight through the UTF-8 recoder, it is read into the bytes that
    // wait for it, with no copy in between: Utf8ReadSpace gives room for a block, TakeUtf8Read
    // takes the `count` bytes read there.
    bool TakesUtf8() const { return utf8Input_; }
    char* Utf8ReadSpace() { return waitingBytes_.Room(kReadBlockBytes); }
    std::optional<StreamOutcome> TakeUtf8Read(std::size_t count, bool atEnd) {
        waitingBytes_.End(waitingBytes_.data() + waitingBytes_.size() + count);
        return RecodeWaitingUtf8(atEnd);
    }

private:
    void NoteReplacement(const TextReader::Step& step, std::size_t before) {
        if (step.firstReplacement && !firstReplacementLine_) {
            firstReplacementLine_ =
                lines_.LineAfter(text_.view().substr(0, before + *step.firstReplacement));
        }
    }

    StreamOutcome ReplacementFailure() const {
        const qint64 bytes = reader_.Verdict().replacedBytes + utf8ReplacedBytes_;
        return InputFailure(
            (bytes == 1 ? translate("miravesk-recode",
                                    "line %1: not valid %2 (%3 byte replaced with U+FFFD)")
                        : translate("miravesk-recode",
                                    "line %1: not valid %2 (%3 bytes replaced with U+FFFD)"))
                .arg(*firstReplacementLine_)
                .arg(EncodingName(reader_.Verdict().encoding))
                .arg(bytes));
    }

    std::optional<StreamOutcome> Flush(bool atEnd) {
        if (!trustEncoding_ && !reader_.Verdict().plausible)
            return InputFailure(NotRussianReason(reader_.Verdict().encoding));
        const std::size_t cut = atEnd ? text_.size() : CutPoint(text_.view());
        const std::u16string_view ready = text_.view().substr(0, cut);

        recoded_.Clear();
        if (reverse_ != nullptr) {
            ReadBack(ready);
        } else if (!ready.empty()) {
            const Recoder& recoder = recoder_();
            char16_t* const recodeAt = recoded_.Extend(recoder.BufferSizeFor(ready.size()));
            recoded_.SetEnd(recoder.RecodeInto(ready, recodeAt));
        }

        encoded_.resize(0);
        if (const std::optional<std::size_t> bad = encoder_->Encode(recoded_.view(), encoded_)) {
            if (firstReplacementLine_)
                return ReplacementFailure(); // the input's fault, not the output's
            const qint64 line = lines_.LineAfter(recoded_.view().substr(0, *bad));
            return InputFailure(
                translate("miravesk-recode", "line %1: a character that %2 cannot hold")
                    .arg(line)
                    .arg(EncodingName(to_)));
        }
        if (const std::optional<QString> failure = sink_(encoded_.constData(), encoded_.size()))
            return StreamOutcome{StreamOutcome::Status::OutputFailed, *failure};

        lines_.Add(ready);
        text_.DropFront(cut);
        if (atEnd && firstReplacementLine_)
            return ReplacementFailure();
        return std::nullopt;
    }

    void ReadBack(std::u16string_view ready) {
        readBack_.clear();
        guesses_.clear();
        reverse_->AppendLine(ready, readBack_, guessed_ ? &guesses_ : nullptr);
        std::copy(readBack_.begin(), readBack_.end(), recoded_.Extend(readBack_.size()));
        recoded_.SetEnd(recoded_.data() + readBack_.size());
        // Line breaks pass unchanged, so the result's lines are the input's.
        std::size_t counted = 0;
        LineCounter lines = resultLines_;
        for (const GuessedWord& guess : guesses_) {
            lines.Add(std::u16string_view(readBack_).substr(counted, guess.start - counted));
            counted = guess.start;
            guessed_(lines.LineAfter(std::u16string_view()),
                     std::u16string_view(readBack_).substr(guess.start, guess.length));
        }
        resultLines_.Add(std::u16string_view(readBack_));
    }

    // Once the reader has judged the input to be UTF-8, and the output is UTF-8 too, the rest of
    // the input goes straight through the UTF-8 recoder; the text decoded so far goes back into
    // bytes. True when it does.
    bool TryUtf8Input() {
        if (utf8_ == nullptr || !reader_.Decided())
            return false;
        const std::optional<QByteArray> held = reader_.ReleaseUtf8();
        if (!held)
            return false;
        const std::optional<std::string> waiting = Utf16ToUtf8(text_.view());
        waitingBytes_.Clear();
        waitingBytes_.Append(waiting.value_or(std::string())); // decoded text holds no lone half
        waitingBytes_.Append(
            std::string_view(held->constData(), static_cast<std::size_t>(held->size())));
        text_.Clear();
        utf8Input_ = true;
        return true;
    }

    std::optional<StreamOutcome> RecodeWaitingUtf8(bool atEnd) {
        const std::string_view waiting = waitingBytes_.view();
        const std::size_t cut = atEnd ? waiting.size() : CutPointUtf8(waiting);
        const std::string_view ready = waiting.substr(0, cut);

        encoded_.resize(0);
        std::size_t done = 0;
        while (done < ready.size()) {
            const std::string_view rest = ready.substr(done);
            const qsizetype used = encoded_.size();
            encoded_.resize(used + static_cast<qsizetype>(utf8_->BufferSizeFor(rest.size())));
            const Utf8Recoder::Result result = utf8_->RecodeInto(rest, encoded_.data() + used);
            encoded_.resize(result.end - encoded_.constData());
            done += result.consumed;
            if (!result.invalid && !atEnd && done < ready.size())
                break; // a character cut at the end waits for its other bytes
            if (done == ready.size())
                break;
            // As the reader does: one U+FFFD for the longest start of a character, or one byte.
            const std::size_t length =
                static_cast<std::size_t>(ReadUtf8Character(ready, done).length);
            if (!firstReplacementLine_)
                firstReplacementLine_ = lines_.LineAfter(ready.substr(0, done));
            utf8ReplacedBytes_ += static_cast<qint64>(length);
            encoded_.append(kReplacementUtf8.data(), kReplacementUtf8.size());
            done += length;
        }
        if (const std::optional<QString> failure = sink_(encoded_.constData(), encoded_.size()))
            return StreamOutcome{StreamOutcome::Status::OutputFailed, *failure};
        if (!firstReplacementLine_)
            lines_.Add(ready.substr(0, done));
        waitingBytes_.DropFront(done);
        if (atEnd && firstReplacementLine_)
            return ReplacementFailure();
        return std::nullopt;
    }

    // Where the UTF-8 text ready in this block ends, as CutPoint finds it for the same text.
    std::size_t CutPointUtf8(std::string_view text) const {
        if (!wholeWords_)
            return text.size(); // the recoder leaves a cut character waiting
        const std::size_t wordBreak = LastWordBreakUtf8(text);
        if (wordBreak > 0 || text.size() < kLongestWholeWord ||
            Utf16UnitsOfWholeCharacters(text).units < kLongestWholeWord)
            return wordBreak;
        return Utf16UnitsOfWholeCharacters(text).bytes;
    }

    // Where this block's text ends; the rest waits for the next block.
    std::size_t CutPoint(std::u16string_view text) const {
        if (wholeWords_ || reverse_ != nullptr) {
            const std::size_t wordBreak =
                reverse_ != nullptr ? reverse_->LastWordBreak(text) : LastWordBreak(text);
            if (wordBreak > 0 || text.size() < kLongestWholeWord)
                return wordBreak;
        }
        // The two halves of a surrogate pair stay together for the encoder.
        return !text.empty() && IsHighSurrogate(text.back()) ? text.size() - 1 : text.size();
    }

    const RecoderSource& recoder_;
    TextReader reader_;
    std::unique_ptr<BlockEncoder> encoder_;
    Encoding to_;
    bool wholeWords_;
    bool trustEncoding_;
    ReverseRecoder* reverse_;
    std::function<void(qint64, std::u16string_view)> guessed_;
    const ByteSink& sink_;
    LineCounter lines_;
    std::optional<qint64> firstReplacementLine_;
    UnitBuffer text_;
    UnitBuffer recoded_;
    QByteArray encoded_;
    std::u16string readBack_;
    std::vector<GuessedWord> guesses_;
    LineCounter resultLines_;
    const Utf8Recoder* utf8_;
    bool utf8Input_ = false;
    // UTF-8 input that waits for the rest of its word or character.
    GrowingBuffer<char> waitingBytes_;
    qint64 utf8ReplacedBytes_ = 0;
};

} // namespace

Detection DetectStreamEncoding(QFile& file) {
    InputBlocks input(file);
    TextReader reader;
    UnitBuffer discarded;
    QByteArray block;
    for (;;) {
        const ReadStatus status = input.Next(block);
        if (status == ReadStatus::Failed)
            return Detection{std::nullopt, TranslateSystemText(input.Error())};
        const bool atEnd = status == ReadStatus::End;
        reader.Read(block, atEnd, discarded);
        if (!atEnd && reader.Holding() && input.Paused())
            reader.Decide(discarded);
        discarded.Clear();
        if (atEnd || reader.Decided())
            return Detection{reader.Verdict(), QString()};
    }
}

StreamOutcome RecodeStream(QFile& file, const RecoderSource& recoder,
                           const StreamSettings& settings, const ByteSink& sink) {
    InputBlocks input(file);
    BlockRecoder blocks(recoder, settings, sink);
    QByteArray block;
    for (;;) {
        if (blocks.TakesUtf8()) {
            const qint64 count = input.NextInto(blocks.Utf8ReadSpace());
            if (count < 0)
                return InputFailure(TranslateSystemText(input.Error()));
            const bool atEnd = count == 0;
            if (std::optional<StreamOutcome> failure =
                    blocks.TakeUtf8Read(static_cast<std::size_t>(count), atEnd))
                return *failure;
            if (atEnd)
                return StreamOutcome{};
            continue;
        }
        const ReadStatus status = input.Next(block);
        if (status == ReadStatus::Failed)
            return InputFailure(TranslateSystemText(input.Error()));
        const bool atEnd = status == ReadStatus::End;
        if (std::optional<StreamOutcome> failure = blocks.Take(block, atEnd))
            return *failure;
        if (atEnd)
            return StreamOutcome{};
        if (blocks.Holding() && input.Paused()) {
            if (std::optional<StreamOutcome> failure = blocks.TakePause())
                return *failure;
        }
    }
}

} // namespace miravesk::batch
