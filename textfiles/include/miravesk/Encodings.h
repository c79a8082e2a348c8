#pragma once

// The text encodings the program reads and writes: their names, the judgement of which one a
// text is in, and Qt's converters for them.
//
// Reading goes through TextReader (TextReader.h), which both the window's Open and the batch
// program use: it calls DetectEncoding() on the first bytes of an input (and again on the bytes
// from the first one beyond ASCII, when the input opens with plain ASCII) and decodes with
// decoders of its own. Writing uses an encoder from MakeEncoder(). EncodingName() gives the name
// to show or print and SupportedEncodings() the list.
// Nothing here keeps state: every function may be called from any thread.

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringView>

#include <cstddef>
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

inline constexpr std::size_t SupportedEncodingCount = 8;

// UTF-8 and the two UTF-16.
bool IsUnicodeEncoding(Encoding encoding);

// Every supported encoding, in the order a user is offered them.
std::span<const Encoding> SupportedEncodings();

// The name shown to users and printed by the batch program ("KOI8-R", "Mac Cyrillic").
QString EncodingName(Encoding encoding);

// Accepts the shown names and the usual aliases, ignoring case, spaces, '-' and '_'
// ("cp1251", "koi8r", "ibm866", "x-mac-cyrillic", "utf16le").
std::optional<Encoding> EncodingByName(QStringView name);

// Is the byte sample the whole text, or only its first bytes (a character may be cut at its end)?
enum class Sample { Whole, Prefix };
// Does the sample open the input (where a byte-order mark may stand), or begin later, at the first
// byte beyond ASCII of an input that opened with plain ASCII?
enum class SampleStart { Input, AfterAscii };

// The most bytes a judgement looks at.
inline constexpr qsizetype DetectionSampleBytes = 64 * 1024;

struct DetectedEncoding {
    Encoding encoding = Encoding::Windows1251;
    // No byte above 0x7F and no byte-order mark: every supported single-byte encoding and UTF-8
    // read the sample the same, and `encoding` is UTF-8.
    bool asciiOnly = false;
    // The sample reads as text in `encoding`: UTF-8 or UTF-16, or single-byte text whose letters
    // and pairs of letters look like Russian, and in any of them not binary data (control
    // characters, NUL among them, more than one in 16). False for a binary file or a text in
    // another language or encoding (Greek, German, Polish in their 8-bit encodings), which is then
    // read as Windows-1251, and deserves a warning.
    bool plausible = true;
};

// At the start of an input, a UTF-16 byte-order mark decides. Else bytes that are all ASCII are
// UTF-8 (`asciiOnly`); bytes that are valid UTF-8, or nearly so (a stray byte among at least 16
// valid characters beyond ASCII) are UTF-8; else the detector of the uchardet library and the
// letter statistics of Russian text choose among the single-byte encodings, Windows-1251 when
// the evidence is thin. Looks at no more than the first DetectionSampleBytes.
DetectedEncoding DetectEncoding(QByteArrayView sample, Sample kind = Sample::Whole,
                                SampleStart start = SampleStart::Input);

// Qt's converters (ICU for the single-byte encodings). TextReader decodes with faster decoders of
// its own; these serve as the reference and for small samples.
QStringDecoder MakeDecoder(Encoding encoding);

// With `byteOrderMark` the first encode() writes one (UTF-8 and UTF-16 only).
QStringEncoder MakeEncoder(Encoding encoding, bool byteOrderMark = false);

// Whether the bytes, read in the given encoding (the user's choice, say), make sense: not binary
// data; UTF-8 as DetectEncoding() takes it, or UTF-16; for a single-byte encoding, letters that
// look like Russian and no other supported encoding that reads them as Russian much better. Texts
// with almost no non-ASCII characters pass. Looks at no more than the first DetectionSampleBytes.
bool ReadsAsText(QByteArrayView bytes, Encoding encoding);

} // namespace miravesk
