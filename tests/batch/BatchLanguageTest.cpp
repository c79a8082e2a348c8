// The batch program speaks English, and Russian where the user's language is Russian, as the
// locale variables say; no locale needs to be installed for that.
#include "BatchProcess.h"

namespace miravesk::testing_support {
namespace {

// The constructor copies up to the first NUL, so a literal with a NUL inside it would lose its
// tail.
QByteArray Utf8(const char8_t* text) {
    return QByteArray(reinterpret_cast<const char*>(text));
}

class BatchLanguageTest : public BatchProgramTest {
protected:
    // The base comes first, since it checks the temporary folder that the calls below write into.
    void SetUp() override {
        BatchProgramTest::SetUp();
        WriteFile(QStringLiteral("bad-scheme.txt"), Utf8(u8"Щ=Shch\nЖ=Zh\nQ=x\n"));
        WriteFile(QStringLiteral("twice.txt"), Utf8(u8"Щ=Shch\n# Ж\nЩ=Sch\n"));
        // The word «около» stands where a rule has «после» or «перед», so the line is built like a
        // rule but its condition is unknown.
        WriteFile(QStringLiteral("rule.txt"), Utf8(u8"е около а=ye\n"));
        // A byte that is not UTF-8 past the first bytes that the encoding is judged by.
        WriteFile(QStringLiteral("broken.txt"), Utf8(u8"Жук\n").repeated(10'000) + "\xFF\n");
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("folder")));
    }
};

// A list that is not empty keeps Start from adding its own LC_ALL=C.UTF-8. Start also removes the
// user's four language variables, so this single one decides.
const LanguageVariables kEnglish = {{"LC_ALL", "C"}};
const LanguageVariables kRussian = {{"LC_ALL", "ru_RU.UTF-8"}};

TEST_F(BatchLanguageTest, EachMessageInEnglishAndInRussian) {
    // Status 2 stands for a refused command line, status 1 for a file or a rule that cannot be
    // used. There is one status for both languages, as the language must change the words and
    // nothing else.
    const struct {
        QStringList arguments;
        int status;
        const char8_t* english;
        const char8_t* russian;
    } cases[] = {
        {{"--bogus"},
         2,
         u8"miravesk-recode: unknown option '--bogus'\n"
         u8"Try 'miravesk-recode --help' for more information.\n",
         u8"miravesk-recode: неизвестный параметр «--bogus»\nПодробнее: miravesk-recode --help\n"},
        {{"-o"},
         2,
         u8"miravesk-recode: missing value after '-o'\n"
         u8"Try 'miravesk-recode --help' for more information.\n",
         u8"miravesk-recode: после «-o» не указано значение\nПодробнее: miravesk-recode --help\n"},
        {{"--caps=yes"},
         2,
         u8"miravesk-recode: unexpected value after '--caps'\n"
         u8"Try 'miravesk-recode --help' for more information.\n",
         u8"miravesk-recode: у параметра «--caps» не бывает значения\n"
         u8"Подробнее: miravesk-recode --help\n"},
        {{"--caps", "--no-caps"},
         2,
         u8"miravesk-recode: --caps and --no-caps exclude each other\n"
         u8"Try 'miravesk-recode --help' for more information.\n",
         u8"miravesk-recode: --caps и --no-caps исключают друг друга\n"
         u8"Подробнее: miravesk-recode --help\n"},
        {{"missing.txt"},
         1,
         u8"miravesk-recode: missing.txt: No such file or directory\n",
         u8"miravesk-recode: missing.txt: Нет такого файла или папки\n"},
        {{"folder"},
         1,
         u8"miravesk-recode: folder: file to open is a directory\n",
         u8"miravesk-recode: folder: это папка, а не файл\n"},
        {{"broken.txt"},
         1,
         u8"miravesk-recode: broken.txt: line 10001: not valid UTF-8 (1 byte replaced with "
         u8"U+FFFD)\n",
         u8"miravesk-recode: broken.txt: строка 10001: недопустимый текст в UTF-8 (заменено байтов "
         u8"на U+FFFD: 1)\n"},
        {{"--rules", "missing.txt"},
         1,
         u8"miravesk-recode: missing.txt: No such file or directory\n",
         u8"miravesk-recode: missing.txt: Нет такого файла или папки\n"},
        {{"--rules", "bad-scheme.txt"},
         1,
         u8"miravesk-recode: bad-scheme.txt: line 3: \"Q\" is not a Russian letter; left of \"=\" "
         u8"stands one letter from А to Я (or а to я)\n",
         u8"miravesk-recode: bad-scheme.txt: строка 3: «Q» — не русская буква; слева от «=» "
         u8"должна стоять одна буква от А до Я (или от а до я)\n"},
        {{"--rules", "twice.txt"},
         1,
         u8"miravesk-recode: twice.txt: line 3: the letter \"Щ\" is already given on line 1\n",
         u8"miravesk-recode: twice.txt: строка 3: буква «Щ» уже задана в строке 1\n"},
        {{"--rules", "rule.txt"},
         1,
         u8"miravesk-recode: rule.txt: line 1: the rule \"е около а\" is not understood; a rule is "
         u8"written as \"е после аеиоуэюяъь, в начале слова=ye\", \"ь перед аоу=y\", \"й в конце "
         u8"слова=i\" or \"-ий=y\"\n",
         u8"miravesk-recode: rule.txt: строка 1: непонятное правило «е около а»; правило пишется "
         u8"так: «е после аеиоуэюяъь, в начале слова=ye», «ь перед аоу=y», «й в конце слова=i» "
         u8"или «-ий=y»\n"},
    };
    for (const auto& [arguments, status, english, russian] : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        // Standard input is empty and closed at once, so a run that did read it would end and not
        // wait.
        const BatchRun inEnglish = Run(arguments, {}, kTimeoutMs, kEnglish);
        EXPECT_EQ(inEnglish.exitCode, status);
        // The whole error output is compared, so an extra line or a changed space fails as well.
        EXPECT_EQ(inEnglish.err, Utf8(english));
        const BatchRun inRussian = Run(arguments, {}, kTimeoutMs, kRussian);
        EXPECT_EQ(inRussian.exitCode, status);
        EXPECT_EQ(inRussian.err, Utf8(russian));
    }
}

// Checks the start and the section headings of the help and not its full text, so an option can be
// added without a change here, as long as it fits the width.
TEST_F(BatchLanguageTest, TheHelpInEnglishAndInRussian) {
    const BatchRun english = Run({"--help"}, {}, kTimeoutMs, kEnglish);
    EXPECT_TRUE(english.out.startsWith("Usage: miravesk-recode [options] [FILE...]\n"))
        << english.out.constData();
    EXPECT_TRUE(english.out.contains("\nOptions:\n  -o, --output <FILE>  Write to FILE instead"));
    const BatchRun russian = Run({"--help"}, {}, kTimeoutMs, kRussian);
    EXPECT_TRUE(
        russian.out.startsWith(Utf8(u8"Использование: miravesk-recode [параметры] [ФАЙЛ...]\n")))
        << russian.out.constData();
    EXPECT_TRUE(russian.out.contains(Utf8(u8"\nПараметры:\n  -o, --output <ФАЙЛ>  Записать")))
        << russian.out.constData();
    EXPECT_TRUE(russian.out.contains(Utf8(u8"\nАргументы:\n  ФАЙЛ ")));
    // The width is counted after decoding, in UTF-16 units. A Cyrillic letter takes two bytes in
    // UTF-8, so a count of bytes would refuse a Russian line of just 40 letters.
    for (const BatchRun* run : {&english, &russian}) {
        EXPECT_EQ(run->exitCode, 0);
        EXPECT_TRUE(run->err.isEmpty());
        // Every line fits a terminal of 80 columns.
        for (const QByteArray& line : run->out.split('\n'))
            EXPECT_LE(QString::fromUtf8(line).size(), 79) << line.constData();
    }
}

// The C library's order: LANGUAGE first, unless the locale is C; then LC_ALL, LC_MESSAGES, LANG.
TEST_F(BatchLanguageTest, TheLocaleVariablesChooseTheLanguage) {
    // The rows set one variable against another. With LC_ALL=ru_RU.UTF-8 and
    // LC_MESSAGES=en_US.UTF-8 the first wins and the messages are Russian; with LANGUAGE=de:ru
    // there are no German messages, so the second language of the list is taken. The row with
    // ru_UA shows that the language part counts and not the country.
    const struct {
        LanguageVariables language;
        bool russian;
    } cases[] = {
        {{{"LC_ALL", "C"}}, false},
        {{{"LC_ALL", "C.UTF-8"}}, false},
        {{{"LANG", "POSIX"}}, false},
        {{{"LANG", "en_US.UTF-8"}}, false},
        {{{"LANG", "de_DE.UTF-8"}}, false},
        {{{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, false},
        {{{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "en"}}, false},
        {{{"LANGUAGE", "ru"}, {"LC_ALL", "C"}}, false},
        {{{"LANGUAGE", "ru"}}, false}, // without a locale, the C library ignores LANGUAGE
        {{{"LC_ALL", "ru_RU.UTF-8"}}, true},
        {{{"LANG", "ru_RU.UTF-8"}}, true},
        {{{"LANG", "ru_UA.UTF-8"}}, true},
        {{{"LANG", "ru"}}, true},
        {{{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "en_US.UTF-8"}}, true},
        {{{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, true},
        {{{"LANGUAGE", "ru:en"}, {"LANG", "en_US.UTF-8"}}, true},
        {{{"LANGUAGE", "de:ru"}, {"LANG", "de_DE.UTF-8"}}, true},
    };
    for (const auto& [language, russian] : cases) {
        // Joins the variables as a shell would write them, such as "LANGUAGE=ru LC_ALL=C", to name
        // the failing row.
        QStringList written;
        for (const auto& [name, value] : language)
            written.append(name + u'=' + value);
        SCOPED_TRACE(written.join(u' ').toStdString());
        // An unknown option serves as the probe: it gives a message in either language and needs
        // no file.
        const BatchRun run = Run({"--bogus"}, {}, kTimeoutMs, language);
        EXPECT_EQ(run.exitCode, 2);
        // For a row marked false this shows that the message is not the Russian one; the exact
        // English wording is checked by the first test.
        EXPECT_EQ(run.err.startsWith(Utf8(u8"miravesk-recode: неизвестный параметр «--bogus»")),
                  russian)
            << run.err.constData();
    }
}

} // namespace
} // namespace miravesk::testing_support
