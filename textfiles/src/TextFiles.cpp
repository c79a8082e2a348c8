#include "miravesk/TextFiles.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace miravesk {

namespace {

// Windows-1251 and UTF-8 both give at most one UTF-16 unit per byte, so a file under the cap
// always fits in a QString.
static_assert(MaxTextFileBytes <= std::numeric_limits<qsizetype>::max() / qsizetype{4});

constexpr const char* Windows1251 = "windows-1251";
constexpr qsizetype ReadChunkBytes = 64 * 1024;

QString DisplayPath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString CannotOpenMessage(const QString& path) {
    return QStringLiteral("Cannot open file %1").arg(DisplayPath(path));
}

QString CannotCreateMessage(const QString& path) {
    return QStringLiteral("Cannot create file %1").arg(DisplayPath(path));
}

QString CapacityMessage() {
    return QStringLiteral("Text exceeds memo capacity");
}

QString StreamWriteErrorMessage() {
    return QStringLiteral("Stream write error");
}

bool HasNonAscii(QByteArrayView bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

QString DecodeBytes(QByteArrayView bytes) {
    if (!HasNonAscii(bytes)) {
        return QString::fromLatin1(bytes); // ASCII reads the same in every candidate encoding
    }
    if (bytes.isValidUtf8()) {
        // The decoder drops a leading byte-order mark, and only that one.
        QStringDecoder decoder(QStringDecoder::Utf8);
        return decoder.decode(bytes);
    }
    QStringDecoder decoder(Windows1251);
    return decoder.decode(bytes);
}

// CR LF, a lone CR and a lone LF each become one '\n'. Done in place, as the text only shrinks.
void UnifyLineBreaks(QString& text) {
    const qsizetype firstCarriageReturn = text.indexOf(u'\r');
    if (firstCarriageReturn < 0) {
        return;
    }
    QChar* const begin = text.data();
    const QChar* const end = begin + text.size();
    const QChar* read = begin + firstCarriageReturn;
    QChar* write = begin + firstCarriageReturn;
    while (read != end) {
        QChar character = *read++;
        if (character == u'\r') {
            character = u'\n';
            if (read != end && *read == u'\n') {
                ++read;
            }
        }
        *write++ = character;
    }
    text.truncate(write - begin);
}

QByteArray ExpandLineBreaks(const QByteArray& bytes) {
    const qsizetype lineFeeds = bytes.count('\n');
    if (lineFeeds == 0) {
        return bytes;
    }
    QByteArray expanded(bytes.size() + lineFeeds, Qt::Uninitialized);
    char* write = expanded.data();
    const char* read = bytes.constData();
    const char* const end = read + bytes.size();
    while (read != end) {
        const void* found = std::memchr(read, '\n', static_cast<size_t>(end - read));
        const char* lineEnd = found != nullptr ? static_cast<const char*>(found) : end;
        const auto lineLength = static_cast<size_t>(lineEnd - read);
        std::memcpy(write, read, lineLength);
        write += lineLength;
        read = lineEnd;
        if (read != end) {
            *write++ = '\r';
            *write++ = '\n';
            ++read;
        }
    }
    return expanded;
}

enum class ReadOutcome { Complete, Failed, TooLarge };

// Reads to the real end of the file rather than trusting its reported size alone: some files
// (those of /proc, for one) report 0 and still hold data, and a file may grow while it is read.
ReadOutcome ReadWholeFile(QFile& file, QByteArray& bytes) {
    const qint64 reportedSize = file.size();
    if (reportedSize > MaxTextFileBytes) {
        return ReadOutcome::TooLarge;
    }
    // One spare byte lets the end of the file show without growing the buffer.
    bytes.resize(static_cast<qsizetype>(reportedSize) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            const qsizetype grown = std::max(bytes.size() * 2, filled + ReadChunkBytes);
            bytes.resize(std::min<qsizetype>(grown, MaxTextFileBytes + 1));
        }
        const qint64 count = file.read(bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            return ReadOutcome::Failed;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<qsizetype>(count);
        if (filled > MaxTextFileBytes) {
            return ReadOutcome::TooLarge;
        }
    }
    bytes.truncate(filled);
    return ReadOutcome::Complete;
}

LoadedText LoadFailure(QString message) {
    return LoadedText{QString(), std::move(message)};
}

} // namespace

LoadedText LoadTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return LoadFailure(CannotOpenMessage(path));
    }
    try {
        QByteArray bytes;
        switch (ReadWholeFile(file, bytes)) {
        case ReadOutcome::Failed:
            return LoadFailure(CannotOpenMessage(path));
        case ReadOutcome::TooLarge:
            return LoadFailure(CapacityMessage());
        case ReadOutcome::Complete:
            break;
        }
        file.close();
        return LoadedText{DecodeTextFile(bytes), QString()};
    } catch (const std::bad_alloc&) {
        return LoadFailure(CapacityMessage());
    }
}

QString DecodeTextFile(const QByteArray& bytes) {
    // CR, LF and NUL are single bytes in both encodings, so the text can be cut before decoding.
    const qsizetype firstNul = bytes.indexOf('\0');
    const QByteArrayView content =
        firstNul < 0 ? QByteArrayView(bytes) : QByteArrayView(bytes).first(firstNul);
    QString text = DecodeBytes(content);
    UnifyLineBreaks(text);
    return text;
}

QByteArray EncodeTextFile(const QString& text) {
    QStringEncoder encoder(Windows1251);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.isValid() || encoder.hasError()) {
        bytes = text.toUtf8();
    }
    return ExpandLineBreaks(bytes);
}

std::optional<QString> SaveTextFile(const QString& path, const QString& text) {
    const QByteArray bytes = EncodeTextFile(text);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return CannotCreateMessage(path);
    }
    // A short text stays in the file's buffer until flushed, and commit() would rename the new
    // file into place even when that last write stopped short.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return StreamWriteErrorMessage();
    }
    if (!file.commit()) {
        return StreamWriteErrorMessage();
    }
    return std::nullopt;
}

} // namespace miravesk
