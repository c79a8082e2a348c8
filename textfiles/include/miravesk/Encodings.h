#pragma once

// The text encodings the program reads and writes, their detection, and conversion by name.
//
// The window's Open and the batch program share this module. A batch program that streams a
// large input should:
//   1. read the first block (a few dozen KiB) and call DetectEncoding(block, Sample::Prefix),
//      or take the user's choice through EncodingByName();
//   2. decode every block, the first included, with one decoder from MakeDecoder(), which keeps
//      a character split between blocks and drops a leading byte-order mark;
//   3. encode its output with one encoder from MakeEncoder(), checking hasError() for
//      characters the target encoding cannot hold.
// EncodingName() gives the name to print (for --detect) and SupportedEncodings() the list.
// Nothing here keeps state: every function may be called from any thread.

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringView>

#include <optional>
#include <span>

namespace miravesk {

enum class Encoding {
    Utf8,
    Utf16LE,
    Utf16BE,
    Windows1251,
    Koi8R,
    Cp866,
    Iso88595,
    MacCyrillic,
};

// Every supported encoding, in the order a user is offered them.
std::span<const Encoding> SupportedEncodings();

// The name shown to users and printed by the batch program ("KOI8-R", "Mac Cyrillic").
QString EncodingName(Encoding encoding);

// Accepts the shown names and the usual aliases, ignoring case, spaces, '-' and '_'
// ("cp1251", "koi8r", "ibm866", "x-mac-cyrillic", "utf16le").
std::optional<Encoding> EncodingByName(QStringView name);

// Is the byte sample the whole text, or only its first bytes (a character may be cut at its end)?
enum class Sample { Whole, Prefix };

struct DetectedEncoding {
    Encoding encoding = Encoding::Windows1251;
    // No byte above 0x7F and no byte-order mark: every supported single-byte encoding and UTF-8
    // read the sample the same, and `encoding` is UTF-8.
    bool asciiOnly = false;
    // The sample reads as text in `encoding`: valid UTF-8 or UTF-16, or single-byte text whose
    // letters look like Russian. False for a binary file or text in an unsupported encoding,
    // which is then read as Windows-1251, and deserves a warning.
    bool plausible = true;
};

// A byte-order mark decides; else valid UTF-8 is UTF-8; else the detector of the uchardet library
// and the letter statistics of Russian text choose among the single-byte encodings, Windows-1251
// when the evidence is thin. Looks at no more than the first 256 KiB.
DetectedEncoding DetectEncoding(QByteArrayView sample, Sample kind = Sample::Whole);

// Converters by Qt (ICU for the single-byte encodings). A decoder drops a leading byte-order mark
// and keeps a character cut at the end of one block for the next; at the end of the input, call
// IncompleteTail() on the last block.
QStringDecoder MakeDecoder(Encoding encoding);

// The number of bytes at the end of a text that begin a character without completing it (the
// decoder keeps them waiting for more, so they would vanish silently).
qsizetype IncompleteTail(QByteArrayView bytes, Encoding encoding);
// With `byteOrderMark` the first encode() writes one (UTF-8 and UTF-16 only).
QStringEncoder MakeEncoder(Encoding encoding, bool byteOrderMark = false);

// Whether the bytes, read in the given encoding (the user's choice, say), make sense: valid UTF-8
// or UTF-16; for a single-byte encoding, letters that look like Russian and no other supported
// encoding that reads them as Russian much better. Texts with almost no non-ASCII characters
// pass. Looks at no more than the first 256 KiB.
bool ReadsAsText(QByteArrayView bytes, Encoding encoding);

} // namespace miravesk
