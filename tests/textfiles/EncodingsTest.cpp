#include "miravesk/Encodings.h"
#include "ForeignTexts.h"
#include "miravesk/TextFiles.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace miravesk {

void PrintTo(Encoding encoding, std::ostream* out) {
    *out << EncodingName(encoding).toStdString();
}

namespace {

using namespace std::string_view_literals;

// About 300 characters of ordinary Russian prose, capitals, ё and punctuation included.
const QString Prose =
    u"Утром мы вышли из дома рано, ещё до рассвета. Дорога шла через лес, и под ногами "
    "хрустели ветки. Ёжик перебежал тропинку и скрылся в траве. Через час показалась река: "
    "широкая, спокойная, с туманом над водой. Мы сели на берегу, развели костёр и долго "
    "смотрели, как солнце поднимается над деревьями. \"Хорошо здесь\", - сказал Андрей.\n"_qs;

QByteArray Encoded(const QString& text, Encoding encoding, bool byteOrderMark = false) {
    QStringEncoder encoder = MakeEncoder(encoding, byteOrderMark);
    const QByteArray bytes = encoder.encode(text);
    EXPECT_FALSE(encoder.hasError()) << EncodingName(encoding).toStdString();
    return bytes;
}

// The converters agree with the published code pages, byte for byte.
struct KnownBytes {
    Encoding encoding;
    std::string_view privet; // "Привет"
};

class ConverterTest : public ::testing::TestWithParam<KnownBytes> {};

TEST_P(ConverterTest, EncodesAndDecodesLikeTheCodePage) {
    const QByteArray bytes(GetParam().privet.data(), qsizetype(GetParam().privet.size()));
    EXPECT_EQ(Encoded(u"Привет"_qs, GetParam().encoding), bytes);
    QStringDecoder decoder = MakeDecoder(GetParam().encoding);
    EXPECT_EQ(QString(decoder.decode(bytes)), u"Привет"_qs);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, ConverterTest,
    ::testing::Values(
        KnownBytes{Encoding::Windows1251, "\xCF\xF0\xE8\xE2\xE5\xF2"sv},
        KnownBytes{Encoding::Koi8R, "\xF0\xD2\xC9\xD7\xC5\xD4"sv},
        KnownBytes{Encoding::Cp866, "\x8F\xE0\xA8\xA2\xA5\xE2"sv},
        KnownBytes{Encoding::Iso88595, "\xBF\xE0\xD8\xD2\xD5\xE2"sv},
        KnownBytes{Encoding::MacCyrillic, "\x8F\xF0\xE8\xE2\xE5\xF2"sv},
        KnownBytes{Encoding::Utf8, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"sv},
        KnownBytes{Encoding::Utf16LE, "\x1F\x04\x40\x04\x38\x04\x32\x04\x35\x04\x42\x04"sv},
        KnownBytes{Encoding::Utf16BE, "\x04\x1F\x04\x40\x04\x38\x04\x32\x04\x35\x04\x42"sv}));

struct FileCase {
    const char* name;
    Encoding encoding;
    bool byteOrderMark;
};

class DetectedFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(DetectedFileTest, ReadsTheTextInItsEncoding) {
    const FileCase& file = GetParam();
    QString withBreaks = Prose;
    withBreaks.replace(u"\n"_qs, u"\r\n"_qs);
    const DecodedText decoded = DecodeText(Encoded(withBreaks, file.encoding, file.byteOrderMark));
    EXPECT_EQ(decoded.encoding, file.encoding);
    EXPECT_TRUE(decoded.plausible);
    EXPECT_EQ(decoded.text, Prose);
}

INSTANTIATE_TEST_SUITE_P(Encodings, DetectedFileTest,
                         ::testing::Values(FileCase{"Utf8", Encoding::Utf8, false},
                                           FileCase{"Utf8WithBom", Encoding::Utf8, true},
                                           FileCase{"Utf16LEWithBom", Encoding::Utf16LE, true},
                                           FileCase{"Utf16BEWithBom", Encoding::Utf16BE, true},
                                           FileCase{"Windows1251", Encoding::Windows1251, false},
                                           FileCase{"Koi8R", Encoding::Koi8R, false},
                                           FileCase{"Cp866", Encoding::Cp866, false},
                                           FileCase{"Iso88595", Encoding::Iso88595, false},
                                           FileCase{"MacCyrillic", Encoding::MacCyrillic, false}),
                         [](const ::testing::TestParamInfo<FileCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// Russian texts that must read right and without a doubt in every encoding: short ones, mixed
// with English, in capitals, with abbreviations and names. A single word is too little to tell
// its encoding (it reads as Windows-1251) but raises no doubt either.
struct RussianText {
    const char* name;
    QString text;
    bool enoughToTell = true;
};

const RussianText RussianTexts[] = {
    {"a few sentences", u"Кот спал на печке. Вечером пришла соседка и принесла молока.\n"_qs},
    {"mixed with english",
     u"Откройте файл config.ini в редакторе Notepad++ и найдите строку timeout: её значение "
     "задаётся в секундах. Затем перезапустите service через systemctl restart.\n"_qs},
    {"capitals", u"ВНИМАНИЕ! ВЪЕЗД ГРУЗОВОГО ТРАНСПОРТА ЗАПРЕЩЁН. ПО ВСЕМ ВОПРОСАМ ОБРАЩАЙТЕСЬ К "
                 "ДЕЖУРНОМУ ИНЖЕНЕРУ ЩИТОВОЙ, ТЕЛЕФОН 22-15.\n"_qs},
    {"abbreviations and names",
     u"В МГУ и СПбГУ прошёл съезд: ЖКХ, РЖД, МЧС, ГИБДД. Выступили Щербаков, Йылдыз, "
     "Гюльчатай Эргашева и Цзян Хуэй из КНР.\n"_qs},
    {"one word", u"Щука\n"_qs, false},
    {"one long word", u"Достопримечательность\n"_qs, false},
};

class RussianTextTest : public ::testing::TestWithParam<Encoding> {};

TEST_P(RussianTextTest, ReadsRightWithoutADoubt) {
    for (const RussianText& russian : RussianTexts) {
        const DecodedText decoded = DecodeText(Encoded(russian.text, GetParam()));
        if (russian.enoughToTell) {
            EXPECT_EQ(decoded.text, russian.text) << russian.name;
        }
        EXPECT_TRUE(decoded.plausible) << russian.name;
    }
}

INSTANTIATE_TEST_SUITE_P(SingleByte, RussianTextTest,
                         ::testing::Values(Encoding::Windows1251, Encoding::Koi8R, Encoding::Cp866,
                                           Encoding::Iso88595, Encoding::MacCyrillic),
                         [](const ::testing::TestParamInfo<Encoding>& encoding) {
                             QString name = EncodingName(encoding.param);
                             name.remove(u'-').remove(u' ');
                             return name.toStdString();
                         });

// Greek, Western and Central European texts are found out, whichever Cyrillic reading fits them
// best, and read as Windows-1251; a Cyrillic encoding the user chooses for them is doubted too.
TEST(DetectEncoding, TextsInOtherLanguagesDoNotPassForRussian) {
    for (const testing_support::ForeignText& foreign : testing_support::ForeignTexts()) {
        const QByteArray bytes = testing_support::ForeignBytes(foreign);
        ASSERT_FALSE(bytes.isEmpty()) << foreign.name;
        const DetectedEncoding detected = DetectEncoding(bytes);
        EXPECT_FALSE(detected.plausible) << foreign.name;
        EXPECT_EQ(detected.encoding, Encoding::Windows1251) << foreign.name;
        for (const Encoding chosen : {Encoding::Windows1251, Encoding::Koi8R, Encoding::Cp866,
                                      Encoding::Iso88595, Encoding::MacCyrillic}) {
            EXPECT_FALSE(ReadsAsText(bytes, chosen))
                << foreign.name << " as " << EncodingName(chosen).toStdString();
        }
    }
}

// Other languages in Cyrillic letters are read in their encoding and recoded: their letters
// that Russian lacks (і, ї, є, ј, љ, њ) pass through the recoding unchanged.
TEST(DetectEncoding, OtherCyrillicLanguagesReadAsCyrillic) {
    const QString ukrainian =
        u"Їжак пішов до лісу, де росли високі дерева. Вітер гойдав гілля, і птахи співали свої "
        "пісні. Увечері ми зібралися біля річки та розповідали цікаві історії.\n"_qs;
    const QString bulgarian =
        u"Вчера отидохме на планината с приятелите си. Времето беше хубаво и слънцето грееше "
        "силно. Вечерта запалихме огън и пяхме песни до късно през нощта.\n"_qs;
    const QString serbian =
        u"Јуче смо ишли у град да купимо хлеб и млеко. Њена сестра је радила у продавници, а "
        "ђаци су се играли у парку. Ћерка је донела цвеће за мајку.\n"_qs;
    const struct {
        const char* name;
        QString text;
        Encoding encoding;
    } cases[] = {
        {"ukrainian", ukrainian, Encoding::Windows1251},
        {"ukrainian", ukrainian, Encoding::MacCyrillic},
        {"bulgarian", bulgarian, Encoding::Koi8R},
        {"bulgarian", bulgarian, Encoding::Cp866},
        {"serbian", serbian, Encoding::Iso88595},
        {"serbian", serbian, Encoding::Windows1251},
    };
    for (const auto& cyrillic : cases) {
        const DecodedText decoded = DecodeText(Encoded(cyrillic.text, cyrillic.encoding));
        EXPECT_EQ(decoded.text, cyrillic.text)
            << cyrillic.name << " in " << EncodingName(cyrillic.encoding).toStdString();
        EXPECT_TRUE(decoded.plausible)
            << cyrillic.name << " in " << EncodingName(cyrillic.encoding).toStdString();
    }
}

TEST(DecodeText, Utf16EndsAtFirstNulCharacterNotAtFirstZeroByte) {
    const QByteArray bytes = Encoded(u"Да\nнет\0хвост"_qs, Encoding::Utf16LE, true);
    ASSERT_EQ(bytes.indexOf('\0'), 7); // the high byte of the line feed
    const DecodedText decoded = DecodeText(bytes);
    EXPECT_EQ(decoded.encoding, Encoding::Utf16LE);
    EXPECT_EQ(decoded.text, u"Да\nнет"_qs);
}

TEST(DecodeText, Utf16UnpairedSurrogatesBecomeReplacementCharacters) {
    // A high surrogate before a letter, and a low one alone: no file format can hold either.
    const QByteArray bytes("\xFF\xFE\x00\xD8\x30\x04\x00\xDC\x0A\x00", 10);
    const DecodedText decoded = DecodeText(bytes);
    EXPECT_EQ(decoded.encoding, Encoding::Utf16LE);
    EXPECT_EQ(decoded.text, u"\uFFFD\u0430\uFFFD\n"_qs);
    EXPECT_EQ(decoded.replacedBytes, 4); // two units of two bytes
    EXPECT_EQ(DecodeText(EncodeTextFile(decoded.text)).text, decoded.text);
}

TEST(DecodeText, Utf16WithOddByteCountEndsInAReplacement) {
    const DecodedText decoded = DecodeText(Encoded(u"Да"_qs, Encoding::Utf16BE, true) + 'x');
    EXPECT_EQ(decoded.encoding, Encoding::Utf16BE);
    EXPECT_EQ(decoded.text, u"Да\uFFFD"_qs);
    EXPECT_EQ(decoded.replacedBytes, 1);
}

TEST(DecodeText, ShortWindows1251LeftoversStayWindows1251) {
    // A saved result with a letter no rule covered must load back as it was saved.
    for (const QString& text :
         {u"Kiїv"_qs, u"ў"_qs, u"Eto ё i Ё"_qs, u"№ 5 — «Da»"_qs, u"Sch'uka, Ї"_qs}) {
        const DecodedText decoded = DecodeText(EncodeTextFile(text));
        EXPECT_EQ(decoded.encoding, Encoding::Windows1251) << text.toStdString();
        EXPECT_EQ(decoded.text, text);
        EXPECT_TRUE(decoded.plausible);
    }
}

TEST(DecodeText, BinaryDataIsImplausibleAndKeepsEveryByte) {
    QByteArray bytes;
    for (int i = 0; i < 600; ++i) {
        bytes.append(char(1 + (i * 37) % 255));
    }
    const DecodedText decoded = DecodeText(bytes.replace('\r', ' ').replace('\n', ' '));
    EXPECT_FALSE(decoded.plausible);
    EXPECT_EQ(decoded.encoding, Encoding::Windows1251);
    EXPECT_EQ(EncodeTextFile(decoded.text), bytes);
}

TEST(DecodeText, AsciiReadsAsUtf8) {
    const DecodedText decoded = DecodeText("plain text\r\n");
    EXPECT_EQ(decoded.encoding, Encoding::Utf8);
    EXPECT_EQ(decoded.text, u"plain text\n"_qs);
}

TEST(DecodeText, ChosenEncodingWins) {
    const QByteArray koi8 = Encoded(Prose, Encoding::Koi8R);
    const DecodedText right = DecodeText(koi8, Encoding::Koi8R);
    EXPECT_EQ(right.text, Prose);
    EXPECT_TRUE(right.plausible);
    const DecodedText wrong = DecodeText(koi8, Encoding::Windows1251);
    EXPECT_EQ(wrong.encoding, Encoding::Windows1251);
    EXPECT_NE(wrong.text, Prose);
    EXPECT_FALSE(wrong.plausible);
    const DecodedText notUtf8 = DecodeText(koi8, Encoding::Utf8);
    EXPECT_TRUE(notUtf8.text.contains(QChar(0xFFFD)));
    EXPECT_FALSE(notUtf8.plausible);
}

TEST(DetectEncoding, PrefixMayEndInsideAUtf8Character) {
    const QByteArray bytes = Encoded(Prose, Encoding::Utf8);
    const QByteArrayView cut = QByteArrayView(bytes).first(bytes.indexOf("\xD0\xB2") + 1);
    EXPECT_EQ(DetectEncoding(cut, Sample::Prefix).encoding, Encoding::Utf8);
    EXPECT_NE(DetectEncoding(cut, Sample::Whole).encoding, Encoding::Utf8);
}

TEST(DetectEncoding, AsciiOnlyIsSaidSo) {
    const DetectedEncoding detected = DetectEncoding("Hello\r\n", Sample::Prefix);
    EXPECT_TRUE(detected.asciiOnly);
    EXPECT_EQ(detected.encoding, Encoding::Utf8);
}

TEST(EncodingNames, EveryEncodingIsFoundByItsShownName) {
    for (const Encoding encoding : SupportedEncodings()) {
        EXPECT_EQ(EncodingByName(EncodingName(encoding)), encoding);
        EXPECT_TRUE(MakeDecoder(encoding).isValid()) << EncodingName(encoding).toStdString();
        EXPECT_TRUE(MakeEncoder(encoding).isValid()) << EncodingName(encoding).toStdString();
    }
}

TEST(EncodingNames, UsualAliasesAreAccepted) {
    const std::pair<const char*, std::optional<Encoding>> cases[] = {
        {"cp1251", Encoding::Windows1251},
        {"WINDOWS-1251", Encoding::Windows1251},
        {"koi8-r", Encoding::Koi8R},
        {"KOI8R", Encoding::Koi8R},
        {"ibm866", Encoding::Cp866},
        {"cp866", Encoding::Cp866},
        {"iso_8859-5", Encoding::Iso88595},
        {"x-mac-cyrillic", Encoding::MacCyrillic},
        {"MacCyrillic", Encoding::MacCyrillic},
        {"utf8", Encoding::Utf8},
        {"UTF-16le", Encoding::Utf16LE},
        {"utf-16BE", Encoding::Utf16BE},
        {"latin1", std::nullopt},
        {"", std::nullopt},
        {"utf-16", std::nullopt},
    };
    for (const auto& [name, encoding] : cases) {
        EXPECT_EQ(EncodingByName(QString::fromLatin1(name)), encoding) << name;
    }
}

struct SaveCase {
    const char* name;
    SaveFormat format;
    QString text;
    std::string_view bytes;
};

class SaveFormatTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveFormatTest, GivesFileBytes) {
    const QByteArray expected(GetParam().bytes.data(), qsizetype(GetParam().bytes.size()));
    EXPECT_EQ(EncodeTextFile(GetParam().text, GetParam().format), expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveFormatTest,
                         ::testing::Values(SaveCase{"Windows1251CrLf", SaveFormat::Windows1251CrLf,
                                                    u"Да\nї\n"_qs, "\xC4\xE0\r\n\xBF\r\n"sv},
                                           SaveCase{"Windows1251FallsBackToUtf8",
                                                    SaveFormat::Windows1251CrLf, u"ä\n"_qs,
                                                    "\xC3\xA4\r\n"sv},
                                           SaveCase{"Utf8Lf", SaveFormat::Utf8Lf, u"Да\nnet\n"_qs,
                                                    "\xD0\x94\xD0\xB0\nnet\n"sv},
                                           SaveCase{"Utf8CrLf", SaveFormat::Utf8CrLf, u"Да\nnet"_qs,
                                                    "\xD0\x94\xD0\xB0\r\nnet"sv}),
                         [](const ::testing::TestParamInfo<SaveCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST(SaveFormats, NumbersAndNamesAreFixed) {
    EXPECT_EQ(SaveFormatFromNumber(0), SaveFormat::Windows1251CrLf);
    EXPECT_EQ(SaveFormatFromNumber(1), SaveFormat::Utf8Lf);
    EXPECT_EQ(SaveFormatFromNumber(2), SaveFormat::Utf8CrLf);
    EXPECT_EQ(SaveFormatFromNumber(3), std::nullopt);
    EXPECT_EQ(SaveFormatFromNumber(-1), std::nullopt);
    EXPECT_EQ(SaveFormatName(SaveFormat::Windows1251CrLf), u"Windows-1251, CR LF"_qs);
    EXPECT_EQ(SaveFormatName(SaveFormat::Utf8Lf), u"UTF-8, LF"_qs);
    EXPECT_EQ(SaveFormatName(SaveFormat::Utf8CrLf), u"UTF-8, CR LF"_qs);
}

TEST(SaveFormats, EverySavedFormatLoadsBack) {
    const QString text = u"Sch'uka i ёж\n№ 5 — Kiїv 😀\n\n"_qs;
    for (const SaveFormat format : SaveFormats()) {
        EXPECT_EQ(DecodeTextFile(EncodeTextFile(text, format)), text)
            << SaveFormatName(format).toStdString();
    }
}

} // namespace
} // namespace miravesk
