#pragma once

#include "miravesk/Encodings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <optional>

namespace miravesk {

class BlockDecoder;

// Where a TextReader puts the UTF-16 text it decodes.
class TextOutput {
public:
    virtual ~TextOutput() = default;
    // Room for `count` more units after those in use; returns where they start.
    virtual char16_t* Extend(std::size_t count) = 0;
    // The units in use end here (at most where Extend's room ends).
    virtual void SetEnd(const char16_t* end) = 0;
};

// Decoded text appended to a QString.
class QStringOutput final : public TextOutput {
public:
    explicit QStringOutput(QString& text) : text_(text) {}
    char16_t* Extend(std::size_t count) override;
    void SetEnd(const char16_t* end) override;

private:
    QString& text_;
};

// What a reader has found out about its input so far.
struct ReadingVerdict {
    Encoding encoding = Encoding::Utf8;
    bool chosen = false;      // the encoding was given, not detected
    bool asciiOnly = true;    // no byte beyond ASCII and no byte-order mark so far
    bool plausible = true;    // every judgement so far found text in `encoding` (DetectedEncoding)
    qint64 replacedBytes = 0; // bytes not valid in `encoding`, now U+FFFD
};

// The one way the program reads text, for the window's Open (a whole file at once) and for the
// batch program (block by block, as the input comes).
//
// Without a chosen encoding, the bytes are held until DetectionSampleBytes have come, the input
// has ended or the caller reports a pause (Decide), and DetectEncoding() judges them. A byte-order
// mark counts only at the very start. When they are plain ASCII, the text passes on as it comes
// and the encoding is judged again on the bytes from the first one beyond ASCII, held the same
// way. With a chosen encoding nothing is held; the first bytes given are judged (for the
// warning) all the same.
//
// Bytes that are not valid in the encoding, and halves of UTF-16 surrogate pairs that stand
// alone, become U+FFFD (one for each maximal run of bytes that might have begun a character) and
// are counted; a leading byte-order mark is dropped. Every other byte, NUL and control characters
// included, becomes its character; line breaks stay as they are.
class TextReader {
public:
    explicit TextReader(std::optional<Encoding> chosen = std::nullopt);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    struct Step {
        // Index of the first replacement this call wrote, counted from where its text begins.
        std::optional<std::size_t> firstReplacement;
    };

    // Takes the next bytes of the input (`atEnd`: none follow) and appends what they decode to.
    Step Read(QByteArrayView bytes, bool atEnd, TextOutput& out);
    // The input has paused: judge the held bytes now and decode them.
    Step Decide(TextOutput& out);
    // Bytes wait for a judgement of the encoding.
    bool Holding() const { return !held_.isEmpty(); }
    // The encoding is settled for the rest of the input (not merely ASCII so far).
    bool Decided() const { return phase_ == Phase::Decoding; }

    const ReadingVerdict& Verdict() const { return verdict_; }

    // Once the input is being decoded as UTF-8 past its first bytes (a byte-order mark dropped),
    // a caller that takes UTF-8 as it stands may read the rest itself: the reader stops and
    // hands back the bytes of a character that the last block cut, which open what follows.
    // Nothing in any other case, and the reader goes on as before.
    std::optional<QByteArray> ReleaseUtf8();

private:
    enum class Phase { Judging, AsciiHead, Decoding };
    struct Progress {
        Step step;
        std::size_t written = 0; // units this call has written
    };

    void Take(QByteArrayView bytes, bool atEnd, bool judgeNow, Progress& progress, TextOutput& out);
    QByteArray JudgeHeld(bool atEnd);
    void PassAscii(QByteArrayView bytes, Progress& progress, TextOutput& out);
    void DecodeWith(QByteArrayView bytes, bool atEnd, Progress& progress, TextOutput& out);

    Phase phase_ = Phase::Judging;
    SampleStart sampleStart_ = SampleStart::Input;
    bool judgedChosen_ = false;
    std::unique_ptr<BlockDecoder> decoder_;
    QByteArray held_;
    ReadingVerdict verdict_;
};

} // namespace miravesk
