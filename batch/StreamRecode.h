#pragma once

#include "miravesk/Encodings.h"
#include "miravesk/Recoder.h"
#include "miravesk/ReverseRecoder.h"
#include "miravesk/TextReader.h"
#include "miravesk/Utf8Recoder.h"

#include <QFile>
#include <QString>

#include <functional>
#include <optional>

namespace miravesk::batch {

// Where the recoded bytes go; returns the reason when a write fails.
using ByteSink = std::function<std::optional<QString>(const char* data, qsizetype size)>;

// The recoder of the way through UTF-16, asked for only when an input takes that way: UTF-8
// input that goes straight through the UTF-8 recoder from its first block never needs it, and
// making its tables takes longer than recoding a small file.
using RecoderSource = std::function<const Recoder&()>;

struct StreamSettings {
    // Unset: detected from the input's first bytes, and an input that does not look like Russian
    // text in the encoding found is left alone. Set: the user's word, doubt or not.
    std::optional<Encoding> from;
    Encoding to = Encoding::Utf8;
    // Blocks end only between words, so that a word is always seen whole (needed when the
    // recoder puts capital words in capitals or has rules that look at a letter's neighbours).
    bool wholeWords = false;
    // When set, and the input is UTF-8 (found or given) and so is the output, the input is
    // recoded by this straight from its bytes; it must recode as `recoder` does. The bytes
    // written are the same either way.
    const Utf8Recoder* utf8 = nullptr;
    // When set, the input is Latin text read back into Cyrillic by this, instead of recoded;
    // blocks then end only between its words.
    ReverseRecoder* reverse = nullptr;
    // Told of each word whose reading was a guess, with its line (from 1), when reading back.
    std::function<void(qint64 line, std::u16string_view word)> guessed;
};

struct StreamOutcome {
    enum class Status { Done, InputFailed, OutputFailed };
    Status status = Status::Done;
    QString reason; // for the user, after "FILE: "
};

// Recodes one input into the sink block by block as it comes, so memory stays the same whatever
// the input's size and the output follows a slow input. The input is read with a TextReader, as
// the window's Open reads a file; without a given encoding its judgement waits for the first
// 64 KiB, the end of the input or a pause in it. Line breaks, NUL and every character that is
// not a Russian letter pass as they are. Bytes not valid in the encoding come out as U+FFFD and
// fail the input (its first such line named) once it is done.
StreamOutcome RecodeStream(QFile& input, const RecoderSource& recoder,
                           const StreamSettings& settings, const ByteSink& sink);

// Why an input failed when bytes not valid in `encoding` were replaced, the first on `line`.
QString NotValidReason(qint64 line, Encoding encoding, qint64 bytes);

struct Detection {
    std::optional<ReadingVerdict> verdict; // unset when the input could not be read
    QString reason;
};

// The encoding the recoding reads an input in when none is given: judged from its first bytes,
// or, for an input that opens with plain ASCII, from those at its first other byte (read up to
// there).
Detection DetectStreamEncoding(QFile& input);

} // namespace miravesk::batch
