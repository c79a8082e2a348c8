#include "StreamRecode.h"

#include "BlockCodecs.h"
#include "Messages.h"
#include "Utf8Stream.h"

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

namespace miravesk::batch {
namespace {

constexpr auto kReadBytes = static_cast<qsizetype>(kReadBlockBytes);

// While the encoding is still to be judged, this long without a byte is a pause in the input,
// and the judgement is made on what has come.
constexpr int kPauseMilliseconds = 200;

// UTF-16 units of a block, as a TextReader writes them.
class UnitBuffer final : public TextOutput, public GrowingBuffer<char16_t> {
public:
    char16_t* Extend(std::size_t count) override { return Room(count); }
    void SetEnd(const char16_t* end) override { End(end); }
};

enum class ReadStatus { Data, End, Failed };

// An input read as it comes: a block holds what has arrived, up to its size.
class InputBlocks {
public:
    explicit InputBlocks(QFile& file) : file_(file) {}

    ReadStatus Next(QByteArray& block) {
        block.resize(kReadBytes);
        const qint64 count = ReadSome(file_, block.data(), block.size(), error_);
        if (count < 0)
            return ReadStatus::Failed;
        block.resize(count);
        return count == 0 ? ReadStatus::End : ReadStatus::Data;
    }
    // The same into `block`, which has room for kReadBlockBytes; -1 when the read failed.
    qint64 NextInto(char* block) { return ReadSome(file_, block, kReadBytes, error_); }
    bool Paused() { return !InputArrivesWithin(file_, kPauseMilliseconds); }
    const QString& Error() const { return error_; }

private:
    QFile& file_;
    QString error_;
};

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
                                                                             : nullptr) {
        if (utf8_ != nullptr)
            utf8Stream_.emplace(*utf8_, wholeWords_);
    }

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
    char* Utf8ReadSpace() { return utf8Stream_->ReadSpace(kReadBlockBytes); }
    std::optional<StreamOutcome> TakeUtf8Read(std::size_t count, bool atEnd) {
        utf8Stream_->Took(count);
        return RecodeWaitingUtf8(atEnd);
    }

private:
    void NoteReplacement(const TextReader::Step& step, std::size_t before) {
        if (step.firstReplacement && !lines_.firstReplacementLine) {
            lines_.firstReplacementLine =
                lines_.counter.LineAfter(text_.view().substr(0, before + *step.firstReplacement));
        }
    }

    StreamOutcome ReplacementFailure() const {
        const qint64 bytes = reader_.Verdict().replacedBytes + lines_.replacedBytes;
        return InputFailure(
            NotValidReason(*lines_.firstReplacementLine, reader_.Verdict().encoding, bytes));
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
            if (lines_.firstReplacementLine)
                return ReplacementFailure(); // the input's fault, not the output's
            const qint64 line = lines_.counter.LineAfter(recoded_.view().substr(0, *bad));
            return InputFailure(
                translate("miravesk-recode", "line %1: a character that %2 cannot hold")
                    .arg(line)
                    .arg(EncodingName(to_)));
        }
        if (const std::optional<QString> failure = sink_(encoded_.constData(), encoded_.size()))
            return StreamOutcome{StreamOutcome::Status::OutputFailed, *failure};

        lines_.counter.Add(ready);
        text_.DropFront(cut);
        if (atEnd && lines_.firstReplacementLine)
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
        utf8Stream_->Append(waiting.value_or(std::string())); // decoded text holds no lone half
        utf8Stream_->Append(
            std::string_view(held->constData(), static_cast<std::size_t>(held->size())));
        text_.Clear();
        utf8Input_ = true;
        return true;
    }

    std::optional<StreamOutcome> RecodeWaitingUtf8(bool atEnd) {
        const std::string_view recoded = utf8Stream_->Recode(atEnd, lines_);
        if (const std::optional<QString> failure =
                sink_(recoded.data(), static_cast<qsizetype>(recoded.size())))
            return StreamOutcome{StreamOutcome::Status::OutputFailed, *failure};
        if (atEnd && lines_.firstReplacementLine)
            return ReplacementFailure();
        return std::nullopt;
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
    InputLines lines_;
    UnitBuffer text_;
    UnitBuffer recoded_;
    QByteArray encoded_;
    std::u16string readBack_;
    std::vector<GuessedWord> guesses_;
    LineCounter resultLines_;
    const Utf8Recoder* utf8_;
    bool utf8Input_ = false;
    std::optional<Utf8Stream> utf8Stream_; // set with `utf8_`
};

} // namespace

QString NotValidReason(qint64 line, Encoding encoding, qint64 bytes) {
    return (bytes == 1 ? translate("miravesk-recode",
                                   "line %1: not valid %2 (%3 byte replaced with U+FFFD)")
                       : translate("miravesk-recode",
                                   "line %1: not valid %2 (%3 bytes replaced with U+FFFD)"))
        .arg(line)
        .arg(EncodingName(encoding))
        .arg(bytes);
}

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
