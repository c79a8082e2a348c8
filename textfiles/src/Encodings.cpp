#include "miravesk/Encodings.h"

#include "LetterStatistics.h"

#include "miravesk/Utf.h"

#include <uchardet/uchardet.h>

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace miravesk {

namespace {

struct EncodingEntry {
    Encoding encoding;
    const char* shownName;
    const char* converterName; // for the ICU converters; unused for UTF-8 and UTF-16
    const char* detectorName;  // as the uchardet library names it
    std::array<const char*, 3> aliases;
};

constexpr std::array<EncodingEntry, 8> Entries = {{
    {Encoding::Utf8, "UTF-8", "UTF-8", "UTF-8", {"utf8", nullptr, nullptr}},
    {Encoding::Utf16LE, "UTF-16LE", "UTF-16LE", "UTF-16LE", {"utf16le", nullptr, nullptr}},
    {Encoding::Utf16BE, "UTF-16BE", "UTF-16BE", "UTF-16BE", {"utf16be", nullptr, nullptr}},
    {Encoding::Windows1251,
     "Windows-1251",
     "windows-1251",
     "WINDOWS-1251",
     {"windows1251", "cp1251", nullptr}},
    {Encoding::Koi8R, "KOI8-R", "KOI8-R", "KOI8-R", {"koi8r", "koi8", nullptr}},
    {Encoding::Cp866, "CP866", "IBM866", "IBM866", {"cp866", "ibm866", "866"}},
    {Encoding::Iso88595,
     "ISO-8859-5",
     "ISO-8859-5",
     "ISO-8859-5",
     {"iso88595", "cyrillic", nullptr}},
    {Encoding::MacCyrillic,
     "Mac Cyrillic",
     "x-mac-cyrillic",
     "MAC-CYRILLIC",
     {"maccyrillic", "xmaccyrillic", "macintoshcyrillic"}},
}};

constexpr std::array<Encoding, 8> Order = {
    Encoding::Utf8,  Encoding::Utf16LE, Encoding::Utf16BE,  Encoding::Windows1251,
    Encoding::Koi8R, Encoding::Cp866,   Encoding::Iso88595, Encoding::MacCyrillic,
};

// The candidates when a text is neither UTF-8 nor marked as UTF-16; the first is the default.
constexpr std::array<Encoding, 5> SingleByte = {
    Encoding::Windows1251, Encoding::Koi8R,       Encoding::Cp866,
    Encoding::Iso88595,    Encoding::MacCyrillic,
};

// Evidence, in the units of the letter score, that another reading needs before it replaces
// Windows-1251, and the weight of the uchardet library's own choice. A single letter that reads
// better elsewhere (a leftover "ї" in a saved result) keeps Windows-1251; a line of text does not.
constexpr double DefaultPreference = 12.0;
constexpr double DetectorPreference = 8.0;

// Texts with fewer non-ASCII characters than this give no grounds for a warning.
constexpr qsizetype MinCharactersToJudge = 8;
// Russian prose scores -3.1 per character (-3.4 in the worst of 1000 pieces of 200 bytes), binary
// data about -9. Wrong readings of Russian text score from -3.1 (Mac Cyrillic and Windows-1251,
// which differ little) to -11, so it is the comparison between readings that finds them.
constexpr double LowestPlausibleScore = -5.0;
// Two Russian letters in a row score -2.6 a pair in Russian prose (-3.05 in the worst of pieces
// of 100 characters of the program's own texts, against counts from the other half of them);
// Bulgarian and Ukrainian score -2.9 and -2.5. Greek read as KOI8-R, the closest of the wrong
// readings, scores -3.7 at best. Texts with fewer pairs than MinPairsToJudge are not judged by
// them: a short note with a name or an abbreviation in it strays too far.
constexpr double LowestPlausiblePairScore = -3.5;
constexpr qsizetype MinPairsToJudge = 60;

const EncodingEntry& EntryOf(Encoding encoding) {
    return *std::find_if(Entries.begin(), Entries.end(), [encoding](const EncodingEntry& entry) {
        return entry.encoding == encoding;
    });
}

QString Normalized(QStringView name) {
    QString normalized;
    for (const QChar c : name) {
        if (c != u'-' && c != u'_' && c != u' ') {
            normalized.append(c.toLower());
        }
    }
    return normalized;
}

// A text with more control characters than one in this many (and at least
// MinCharactersToJudge) is taken for binary data. Tabs, line breaks, form feeds and escapes (of
// coloured logs) are at home in text.
constexpr qsizetype ControlShareOfBinary = 16;

bool IsBinaryControl(char16_t c) {
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\v' && c != u'\f' && c != u'\r' &&
            c != 0x1B) ||
           c == 0x7F;
}

bool LooksBinary(QStringView text) {
    const auto controls = std::count_if(text.begin(), text.end(),
                                        [](QChar c) { return IsBinaryControl(c.unicode()); });
    return controls >= MinCharactersToJudge && controls * ControlShareOfBinary > text.size();
}

// Bytes that are almost all valid UTF-8 are UTF-8 with a few stray bytes (a cut copy, one
// damaged byte); each maximal invalid run then needs this many valid characters beyond ASCII.
// Text in a single-byte encoding forms a valid sequence only now and then.
constexpr qsizetype ValidCharactersPerStrayByte = 16;

bool ReadsAsUtf8(QByteArrayView bytes) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = in + bytes.size();
    qsizetype valid = 0;
    qsizetype stray = 0;
    while (in != end) {
        if (*in < 0x80) {
            ++in;
            continue;
        }
        const Utf8Character character = ReadUtf8Character(in, end);
        if (character.kind == Utf8Character::Kind::Valid)
            ++valid;
        else
            stray += static_cast<qsizetype>(character.length);
        in += character.length;
    }
    return stray == 0 ||
           (valid >= MinCharactersToJudge && valid >= stray * ValidCharactersPerStrayByte);
}

bool HasNonAscii(QByteArrayView bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

// The sample without a UTF-8 sequence that its end cuts short.
QByteArrayView WithoutCutCharacter(QByteArrayView bytes) {
    return bytes.first(static_cast<qsizetype>(
        WithoutCutUtf8Character(
            std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())))
            .size()));
}

std::optional<Encoding> ByteOrderMark(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE")) {
        return Encoding::Utf16LE;
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return Encoding::Utf16BE;
    }
    return std::nullopt;
}

std::optional<Encoding> FromDetectorName(const char* name) {
    for (const EncodingEntry& entry : Entries) {
        if (qstricmp(name, entry.detectorName) == 0) {
            return entry.encoding;
        }
    }
    return std::nullopt;
}

std::optional<Encoding> AskDetector(QByteArrayView bytes) {
    const std::unique_ptr<uchardet, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                         &uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), bytes.data(),
                                          static_cast<size_t>(bytes.size())) != 0) {
        return std::nullopt;
    }
    uchardet_data_end(detector.get());
    return FromDetectorName(uchardet_get_charset(detector.get()));
}

QString DecodeWhole(QByteArrayView bytes, Encoding encoding) {
    QStringDecoder decoder(EntryOf(encoding).converterName, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

bool IsPlausible(const LetterScore& letters) {
    if (letters.counted < MinCharactersToJudge) {
        return true;
    }
    return letters.perCharacter() >= LowestPlausibleScore &&
           (letters.letterPairs < MinPairsToJudge || letters.perPair() >= LowestPlausiblePairScore);
}

using CandidateScores = std::array<LetterScore, SingleByte.size()>;

CandidateScores ScoreCandidates(QByteArrayView bytes) {
    CandidateScores letters;
    for (std::size_t i = 0; i < SingleByte.size(); ++i) {
        letters[i] = ScoreAsRussian(DecodeWhole(bytes, SingleByte[i]));
    }
    return letters;
}

// The plausible candidate that fits best, preferring Windows-1251 and the detector's choice.
std::optional<std::size_t> BestCandidate(const CandidateScores& letters,
                                         std::optional<Encoding> detectorChoice) {
    std::optional<std::size_t> best;
    double bestScore = 0;
    for (std::size_t i = 0; i < SingleByte.size(); ++i) {
        if (!IsPlausible(letters[i])) {
            continue;
        }
        double score = letters[i].total;
        if (SingleByte[i] == Encoding::Windows1251) {
            score += DefaultPreference;
        }
        if (SingleByte[i] == detectorChoice) {
            score += DetectorPreference;
        }
        if (!best || score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

DetectedEncoding ChooseSingleByte(QByteArrayView bytes) {
    constexpr Encoding fallback = Encoding::Windows1251;
    const CandidateScores letters = ScoreCandidates(bytes);
    if (letters[0].counted < MinCharactersToJudge) {
        return DetectedEncoding{fallback, false, true}; // too little to go on
    }
    const std::optional<std::size_t> best = BestCandidate(letters, AskDetector(bytes));
    if (!best) {
        return DetectedEncoding{fallback, false, false};
    }
    return DetectedEncoding{SingleByte[*best], false, true};
}

} // namespace

std::span<const Encoding> SupportedEncodings() {
    return Order;
}

QString EncodingName(Encoding encoding) {
    return QString::fromLatin1(EntryOf(encoding).shownName);
}

std::optional<Encoding> EncodingByName(QStringView name) {
    const QString wanted = Normalized(name);
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    for (const EncodingEntry& entry : Entries) {
        if (wanted == Normalized(QString::fromLatin1(entry.shownName)) ||
            wanted == Normalized(QString::fromLatin1(entry.converterName))) {
            return entry.encoding;
        }
        for (const char* alias : entry.aliases) {
            if (alias != nullptr && wanted == QLatin1StringView(alias)) {
                return entry.encoding;
            }
        }
    }
    return std::nullopt;
}

DetectedEncoding DetectEncoding(QByteArrayView sample, Sample kind, SampleStart start) {
    if (start == SampleStart::Input) {
        if (const std::optional<Encoding> marked = ByteOrderMark(sample)) {
            const QByteArrayView units =
                sample.first(std::min(sample.size(), DetectionSampleBytes));
            QStringDecoder decoder = MakeDecoder(*marked);
            return DetectedEncoding{*marked, false, !LooksBinary(QString(decoder.decode(units)))};
        }
    }
    QByteArrayView bytes = sample.first(std::min(sample.size(), DetectionSampleBytes));
    const bool cut = kind == Sample::Prefix || bytes.size() < sample.size();
    if (!HasNonAscii(bytes)) {
        return DetectedEncoding{Encoding::Utf8, true, !LooksBinary(QString::fromLatin1(bytes))};
    }
    if (ReadsAsUtf8(cut ? WithoutCutCharacter(bytes) : bytes)) {
        return DetectedEncoding{
            Encoding::Utf8, false,
            !LooksBinary(QString::fromUtf8(cut ? WithoutCutCharacter(bytes) : bytes))};
    }
    DetectedEncoding chosen = ChooseSingleByte(bytes);
    chosen.plausible = chosen.plausible && !LooksBinary(DecodeWhole(bytes, chosen.encoding));
    return chosen;
}

bool IsUnicodeEncoding(Encoding encoding) {
    return encoding == Encoding::Utf8 || encoding == Encoding::Utf16LE ||
           encoding == Encoding::Utf16BE;
}

QStringDecoder MakeDecoder(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return QStringDecoder(QStringConverter::Utf8);
    case Encoding::Utf16LE:
        return QStringDecoder(QStringConverter::Utf16LE);
    case Encoding::Utf16BE:
        return QStringDecoder(QStringConverter::Utf16BE);
    default:
        return QStringDecoder(EntryOf(encoding).converterName);
    }
}

QStringEncoder MakeEncoder(Encoding encoding, bool byteOrderMark) {
    const QStringConverter::Flags flags =
        byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default;
    switch (encoding) {
    case Encoding::Utf8:
        return QStringEncoder(QStringConverter::Utf8, flags);
    case Encoding::Utf16LE:
        return QStringEncoder(QStringConverter::Utf16LE, flags);
    case Encoding::Utf16BE:
        return QStringEncoder(QStringConverter::Utf16BE, flags);
    default:
        return QStringEncoder(EntryOf(encoding).converterName);
    }
}

bool ReadsAsText(QByteArrayView bytes, Encoding encoding) {
    bytes = bytes.first(std::min(bytes.size(), DetectionSampleBytes));
    if (LooksBinary(DecodeWhole(bytes, encoding)))
        return false;
    if (encoding == Encoding::Utf8)
        return ReadsAsUtf8(WithoutCutCharacter(bytes));
    const auto* const chosen = std::find(SingleByte.begin(), SingleByte.end(), encoding);
    if (chosen == SingleByte.end())
        return true; // UTF-16: every pair of bytes is a unit

    const CandidateScores letters = ScoreCandidates(bytes);
    const auto index = static_cast<std::size_t>(chosen - SingleByte.begin());
    if (letters[index].counted < MinCharactersToJudge) {
        return true;
    }
    if (!IsPlausible(letters[index])) {
        return false;
    }
    // The user's choice counts as the detector's would: another reading wins only with clear
    // evidence.
    return BestCandidate(letters, encoding) == index;
}

} // namespace miravesk
