#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace miravesk {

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
QString DecodeTextFile(const QByteArray& bytes);

// The bytes a text is saved as: '\n' becomes CR LF; Windows-1251 when every character fits,
// else UTF-8 so that nothing is lost.
QByteArray EncodeTextFile(const QString& text);

// Saves atomically; returns the message for the user ("Cannot create file %s" or
// "Stream write error") or nothing on success. A failed save leaves an existing file as it was.
std::optional<QString> SaveTextFile(const QString& path, const QString& text);

} // namespace miravesk
