#include "miravesk/TextFiles.h"
#include "TemporaryFolderTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << bytes.toHex(' ').toStdString();
}

namespace miravesk {
namespace {

QByteArray Bytes(std::string_view raw) {
    return QByteArray(raw.data(), static_cast<qsizetype>(raw.size()));
}

QString NativeAbsolute(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

TEST(TextCodecs, Windows1251IsAvailable) {
    EXPECT_TRUE(QStringDecoder("windows-1251").isValid());
    EXPECT_TRUE(QStringEncoder("windows-1251").isValid());
}

struct DecodeCase {
    const char* name;
    std::string_view bytes;
    QString text;
};

class DecodeTextFileTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTextFileTest, GivesPaneText) {
    EXPECT_EQ(DecodeTextFile(Bytes(GetParam().bytes)), GetParam().text);
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeTextFileTest,
    ::testing::Values(
        DecodeCase{"Empty", ""sv, u""_qs},
        DecodeCase{"AsciiOnly", "Hello, world!"sv, u"Hello, world!"_qs},
        DecodeCase{"LfOnly", "a\nb\n"sv, u"a\nb\n"_qs},
        DecodeCase{"CrOnly", "a\rb\r"sv, u"a\nb\n"_qs},
        DecodeCase{"CrLf", "a\r\nb\r\n"sv, u"a\nb\n"_qs},
        DecodeCase{"LfCrIsTwoBreaks", "a\n\rb"sv, u"a\n\nb"_qs},
        DecodeCase{"CrCrLf", "\r\r\n"sv, u"\n\n"_qs},
        DecodeCase{"Mixed", "a\r\n\r\nb\rc\n\r\r\nd\r"sv, u"a\n\nb\nc\n\n\nd\n"_qs},
        DecodeCase{"NulInMiddle", "ab\0cd\r\n"sv, u"ab"_qs},
        DecodeCase{"NulAtStart", "\0abc"sv, u""_qs},
        DecodeCase{"NulBetweenCrAndLf", "a\r\0\n"sv, u"a\n"_qs},
        DecodeCase{"Windows1251Cyrillic", "\xC4\xE0\r\n\xED\xE5\xF2\r\n"sv, u"Да\nнет\n"_qs},
        DecodeCase{"Windows1251YoAndNumero", "\xA8\xB8\xB9"sv, u"Ёё№"_qs},
        DecodeCase{"Utf8WithBom", "\xEF\xBB\xBF\xD0\x94\xD0\xB0\r\n"sv, u"Да\n"_qs},
        DecodeCase{"Utf8BomAlone", "\xEF\xBB\xBF"sv, u""_qs},
        DecodeCase{"Utf8OnlyFirstBomDropped",
                   "\xEF\xBB\xBF\xEF\xBB\xBF"
                   "A"sv,
                   u"\uFEFFA"_qs},
        DecodeCase{"Utf8WithoutBom", "\xD0\x94\xD0\xB0\n\xD0\xBD\xD0\xB5\xD1\x82"sv, u"Да\nнет"_qs},
        DecodeCase{"Utf8OutsideBmp", "Ki\xD1\x97v \xF0\x9F\x98\x80"sv, u"Kiїv 😀"_qs},
        DecodeCase{"InvalidUtf8IsWindows1251", "\xD0\xE0\xE7"sv, u"Раз"_qs},
        DecodeCase{"BomBeforeInvalidUtf8KeepsEveryByte", "\xEF\xBB\xBF\xC4\xE0"sv, u"п»їДа"_qs},
        DecodeCase{"Utf8CutByNulIsWindows1251", "\xD0\0\x94"sv, u"Р"_qs}),
    [](const ::testing::TestParamInfo<DecodeCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

struct EncodeCase {
    const char* name;
    QString text;
    std::string_view bytes;
};

class EncodeTextFileTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTextFileTest, GivesFileBytes) {
    EXPECT_EQ(EncodeTextFile(GetParam().text), Bytes(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EncodeTextFileTest,
    ::testing::Values(
        EncodeCase{"Empty", u""_qs, ""sv},
        EncodeCase{"RecodedLinesEndInCrLf", u"Da\nnet\n"_qs, "Da\r\nnet\r\n"sv},
        EncodeCase{"NoFinalBreakAdded", u"Da\nnet"_qs, "Da\r\nnet"sv},
        EncodeCase{"BreaksOnly", u"\n\n"_qs, "\r\n\r\n"sv},
        EncodeCase{"CyrillicAsWindows1251", u"Да\nнет"_qs, "\xC4\xE0\r\n\xED\xE5\xF2"sv},
        EncodeCase{"UkrainianFitsWindows1251", u"Kiїv €"_qs, "Ki\xBFv \x88"sv},
        EncodeCase{"OutsideWindows1251AsUtf8", u"Kiїv 😀"_qs, "Ki\xD1\x97v \xF0\x9F\x98\x80"sv},
        EncodeCase{"OneForeignCharacterMakesAllUtf8", u"Да\nä\n"_qs,
                   "\xD0\x94\xD0\xB0\r\n\xC3\xA4\r\n"sv}),
    [](const ::testing::TestParamInfo<EncodeCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

QByteArray EveryWindows1251ByteButBreaksAndNul() {
    QByteArray bytes;
    for (int code = 1; code < 256; ++code) {
        if (code != '\r' && code != '\n') {
            bytes.append(static_cast<char>(code));
        }
    }
    return bytes;
}

TEST(TextFileRoundTrip, EveryWindows1251ByteComesBack) {
    const QByteArray line = EveryWindows1251ByteButBreaksAndNul();
    const QByteArray file = line + "\r\n" + line + "\r\n\r\n" + line;
    EXPECT_EQ(EncodeTextFile(DecodeTextFile(file)), file);
}

TEST(TextFileRoundTrip, RandomWindows1251FilesComeBack) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<int> length(0, 200);
    int checked = 0;
    for (int round = 0; round < 2000; ++round) {
        QByteArray file;
        const int size = length(random);
        for (int i = 0; i < size; ++i) {
            const int code = byte(random);
            if (code == '\r' || code == '\n') {
                file.append("\r\n");
            } else {
                file.append(static_cast<char>(code));
            }
        }
        if (QByteArrayView(file).isValidUtf8()) {
            continue;
        }
        ++checked;
        ASSERT_EQ(EncodeTextFile(DecodeTextFile(file)), file);
    }
    EXPECT_GT(checked, 1000);
}

int CountLineBreaks(const QByteArray& bytes) {
    int breaks = 0;
    for (qsizetype i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
            ++breaks;
        }
    }
    return breaks;
}

TEST(TextFileRoundTrip, DecodedTextHasNoCarriageReturns) {
    std::mt19937 random(151226);
    std::discrete_distribution<int> kind({4, 4, 1, 6, 6});
    const char pieces[] = {'\r', '\n', '\0', 'a', '\xE0'};
    for (int round = 0; round < 2000; ++round) {
        QByteArray file;
        for (int i = 0; i < 40; ++i) {
            file.append(pieces[kind(random)]);
        }
        const QString text = DecodeTextFile(file);
        ASSERT_FALSE(text.contains(u'\r')) << file.toHex(' ').toStdString();
        ASSERT_EQ(text.count(u'\n'), CountLineBreaks(file)) << file.toHex(' ').toStdString();
    }
}

class TextFileIoTest : public testing::TemporaryFolderTest {};

TEST_F(TextFileIoTest, LoadsWholeFile) {
    const QString path = PathOf(u"source.txt"_qs);
    WriteFile(path, Bytes("\xC4\xE0\n\xED\xE5\xF2\r"sv));
    const LoadedText loaded = LoadTextFile(path);
    EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.text, u"Да\nнет\n"_qs);
}

TEST_F(TextFileIoTest, LoadsFileLargerThanOneRead) {
    QByteArray bytes;
    while (bytes.size() < 3 * 1024 * 1024) {
        bytes.append("\xCF\xF0\xE8\xE2\xE5\xF2, line\r\nnext\rlast\n");
    }
    const QString path = PathOf(u"big.txt"_qs);
    WriteFile(path, bytes);
    const LoadedText loaded = LoadTextFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.text, DecodeTextFile(bytes));
    EXPECT_TRUE(loaded.text.startsWith(u"Привет, line\nnext\nlast\nПривет"_qs));
}

TEST_F(TextFileIoTest, EmptyFileLoadsAsEmptyText) {
    const QString path = PathOf(u"empty.txt"_qs);
    WriteFile(path, QByteArray());
    const LoadedText loaded = LoadTextFile(path);
    EXPECT_TRUE(loaded.ok());
    EXPECT_TRUE(loaded.text.isEmpty());
}

TEST_F(TextFileIoTest, MissingFileCannotBeOpened) {
    const QString path = PathOf(u"missing.txt"_qs);
    const LoadedText loaded = LoadTextFile(path);
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error, u"Cannot open file "_qs + NativeAbsolute(path));
    EXPECT_TRUE(loaded.text.isEmpty());
}

TEST_F(TextFileIoTest, FolderCannotBeOpened) {
    const LoadedText loaded = LoadTextFile(dir.path());
    EXPECT_EQ(loaded.error, u"Cannot open file "_qs + NativeAbsolute(dir.path()));
}

TEST_F(TextFileIoTest, MessageNamesFullPathOfRelativeName) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const LoadedText loaded = LoadTextFile(u"missing.txt"_qs);
    QDir::setCurrent(previous);
    EXPECT_EQ(loaded.error,
              u"Cannot open file "_qs + QDir::toNativeSeparators(PathOf(u"missing.txt"_qs)));
}

TEST_F(TextFileIoTest, FileOverCapacityIsRefusedBeforeReading) {
    const QString path = PathOf(u"huge.txt"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(MaxTextFileBytes + 1)); // sparse: costs no disk space
    file.close();
    const LoadedText loaded = LoadTextFile(path);
    EXPECT_EQ(loaded.error, u"Text exceeds memo capacity"_qs);
    EXPECT_TRUE(loaded.text.isEmpty());
}

TEST_F(TextFileIoTest, FileAtCapacityLoads) {
    const QString path = PathOf(u"full.txt"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("Da\r\n"), 4);
    ASSERT_TRUE(file.resize(MaxTextFileBytes)); // the rest reads as NUL bytes
    file.close();
    const LoadedText loaded = LoadTextFile(path);
    EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.text, u"Da\n"_qs);
}

TEST_F(TextFileIoTest, SavesRecodedLinesAsNineBytes) {
    const QString path = PathOf(u"result.txt"_qs);
    EXPECT_EQ(SaveTextFile(path, u"Da\nnet\n"_qs), std::nullopt);
    EXPECT_EQ(ReadFile(path), Bytes("Da\r\nnet\r\n"sv));
}

TEST_F(TextFileIoTest, SaveReplacesLongerExistingFile) {
    const QString path = PathOf(u"result.txt"_qs);
    WriteFile(path, QByteArray(1000, 'x'));
    EXPECT_EQ(SaveTextFile(path, u"Да"_qs), std::nullopt);
    EXPECT_EQ(ReadFile(path), Bytes("\xC4\xE0"sv));
    EXPECT_EQ(Entries(), QStringList{u"result.txt"_qs});
}

TEST_F(TextFileIoTest, SavedTextLoadsBackUnchanged) {
    const QString path = PathOf(u"result.txt"_qs);
    for (const QString& text : {u"Съешь же ещё\nэтих булок\n"_qs, u"Kiїv 😀\nДа"_qs}) {
        ASSERT_EQ(SaveTextFile(path, text), std::nullopt);
        EXPECT_EQ(LoadTextFile(path).text, text);
    }
}

TEST_F(TextFileIoTest, SaveIntoMissingFolderCannotCreate) {
    const QString path = PathOf(u"no such folder/result.txt"_qs);
    EXPECT_EQ(SaveTextFile(path, u"Da"_qs), u"Cannot create file "_qs + NativeAbsolute(path));
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(TextFileIoTest, SaveOntoFolderCannotCreate) {
    const QString folder = PathOf(u"folder"_qs);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder"_qs));
    WriteFile(folder + u"/inside.txt"_qs, "kept");
    EXPECT_EQ(SaveTextFile(folder, u"Da"_qs), u"Cannot create file "_qs + NativeAbsolute(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(ReadFile(folder + u"/inside.txt"_qs), "kept");
    EXPECT_EQ(Entries(), QStringList{u"folder"_qs});
}

#ifdef Q_OS_UNIX
// Stands in for a full disk: the process may not write files longer than `bytes`.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previousLimit);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previousLimit;
        limit.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previousLimit);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active = false;

private:
    rlimit previousLimit{};
    void (*previousHandler)(int) = nullptr;
};
#endif

TEST_F(TextFileIoTest, WriteStoppingShortLeavesExistingFileIntact) {
#ifdef Q_OS_UNIX
    const QString path = PathOf(u"result.txt"_qs);
    const QByteArray original = "the user's earlier result\r\n";
    WriteFile(path, original);
    // A long text is written straight through; a short one stays buffered until the commit.
    for (const qsizetype length : {qsizetype{100000}, qsizetype{3000}}) {
        std::optional<QString> error;
        {
            FileSizeLimit limit(1024);
            ASSERT_TRUE(limit.active);
            error = SaveTextFile(path, QString(length, u'ж'));
        }
        EXPECT_EQ(error, u"Stream write error"_qs) << length << " characters";
        EXPECT_EQ(ReadFile(path), original) << length << " characters";
        EXPECT_EQ(Entries(), QStringList{u"result.txt"_qs}) << length << " characters";
    }
#else
    GTEST_SKIP() << "needs a per-process file size limit";
#endif
}

} // namespace
} // namespace miravesk
