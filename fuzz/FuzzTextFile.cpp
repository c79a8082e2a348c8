// Loading a text file for the source pane, and saving the pane's text: decoding, the line-break
// rules, the NUL cut and the encoding chosen on saving.

#include "FuzzCheck.h"
#include "miravesk/TextFiles.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

bool HasLoneLineBreak(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 == bytes.size() || bytes[i + 1] != '\n')
                return true;
            ++i;
        } else if (bytes[i] == '\n') {
            return true;
        }
    }
    return false;
}

bool HasNonAscii(const QByteArray& bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

// The one byte that Windows-1251 leaves without a character.
constexpr char kUndefinedWindows1251Byte = '\x98';

// Bytes that a save writes back the same once the loader has read them as Windows-1251 (or as
// plain ASCII).
bool IsPlainWindows1251File(const QByteArray& bytes) {
    return !bytes.contains('\0') && !HasLoneLineBreak(bytes) &&
           !bytes.contains(kUndefinedWindows1251Byte);
}

bool ReadAsWindows1251(const miravesk::DecodedText& decoded, const QByteArray& bytes) {
    return decoded.encoding == miravesk::Encoding::Windows1251 || !HasNonAscii(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const miravesk::DecodedText decoded = miravesk::DecodeText(bytes);
    const QString& text = decoded.text;

    // Every line break ends as one '\n', as the pane holds it; nothing from the first NUL on.
    FUZZ_CHECK(!text.contains(u'\r'));
    FUZZ_CHECK(!text.contains(QChar(0)));
    const bool utf16 = decoded.encoding == miravesk::Encoding::Utf16LE ||
                       decoded.encoding == miravesk::Encoding::Utf16BE;
    if (!utf16) {
        const qsizetype firstNul = bytes.indexOf('\0');
        const qsizetype kept = firstNul < 0 ? bytes.size() : firstNul;
        FUZZ_CHECK(text.size() <= kept);
        FUZZ_CHECK(text.count(u'\n') <=
                   bytes.first(kept).count('\r') + bytes.first(kept).count('\n'));
    }

    const QByteArray saved = miravesk::EncodeTextFile(text);
    FUZZ_CHECK(!HasLoneLineBreak(saved));
    if (ReadAsWindows1251(decoded, bytes) && IsPlainWindows1251File(bytes))
        FUZZ_CHECK(saved == bytes);

    // Saving and loading again gives the text back, except where the saved bytes are ambiguous:
    // Windows-1251 bytes that happen to form valid UTF-8, begin with a UTF-16 byte-order mark or
    // read better in another Cyrillic encoding, or a UTF-8 text that itself starts with the
    // byte-order mark that loading drops.
    QByteArray utf8 = text.toUtf8();
    utf8.replace("\n", "\r\n");
    const bool savedAsUtf8 = saved == utf8;
    const bool readsAsUtf8 = HasNonAscii(saved) && QByteArrayView(saved).isValidUtf8();
    const miravesk::DecodedText reloaded = miravesk::DecodeText(saved);
    const bool ambiguous = savedAsUtf8 ? text.startsWith(QChar(0xFEFF))
                                       : readsAsUtf8 || !ReadAsWindows1251(reloaded, saved);
    if (!ambiguous)
        FUZZ_CHECK(reloaded.text == text);
    return 0;
}
