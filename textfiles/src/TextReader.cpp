#include "miravesk/TextReader.h"

#include "BlockDecoders.h"

#include <algorithm>
#include <utility>

namespace miravesk {

char16_t* QStringOutput::Extend(std::size_t count) {
    const qsizetype used = text_.size();
    text_.resize(used + static_cast<qsizetype>(count));
    return reinterpret_cast<char16_t*>(text_.data()) + used;
}

void QStringOutput::SetEnd(const char16_t* end) {
    text_.truncate(end - reinterpret_cast<const char16_t*>(text_.constData()));
}

TextReader::TextReader(std::optional<Encoding> chosen) {
    if (chosen) {
        phase_ = Phase::Decoding;
        verdict_.encoding = *chosen;
        verdict_.chosen = true;
        verdict_.asciiOnly = false;
        decoder_ = MakeBlockDecoder(*chosen, true);
    }
}

TextReader::~TextReader() = default;

TextReader::Step TextReader::Read(QByteArrayView bytes, bool atEnd, TextOutput& out) {
    Progress progress;
    Take(bytes, atEnd, false, progress, out);
    return progress.step;
}

TextReader::Step TextReader::Decide(TextOutput& out) {
    Progress progress;
    if (Holding())
        Take({}, false, true, progress, out);
    return progress.step;
}

void TextReader::Take(QByteArrayView bytes, bool atEnd, bool judgeNow, Progress& progress,
                      TextOutput& out) {
    QByteArray judged;
    for (;;) {
        switch (phase_) {
        case Phase::Decoding:
            if (verdict_.chosen && !judgedChosen_) {
                judgedChosen_ = true;
                verdict_.plausible = ReadsAsText(bytes, verdict_.encoding);
            }
            DecodeWith(bytes, atEnd, progress, out);
            return;
        case Phase::AsciiHead: {
            const auto* const other = std::find_if(bytes.begin(), bytes.end(), [](char byte) {
                return static_cast<unsigned char>(byte) >= 0x80;
            });
            PassAscii(bytes.first(other - bytes.begin()), progress, out);
            if (other == bytes.end())
                return;
            bytes = bytes.sliced(other - bytes.begin());
            phase_ = Phase::Judging;
            sampleStart_ = SampleStart::AfterAscii;
            break;
        }
        case Phase::Judging:
            held_.append(bytes);
            if (held_.size() < DetectionSampleBytes && !atEnd && !judgeNow)
                return;
            judged = JudgeHeld(atEnd);
            bytes = judged;
            break;
        }
    }
}

std::optional<QByteArray> TextReader::ReleaseUtf8() {
    if (phase_ != Phase::Decoding || verdict_.encoding != Encoding::Utf8)
        return std::nullopt;
    return decoder_->ReleaseUtf8();
}

// Decides the encoding from the held bytes and hands them back for the phase it chose.
QByteArray TextReader::JudgeHeld(bool atEnd) {
    QByteArray bytes = std::exchange(held_, QByteArray());
    const bool whole = atEnd && bytes.size() <= DetectionSampleBytes;
    const DetectedEncoding detected =
        DetectEncoding(bytes, whole ? Sample::Whole : Sample::Prefix, sampleStart_);
    verdict_.plausible = verdict_.plausible && detected.plausible;
    verdict_.encoding = detected.encoding;
    if (detected.asciiOnly) {
        phase_ = Phase::AsciiHead; // every candidate reads it the same; look again later
    } else {
        verdict_.asciiOnly = false;
        decoder_ = MakeBlockDecoder(detected.encoding, sampleStart_ == SampleStart::Input);
        phase_ = Phase::Decoding;
    }
    return bytes;
}

void TextReader::PassAscii(QByteArrayView bytes, Progress& progress, TextOutput& out) {
    if (bytes.isEmpty())
        return;
    char16_t* const start = out.Extend(static_cast<std::size_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), start);
    out.SetEnd(start + bytes.size());
    progress.written += static_cast<std::size_t>(bytes.size());
}

void TextReader::DecodeWith(QByteArrayView bytes, bool atEnd, Progress& progress, TextOutput& out) {
    char16_t* const start = out.Extend(decoder_->RequiredSpace(bytes.size()));
    const BlockDecoder::Result result = decoder_->Decode(bytes, atEnd, start);
    out.SetEnd(result.end);
    if (result.replacedBytes > 0) {
        verdict_.replacedBytes += result.replacedBytes;
        if (!progress.step.firstReplacement)
            progress.step.firstReplacement = progress.written + *result.firstReplacement;
    }
    progress.written += static_cast<std::size_t>(result.end - start);
}

} // namespace miravesk
