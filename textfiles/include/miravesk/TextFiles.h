#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace miravesk {

// Largest file the source pane is given. A QPlainTextEdit holding 128 MiB of text in lines of
// usual length takes about ten times that in memory and several seconds to fill, yet stays
// responsive; much more would put the user's machine, not just the pane, at risk.
inline constexpr qint64 MaxTextFileBytes = qint64{128} * 1024 * 1024;

// Outcome of loading a text file for the source pane. On success `text` holds the file's text
// with every line break as a single '\n' (as a QPlainTextEdit holds it) and nothing from the
// first NUL on; on failure `error` holds the message for the user and `text` is empty.
struct LoadedText {
    QString text;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Reads the whole file: "Cannot open file %s" when it cannot be read, "Text exceeds memo
// capacity" when it is too large to hold.
LoadedText LoadTextFile(const QString& path);

// The pure part of loading: decoding (UTF-8 when the bytes are valid UTF-8 with non-ASCII
// characters or a byte-order mark, else Windows-1251), line-break rules and the NUL cut.
// The byte-order mark is dropped. Bytes that are not valid UTF-8 are read as Windows-1251 even
// after a byte-order mark, so that no byte of the file is ever replaced.
QString DecodeTextFile(const QByteArray& bytes);

// The bytes a text is saved as: '\n' becomes CR LF; Windows-1251 when every character fits,
// else UTF-8 (without a byte-order mark) so that nothing is lost.
QByteArray EncodeTextFile(const QString& text);

// Saves atomically; returns the message for the user ("Cannot create file %s" or
// "Stream write error") or nothing on success. A failed save leaves an existing file as it was.
std::optional<QString> SaveTextFile(const QString& path, const QString& text);

} // namespace miravesk
