#include "TestSupport.h"

#include "miravesk/RegistryExport.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace miravesk {
namespace {

using SettingsMap = QSettings::SettingsMap;

const QByteArray kTop = "Miravesk Registry Export Version 1\n\n[HKEY_CURRENT_USER\\Velmorin]\n";

QVariant Typed(std::uint32_t type, const QByteArray& data) {
    return QVariant::fromValue(RegistryValue{type, data});
}

QVariant Text(const char16_t* text) {
    return QString::fromStdU16String(text);
}

struct ParseCase {
    const char* name;
    QByteArray file;
    SettingsMap expected;
};

class ParseWellFormedTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseWellFormedTest, ReadsValuesWithTheirTypes) {
    SettingsMap values;
    ASSERT_TRUE(ParseRegistryExport(GetParam().file, values));
    EXPECT_EQ(values, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParseWellFormedTest,
    testing::Values(
        ParseCase{"NoValues", kTop, {}},
        ParseCase{"NoFinalLineBreak", kTop + "\"A\"=dword:00000001", {{"A", 1}}},
        ParseCase{"Dwords",
                  kTop + "\"A\"=dword:0000000a\n\"B\"=dword:FFFFFFFF\n\"C\"=dword:7\n"
                         "\"D\"=dword:80000008\n",
                  {{"A", 10}, {"B", -1}, {"C", 7}, {"D", static_cast<int>(0x80000008u)}}},
        ParseCase{"EscapedTexts",
                  kTop + R"("Q"="say \"hi\" to C:\\x\\"
"a\"b\\c"=""
)",
                  {{"Q", Text(u"say \"hi\" to C:\\x\\")}, {"a\"b\\c", Text(u"")}}},
        ParseCase{"Utf8Texts",
                  kTop + "\"\xD0\x98\xD0\xBC\xD1\x8F\"=\"\xD0\xA9 \xF0\x9F\x98\x80\"\n",
                  {{QString::fromUtf8("\xD0\x98\xD0\xBC\xD1\x8F"), Text(u"Щ 😀")}}},
        ParseCase{"HexOfOtherTypes",
                  kTop + "\"E\"=hex(2):25,54,25,00\n\"B\"=hex:01,ff\n\"N\"=hex(0):\n"
                         "\"Q\"=hex(b):01,00,00,00,00,00,00,00\n\"X\"=hex(FFFFFFFF):aa\n",
                  {{"E", Typed(2, QByteArray("%T%\0", 4))},
                   {"B", Typed(3, "\x01\xff")},
                   {"N", Typed(0, "")},
                   {"Q", Typed(11, QByteArray("\x01\0\0\0\0\0\0\0", 8))},
                   {"X", Typed(0xFFFFFFFFu, "\xaa")}}},
        ParseCase{"HexOfTextAndDword",
                  kTop + "\"S\"=hex(1):41,00,42\n\"D\"=hex(4):0a,00,00,00\n\"L\"=hex(4):0a,00\n",
                  {{"S", QString::fromUtf16(u"A\0B", 3)},
                   {"D", 10},
                   {"L", Typed(4, QByteArray("\x0a\x00", 2))}}},
        // Texts that are not UTF-8 keep their bytes; whoever reads them decides.
        ParseCase{"TextThatIsNotUtf8",
                  kTop + "\"Q\"=\"\xC9\xE0\"\n\"H\"=hex(1):ff\n",
                  {{"Q", Typed(1, "\xC9\xE0")}, {"H", Typed(1, "\xff")}}},
        ParseCase{"HandEditedLayout",
                  "\xEF\xBB\xBF"
                  "Miravesk Registry Export Version 1  \r\n"
                  "; written by hand\r\n"
                  "\r\n"
                  "[HKEY_CURRENT_USER\\Velmorin]\r\n"
                  "  \"A\" = dword:00000001 \r\n"
                  "\t; a comment between values\r\n"
                  "\r\n"
                  "\"B\"=hex(3):01,02,\\\r\n"
                  "    03 , 04\r\n",
                  {{"A", 1}, {"B", Typed(3, "\x01\x02\x03\x04")}}},
        ParseCase{
            "LaterDuplicateWins", kTop + "\"A\"=dword:1\n\"A\"=\"two\"\n", {{"A", Text(u"two")}}}),
    CaseName());

struct DamagedCase {
    const char* name;
    QByteArray file;
};

class ParseDamagedTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(ParseDamagedTest, RejectsTheWholeFile) {
    SettingsMap values{{"left over", 1}};
    EXPECT_FALSE(ParseRegistryExport(GetParam().file, values));
    EXPECT_TRUE(values.isEmpty());
}

QByteArray Truncated() {
    const QByteArray whole = kTop + "\"letter0\"=\"Sch\"\n\"letter1\"=\"sch\"\n";
    return whole.left(whole.indexOf("sch\"") + 2);
}

QByteArray Garbage() {
    std::mt19937 random(7);
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.append(static_cast<char>(random() & 0xFF));
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParseDamagedTest,
    testing::Values(
        DamagedCase{"Empty", ""}, DamagedCase{"Garbage", Garbage()},
        DamagedCase{"HeaderOnly", "Miravesk Registry Export Version 1\n"},
        DamagedCase{"OtherHeader", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Velmorin]\n"},
        DamagedCase{"NulInHeader", QByteArray("Miravesk\0Registry Export Version 1\n", 35)},
        DamagedCase{"OtherKey", "Miravesk Registry Export Version 1\n[HKEY_CURRENT_USER\\Other]\n"},
        DamagedCase{"SecondKey", kTop + "[HKEY_CURRENT_USER\\Velmorin]\n"},
        DamagedCase{"ValueBeforeKey", "Miravesk Registry Export Version 1\n\"A\"=dword:1\n"
                                      "[HKEY_CURRENT_USER\\Velmorin]\n"},
        DamagedCase{"Truncated", Truncated()},
        DamagedCase{"QuoteBrokenByLineEnd", kTop + "\"A\"=\"one\ntwo\"\n"},
        DamagedCase{"UnknownEscape", kTop + "\"A\"=\"\\n\"\n"},
        DamagedCase{"MissingEquals", kTop + "\"A\" dword:1\n"},
        DamagedCase{"UnknownDataForm", kTop + "\"A\"=qword:1\n"},
        DamagedCase{"DwordTooLong", kTop + "\"A\"=dword:100000000\n"},
        DamagedCase{"DwordWithoutDigits", kTop + "\"A\"=dword:\n"},
        DamagedCase{"HexDigitMissing", kTop + "\"A\"=hex:1\n"},
        DamagedCase{"HexTrailingComma", kTop + "\"A\"=hex:01,\n"},
        DamagedCase{"HexContinuedAtEnd", kTop + "\"A\"=hex:01,\\"},
        DamagedCase{"HexTypeNotClosed", kTop + "\"A\"=hex(2:01\n"},
        DamagedCase{"TextAfterValue", kTop + "\"A\"=dword:1 x\n"},
        DamagedCase{"EmptyName", kTop + "\"\"=dword:1\n"},
        DamagedCase{"ControlCharacterInName", kTop + "\"A\tB\"=dword:1\n"},
        DamagedCase{"NameNotUtf8", kTop + "\"\xff\"=dword:1\n"},
        DamagedCase{"DefaultValue", kTop + "@=\"x\"\n"},
        DamagedCase{"DeletedValue", kTop + "\"A\"=-\n"},
        DamagedCase{"LoneCarriageReturn", kTop + "\"A\"=dword:1\r\"B\"=dword:2\n"}),
    CaseName());

QByteArray PaddedFile(qsizetype size) {
    QByteArray file = kTop + "\"A\"=dword:1\n;";
    file.append(size - file.size(), 'x');
    return file;
}

TEST(ParseRegistryExportTest, FilesAboveTheSizeLimitAreDamaged) {
    SettingsMap values;
    EXPECT_TRUE(ParseRegistryExport(PaddedFile(kMaxRegistryExportBytes), values));
    EXPECT_EQ(values, (SettingsMap{{"A", 1}}));
    EXPECT_FALSE(ParseRegistryExport(PaddedFile(kMaxRegistryExportBytes + 1), values));
}

TEST(WriteRegistryExportTest, WritesTheSettingsValuesFirstInTheirOrder) {
    const SettingsMap values{
        {"letter1", Text(u"a")},
        {"Zeta", 1},
        {"ToolBar", 1},
        {"Alpha", Typed(2, "%T%")},
        {"FontColor", static_cast<int>(0x80000008u)},
        {"letter0", Text(u"\"Ä\"\\")},
        {"FontName", Text(u"Tab\there")},
        {"letter10", Text(u"")},
    };
    const QByteArray expected = kTop + R"("ToolBar"=dword:00000001
"FontName"=hex(1):54,61,62,09,68,65,72,65
"FontColor"=dword:80000008
"letter0"="\"Ä\"\\"
"letter1"="a"
"letter10"=""
"Alpha"=hex(2):25,54,25
"Zeta"=dword:00000001
)";
    EXPECT_EQ(WriteRegistryExport(values), expected);
}

struct UnwritableCase {
    const char* name;
    SettingsMap values;
};

class WriteUnwritableTest : public testing::TestWithParam<UnwritableCase> {};

TEST_P(WriteUnwritableTest, WritesNothing) {
    EXPECT_EQ(WriteRegistryExport(GetParam().values), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, WriteUnwritableTest,
    testing::Values(UnwritableCase{"Double", {{"A", 1.5}}},
                    UnwritableCase{"ByteArray", {{"A", QByteArray("x")}}},
                    UnwritableCase{"StoredValueOfOtherType", {{"ToolBar", true}}},
                    UnwritableCase{"EmptyName", {{"", 1}}},
                    UnwritableCase{"LineBreakInName", {{"A\nB", 1}}},
                    UnwritableCase{"UnpairedSurrogateInName", {{QString(QChar(0xD800)), 1}}},
                    UnwritableCase{
                        "AboveTheSizeLimit",
                        {{"A", Typed(3, QByteArray(kMaxRegistryExportBytes / 3, 'x'))}}}),
    CaseName());

TEST(RegistryExportRoundTripTest, EveryKindOfValueReadsBackEqual) {
    SettingsMap values{
        {"ToolBar", 0},
        {"FontSize", std::numeric_limits<int>::max()},
        {"FontColor", std::numeric_limits<int>::min()},
        {"WordWrap", -1},
        {"letter0", Text(u"")},
        {"letter1", Text(u"\"\\\"\\")},
        {"letter2", QString::fromUtf16(u"a\0b", 3)},
        {"letter3", Text(u"\r\n\t\x7f")},
        {"letter4", Text(u"😀𝄞ẞΩЩ")},
        {"letter5", Text(u"\xFEFF"
                         u"BOM")},
        {"letter6", Typed(1, "\xC9\xE0\xFF")},
        {"FontName", Typed(2, "%SystemRoot%\\Fonts")},
        {"Empty binary", Typed(3, "")},
        {"Short dword", Typed(4, "\x01\x02\x03")},
        {"Long dword", Typed(4, "\x01\x02\x03\x04\x05")},
        {"Multi", Typed(7, QByteArray("a\0b\0\0", 5))},
        {"Qword", Typed(11, "12345678")},
        {"Odd type", Typed(0xFFFFFFFFu, QByteArray("\x00\xff", 2))},
        {QString::fromUtf16(u"Имя = [x] ; \"q\" \\"), 5},
    };
    const std::optional<QByteArray> file = WriteRegistryExport(values);
    ASSERT_TRUE(file);
    SettingsMap readBack;
    ASSERT_TRUE(ParseRegistryExport(*file, readBack)) << file->toStdString();
    EXPECT_EQ(readBack, values) << file->toStdString();
}

TEST(RegistryExportRoundTripTest, WhateverParsesIsWrittenBackEqual) {
    // Mutants of a file that uses every form the reader knows.
    const QByteArray seed = "\xEF\xBB\xBF" + kTop +
                            "; note\r\n\"A\"=dword:0000000a\n\"B\"=\"x \\\"y\\\" \\\\z\"\n"
                            "\"C\"=hex(2):25,00\n\"D\"=hex:01,\\\n  02\n\"E\"=hex(1):41,00,42\n"
                            "\"F\"=hex(4):01,00,00,00\n\"G\"=\"\xD0\xA9\"\n";
    const QByteArray alphabet = "\"\\=,:;()[]x0Aa \t\r\n\xD0\xA9\xFF";
    std::mt19937 random(12345);
    int parsed = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray mutant = seed;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            const auto at = static_cast<qsizetype>(random() % static_cast<unsigned>(mutant.size()));
            const char ch = alphabet[static_cast<qsizetype>(random() % alphabet.size())];
            switch (random() % 3) {
            case 0:
                mutant[at] = ch;
                break;
            case 1:
                mutant.insert(at, ch);
                break;
            default:
                mutant.remove(at, 1);
                break;
            }
        }
        SettingsMap values;
        if (!ParseRegistryExport(mutant, values))
            continue;
        ++parsed;
        const std::optional<QByteArray> written = WriteRegistryExport(values);
        ASSERT_TRUE(written) << mutant.toStdString();
        SettingsMap readBack;
        ASSERT_TRUE(ParseRegistryExport(*written, readBack)) << written->toStdString();
        ASSERT_EQ(readBack, values) << mutant.toStdString();
    }
    EXPECT_GT(parsed, 100); // the mutants must exercise the writer, not only the rejections
}

} // namespace
} // namespace miravesk
