#pragma once

#include "miravesk/Recoder.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

namespace miravesk::batch {

// Where the recoded bytes go; returns the reason when a write fails.
using ByteSink = std::function<std::optional<QString>(const char* data, qsizetype size)>;

struct StreamSettings {
    QByteArray fromEncoding; // empty: detected from the start of each input
    QByteArray toEncoding;
};

struct StreamOutcome {
    enum class Status { Done, InputFailed, OutputFailed };
    Status status = Status::Done;
    QString reason; // for the user, after "FILE: "
};

// Recodes one input into the sink block by block, so memory stays the same whatever the input's
// size. Line breaks, NUL and every character that is not a Russian letter pass as they are.
StreamOutcome RecodeStream(QIODevice& input, const Recoder& recoder, const StreamSettings& settings,
                           const ByteSink& sink);

struct Detection {
    QByteArray encoding; // empty when the input could not be read
    QString reason;
};

// The encoding an input is read in when none is given, judged from its first bytes.
Detection DetectStreamEncoding(QIODevice& input);

} // namespace miravesk::batch
