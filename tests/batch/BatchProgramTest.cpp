/*
 * Starts the built recoding program as a separate process and checks its exit status, the bytes it
 * writes and its messages. The tests go from the command line through files, encodings and saved
 * rules to long or paused streams, and share one fixture under four aliases, which gives a test a
 * new folder and an empty configuration folder. Most go through Run; those that need an open
 * input, a signal or a full device drive QProcess themselves and must end the process on their
 * own. Expected text is either a literal or the result of recoding the same text inside the test.
 * Status 0 means done, 1 a failed input, output or rules file, 2 a refused command line.
 */
#include "BatchProcess.h"
#include "ForeignTexts.h"
#include "ReferenceRecode.h"

#include "miravesk/PlainWindowSettings.h"
#include "miravesk/Recoder.h"
#include "miravesk/Schemes.h"
#include "miravesk/SettingsStore.h"
#include "miravesk/TextFiles.h"
#include "miravesk/WholeText.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <csignal>
#include <sys/stat.h>

namespace miravesk::testing_support {
namespace {

// Copies up to the first NUL, so a text with NUL characters has to be put together from parts, as
// the test of control characters does.
QByteArray Utf8(const char8_t* text) {
    return QByteArray(reinterpret_cast<const char*>(text));
}

// The encoding has to be one that this build of Qt knows: windows-1251 and KOI8-R are not in Qt's
// own set and come from ICU. What encode() returns does its work when it is turned into the
// QByteArray, which happens here while the local encoder still exists.
QByteArray Encode(const QString& text, const char* encoding) {
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// What the built-in scheme makes of a UTF-8 text, line breaks and all.
QByteArray DefaultRecoding(const QByteArray& utf8) {
    // Kept in a variable because the view passed below points into it. The bytes must be valid
    // UTF-8: fromUtf8 puts U+FFFD in place of a bad one without an error.
    const QString text = QString::fromUtf8(utf8);
    const std::u16string recoded =
        ReferenceRecode(std::u16string_view(QStringView(text).utf16(), std::size_t(text.size())),
                        MakeDefaultRules());
    return QString::fromStdU16String(recoded).toUtf8();
}

// Holds the three kinds of line break (CR LF, LF and a lone CR) and a last line without one, so a
// program that changed or added a break would be caught. ЖУК in capitals shows the capitals option
// being off.
const QByteArray kSample = Utf8(u8"Щука и ЖУК, ёж\r\nСъел объявление.\nЭхо «Чай»\rHello, мир!");
// With capitals off Ж gives "Zh" even inside a word in capitals, hence "ZhUK". The quotation marks
// stand in a plain literal, so the compiler has to use UTF-8 for those.
const QByteArray kSampleRecoded =
    "Schuka i ZhUK, jozh\r\nS'el ob'javlenie.\nEho «Chaj»\rHello, mir!";

using BatchCommandLineTest = BatchProgramTest;

// Help that was asked for is a result and not an error: it goes to standard output, where it can
// be piped, with status 0 and nothing on standard error.
TEST_F(BatchCommandLineTest, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        const BatchRun run = Run({QString::fromLatin1(option)});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_TRUE(run.out.startsWith("Usage: miravesk-recode [options] [FILE...]"))
            << run.out.constData();
        EXPECT_TRUE(run.out.contains("--list-schemes")) << option;
        EXPECT_TRUE(run.err.isEmpty()) << option;
    }
    for (const char* option : {"--version", "-V"}) {
        const BatchRun run = Run({QString::fromLatin1(option)});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_TRUE(run.out.startsWith("miravesk-recode ")) << option;
        EXPECT_TRUE(run.err.isEmpty()) << option;
    }
}

TEST_F(BatchCommandLineTest, BadCommandLinesExitWithTwoAndRecodeNothing) {
    // The files named here as inputs or rules do not exist. A run that got as far as opening one
    // would end with 1, so status 2 also shows that the command line is judged first.
    const QList<QStringList> commandLines = {
        {"--no-such-option"},
        {"-o"},
        {"--scheme", "no-such-scheme"},
        {"--from", "no-such-encoding"},
        {"--to", "no-such-encoding"},
        {"--caps", "--no-caps"},
        {"--scheme", "default", "--rules", "rules.txt"},
        {"-o", "a.txt", "-o", "b.txt"},
        {"--detect", "-o", "out.txt"},
        {"--detect", "--from", "UTF-8"},
        {"--list-schemes", "input.txt"},
        {"--list-schemes", "--detect"},
        {"--clipboard", "input.txt"},
        {"--clipboard", "--to", "UTF-8"},
        {"-o", ""},
        {"--output="},
    };
    for (const QStringList& arguments : commandLines) {
        // There is a letter to recode on standard input, so a run that went on in spite of the
        // error would show it in its output.
        const BatchRun run = Run(arguments, "Щ");
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("miravesk-recode: ")) << run.err.constData();
        EXPECT_TRUE(run.err.contains("Try 'miravesk-recode --help'")) << run.err.constData();
    }
}

// The message repeats the option as the user typed it, -s or --rules, but gives the action its
// long name: -r is reported as --reverse. Where two options are out of place, as --no-caps and -f
// are with --detect, the first one is named. --caps does go with --clipboard, so in that row the
// message names -o.
TEST_F(BatchCommandLineTest, AnOptionTheActionHasNoUseForIsNamed) {
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--clipboard", "--to", "UTF-8"}, "--to does not go with --clipboard"},
        {{"--clipboard", "--caps", "-o", "x.txt"}, "-o does not go with --clipboard"},
        {{"--detect", "--no-caps", "-f", "UTF-8"}, "--no-caps does not go with --detect"},
        {{"-s", "iso-9", "--list-schemes"}, "-s does not go with --list-schemes"},
        {{"--list-schemes", "--rules", "r.txt"}, "--rules does not go with --list-schemes"},
        {{"--clipboard", "input.txt"}, "FILE 'input.txt' does not go with --clipboard"},
        {{"-r", "--no-caps"}, "--no-caps does not go with --reverse"},
        {{"--detect", "--reverse"}, "--detect does not go with --reverse"},
    };
    for (const auto& [arguments, message] : cases) {
        const BatchRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << message;
        // The message must be followed by the line break at once, so nothing may be added to it;
        // the hint about --help comes after.
        EXPECT_TRUE(run.err.startsWith("miravesk-recode: " + QByteArray(message) + "\n"))
            << run.err.constData();
    }
}

TEST_F(BatchCommandLineTest, ListsTheSchemesAndRecodesWithEach) {
    const BatchRun run = Run({"--list-schemes"});
    EXPECT_EQ(run.exitCode, 0);
    // trimmed() takes off the last line break. Without it "a\nb\n" would split into three parts
    // and the count below would be one too high.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    // The loop below reads one line for each scheme by its index, so a wrong count has to end the
    // test here.
    ASSERT_EQ(lines.size(), qsizetype(Schemes().size()));
    for (std::size_t index = 0; index < Schemes().size(); ++index) {
        const Scheme& scheme = Schemes()[index];
        // Built from pointer and length, which does not depend on a NUL after the name.
        const QByteArray shortName(scheme.shortName.data(), qsizetype(scheme.shortName.size()));
        EXPECT_TRUE(lines[qsizetype(index)].startsWith(shortName + "  "))
            << lines[qsizetype(index)].constData();
        EXPECT_TRUE(lines[qsizetype(index)].endsWith(
            QByteArray(scheme.displayName.data(), qsizetype(scheme.displayName.size()))));
        // The short name from the list is given back as the argument, which ties the list to what
        // --scheme accepts.
        const BatchRun recoded = Run({"--scheme", QString::fromLatin1(shortName)}, kSample);
        EXPECT_EQ(recoded.exitCode, 0);
        // The expected text comes from the reference recoder with the scheme's context rules, not
        // from the Recoder class that other tests use.
        const testing_support::ReferenceContextRecode reference(MakeSchemeRules(scheme),
                                                                MakeSchemeContext(scheme), false);
        EXPECT_EQ(QString::fromUtf8(recoded.out),
                  QString::fromStdU16String(reference(QString::fromUtf8(kSample).toStdU16String())))
            << shortName.constData();
    }
}

TEST_F(BatchCommandLineTest, SchemesWithContextRulesApplyThem) {
    // In these words the neighbours decide: е after ь gives "ye" in Yuryev, the ending ий gives
    // "y" in Veliky, and Е at the start of a word gives "Ye". The word in capitals then separates
    // the two options: "YeLTsIN" without capitals, "YELTSIN" with them.
    const QByteArray input = Utf8(u8"Юрьев Великий, ЕЛЬЦИН\n");
    EXPECT_EQ(Run({"--scheme", "wikipedia", "--no-caps"}, input).out,
              Utf8(u8"Yuryev Veliky, YeLTsIN\n"));
    EXPECT_EQ(Run({"--scheme", "wikipedia", "--caps"}, input).out,
              Utf8(u8"Yuryev Veliky, YELTSIN\n"));
}

using BatchRecodingTest = BatchProgramTest;

TEST_F(BatchRecodingTest, StandardInputToStandardOutputKeepsEveryLineBreak) {
    const BatchRun run = Run({}, kSample);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, kSampleRecoded);
    EXPECT_TRUE(run.err.isEmpty());
}

// One UTF-8 file into standard output is recoded by the program alone, so starting it loads no
// Qt: a copy of the program without its module still does that, and refuses the rest.
TEST_F(BatchRecodingTest, TheCommonCaseRunsWithoutTheModule) {
    // The folder holds the copied program and nothing else, so a module that is looked for beside
    // the program is not found.
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("alone")));
    const QString alone = Path(QStringLiteral("alone/miravesk-recode"));
    // QFile::copy takes the permissions along, so the copy can be started.
    ASSERT_TRUE(QFile::copy(QStringLiteral(MIRAVESK_RECODE_PROGRAM), alone));
    WriteFile(QStringLiteral("sample.txt"), kSample);
    // Standard input is the sample file in each run. A run that names sample.txt, one that names
    // "-" and one that names nothing therefore read the same bytes, and one expected output serves
    // for them.
    const auto runAlone = [&](const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigFolder());
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(work.path());
        process.setStandardInputFile(Path(QStringLiteral("sample.txt")));
        process.start(alone, arguments);
        return Finish(process, kTimeoutMs);
    };
    for (const QStringList& arguments :
         {QStringList{"sample.txt"}, QStringList{}, QStringList{"--caps", "-s", "wikipedia", "-"},
          QStringList{"--scheme=default", "sample.txt"}}) {
        const BatchRun run = runAlone(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments.join(u' ').toStdString();
        // The program in its usual place, given the same bytes, says what is expected, so the two
        // ways of recoding are held to the same result.
        EXPECT_EQ(run.out, Run(arguments, kSample).out) << arguments.join(u' ').toStdString();
    }
    // A comparison with fixed text as well: the one above would also pass if both ways were wrong
    // alike.
    EXPECT_EQ(runAlone({"sample.txt"}).out, kSampleRecoded);
    // These two need the module, so the copy has to fail with status 1 and not act as if it had
    // done the work.
    for (const QStringList& arguments : {QStringList{"--version"}, QStringList{"-f", "UTF-8"}})
        EXPECT_EQ(runAlone(arguments).exitCode, 1) << arguments.join(u' ').toStdString();
}

TEST_F(BatchRecodingTest, NulAndControlCharactersPass) {
    // The NULs are added as single characters because Utf8 would stop at them. \x1A must not be
    // taken for the end of the text, and CR, CR LF, LF in a row must stay four bytes, neither
    // joined nor doubled.
    const QByteArray input = Utf8(u8"а") + '\0' + Utf8(u8"б\x01\x1A\x7F\tв\f\r\r\n\n") + '\0';
    const BatchRun run = Run({}, input);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QByteArray("a") + '\0' + "b\x01\x1A\x7F\tv\f\r\r\n\n" + '\0');
}

TEST_F(BatchRecodingTest, FilesAndStandardInputInTheOrderGiven) {
    WriteFile("one.txt", Utf8(u8"Один\n"));
    WriteFile("two.txt", Utf8(u8"Два\n"));
    // The dash puts standard input between the two files, so a program that read it first or last
    // would give the words in another order.
    const BatchRun run = Run({"one.txt", "-", "two.txt"}, Utf8(u8"Ввод\n"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "Odin\nVvod\nDva\n");
}

TEST_F(BatchRecodingTest, AnUnreadableInputIsNamedAndTheOthersAreStillDone) {
    WriteFile("one.txt", Utf8(u8"Один\n"));
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("folder")));
    // The good file stands between two bad ones: the first failure must not stop the run, and the
    // later success must not turn the status back to 0.
    const BatchRun run = Run({"missing.txt", "one.txt", "folder"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "Odin\n");
    EXPECT_TRUE(run.err.contains("miravesk-recode: missing.txt: No such file or directory\n"))
        << run.err.constData();
    EXPECT_TRUE(run.err.contains("miravesk-recode: folder: ")) << run.err.constData();
}

TEST_F(BatchRecodingTest, OutputFileIsWrittenAndCanBeTheInputItself) {
    const QString text = WriteFile("text.txt", kSample);
    // Input and output are the same file. A program that opened the output for writing before it
    // had read the input would empty the text it was about to recode.
    const BatchRun run = Run({"-o", "text.txt", "text.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(ReadFile(text), kSampleRecoded);
}

TEST_F(BatchRecodingTest, OutputFileKeepsItsTextWhenAnInputFails) {
    const QString text = WriteFile("text.txt", kSample);
    // The good input comes first, so recoded text already exists when the second input fails. None
    // of it may reach text.txt.
    const BatchRun run = Run({"-o", "text.txt", "text.txt", "missing.txt"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("missing.txt: No such file or directory")) << run.err.constData();
    EXPECT_TRUE(run.err.contains("text.txt: left as it was")) << run.err.constData();
    EXPECT_EQ(ReadFile(text), kSample);
    // Shows that no half-written file is left beside the output. The configuration folder is not
    // listed, as QDir::Files leaves folders out.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{"text.txt"});
}

TEST_F(BatchRecodingTest, AnOutputThatDidNotExistIsNotMadeWhenAnInputFails) {
    WriteFile("text.txt", kSample);
    const BatchRun run = Run({"-o", "new.txt", "text.txt", "missing.txt"});
    EXPECT_EQ(run.exitCode, 1);
    // The message differs from the one for an existing output: there is no old text here that
    // could have been left as it was.
    EXPECT_TRUE(run.err.contains("miravesk-recode: new.txt: nothing was written, as an input "
                                 "failed\n"))
        << run.err.constData();
    EXPECT_FALSE(run.err.contains("left as it was")) << run.err.constData();
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{"text.txt"});
}

TEST_F(BatchRecodingTest, OutputThatCannotBeWrittenIsAnError) {
    // Opening a pipe for writing waits until somebody reads from it, and nobody does here. The
    // program has to refuse it and not hang.
    ASSERT_EQ(mkfifo(Path("pipe").toLocal8Bit().constData(), 0600), 0);
    const QList<QStringList> commandLines = {
        {"-o", "no-such-folder/out.txt"},
        {"-o", "pipe"},
    };
    for (const QStringList& arguments : commandLines) {
        const BatchRun run = Run(arguments, "text");
        EXPECT_EQ(run.exitCode, 1) << arguments.join(u' ').toStdString();
        // The name after -o is the second argument, and the message has to name it as it was
        // typed.
        EXPECT_TRUE(run.err.startsWith("miravesk-recode: " + arguments[1].toUtf8() + ": "))
            << run.err.constData();
    }
    // Fails if a regular file now stands where the pipe was, which is what writing a new file and
    // renaming it over the output would leave.
    EXPECT_TRUE(QFileInfo(Path("pipe")).isSymLink() || !QFileInfo(Path("pipe")).isFile());
}

TEST_F(BatchRecodingTest, AFullStandardOutputIsAnError) {
    // On Linux a write to this device fails as on a full disk; a system without the device has
    // nothing to test here.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    WriteFile("text.txt", kSample);
    // Takes in the lists, the help and the version too: a short output may sit in a buffer until
    // the program ends, and an error at that last write has to count as well.
    const QList<QStringList> commandLines = {
        {},         {"-o", "-"},   {"--detect"}, {"--detect", "text.txt"}, {"--list-schemes"},
        {"--help"}, {"--version"}, {"text.txt"},
    };
    for (const QStringList& arguments : commandLines) {
        QProcess process;
        // The redirection takes effect when the process starts, so it has to be set before Start.
        // That is why Run is not used.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        Start(process, arguments);
        ASSERT_TRUE(process.waitForStarted(kTimeoutMs));
        process.write(kSample);
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(kTimeoutMs));
        EXPECT_EQ(process.exitCode(), 1) << arguments.join(u' ').toStdString();
        EXPECT_EQ(process.readAllStandardError(),
                  "miravesk-recode: standard output: No space left on device\n")
            << arguments.join(u' ').toStdString();
    }
}

TEST_F(BatchRecodingTest, ADashForTheOutputIsStandardOutput) {
    // The folder really holds a file with this name, so a program that took "-" for a path would
    // overwrite it.
    const QString dash = WriteFile("-", "a file named -");
    const BatchRun run = Run({"-o", "-"}, kSample);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, kSampleRecoded);
    EXPECT_EQ(ReadFile(dash), "a file named -");

    // With a folder in front, the same file can still be reached as an output.
    const BatchRun file = Run({"-o", "./-"}, kSample);
    EXPECT_EQ(file.exitCode, 0) << file.err.constData();
    EXPECT_TRUE(file.out.isEmpty());
    EXPECT_EQ(ReadFile(dash), kSampleRecoded);
}

// Ctrl+C, a shutdown or a closed terminal while the new text is being written: the file keeps
// its old text, the new one beside it goes, and the run ends as the signal ends a program. The
// folder may have been renamed meanwhile; the new file is removed there.
TEST_F(BatchRecodingTest, ASignalRemovesTheNewFileWhereverItsFolderIs) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const bool renamed : {false, true}) {
            // One folder for each pair, such as "2-0" and "2-1" for SIGINT, so that files left by
            // one round cannot change the count in the next.
            const QString folder = QStringLiteral("%1-%2").arg(signal).arg(renamed);
            SCOPED_TRACE(folder.toStdString());
            ASSERT_TRUE(QDir(work.path()).mkpath(folder));
            WriteFile(folder + "/text.txt", "old text");
            QProcess process;
            Start(process, {"-o", folder + "/text.txt"});
            ASSERT_TRUE(process.waitForStarted(kTimeoutMs));
            process.write(kSample); // standard input stays open: the run waits for more

            const QDeadlineTimer deadline(kTimeoutMs);
            // Two files mean the old text and the new one beside it. Hidden files are counted
            // because the new one may have a name that starts with a dot.
            const auto newFileThere = [&] {
                return QDir(Path(folder)).entryList(QDir::Files | QDir::Hidden).size() == 2;
            };
            // waitForFinished serves as a short pause that also sends the bytes QProcess still
            // holds, and it returns early if the program ends.
            while (!newFileThere() && !deadline.hasExpired())
                process.waitForFinished(10);
            // The result is kept and not asserted at once: an assertion returns from the test, and
            // the process has to be ended before that.
            const bool started = newFileThere();
            const QString endedIn = renamed ? folder + "-moved" : folder;
            // The folder is renamed while the program has its new file open. A clean-up that went
            // by the old path would miss the file and leave it in the moved folder.
            const bool moved = !renamed || QDir(work.path()).rename(folder, endedIn);
            if (started && moved)
                ::kill(pid_t(process.processId()), signal);
            if (!process.waitForFinished(kTimeoutMs)) {
                process.kill();
                process.waitForFinished();
            }
            ASSERT_TRUE(started) << "no new file beside the output";
            ASSERT_TRUE(moved);
            // QProcess reports an end by a signal as CrashExit with the signal's number as the
            // code. A program that removed its file and then left with a plain exit status would
            // fail here.
            EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
            EXPECT_EQ(process.exitCode(), signal);
            EXPECT_EQ(QDir(Path(endedIn)).entryList(QDir::Files | QDir::Hidden),
                      QStringList{"text.txt"});
            EXPECT_EQ(ReadFile(Path(endedIn + "/text.txt")), "old text");
        }
    }
}

TEST_F(BatchRecodingTest, InputEncodingIsDetectedOrGiven) {
    const QString russian = QStringLiteral("Жёлтый щенок\n");
    WriteFile("utf8.txt", russian.toUtf8());
    // The same sentence in three encodings, so the recoded line is the same whichever file it
    // comes from.
    WriteFile("cp1251.txt", Encode(russian, "windows-1251"));
    WriteFile("koi8.txt", Encode(russian, "KOI8-R"));

    const BatchRun detected = Run({"utf8.txt", "cp1251.txt"});
    EXPECT_EQ(detected.exitCode, 0);
    EXPECT_EQ(detected.out, "Zhjoltyj schenok\nZhjoltyj schenok\n");

    // The name is given without its hyphens and in small letters, and has to be understood as
    // KOI8-R.
    const BatchRun given = Run({"--from", "koi8r", "koi8.txt"});
    EXPECT_EQ(given.exitCode, 0);
    EXPECT_EQ(given.out, "Zhjoltyj schenok\n");

    // Detection goes on past a failure in the same way: two files are reported on standard output,
    // the missing one on standard error, and the status is 1.
    const BatchRun detect = Run({"--detect", "utf8.txt", "cp1251.txt", "missing.txt"});
    EXPECT_EQ(detect.exitCode, 1);
    EXPECT_EQ(detect.out, "utf8.txt: UTF-8\ncp1251.txt: Windows-1251\n");
    EXPECT_TRUE(detect.err.contains("missing.txt: No such file or directory"));
}

// A text that opens with more plain ASCII than detection looks at is judged again at its first
// other byte.
TEST_F(BatchRecodingTest, ALongAsciiStartDoesNotDecideTheEncoding) {
    const QString russian = QStringLiteral("Съешь же ещё этих мягких французских булок.\n");
    for (const char* encoding : {"windows-1251", "KOI8-R", "UTF-8"}) {
        // These 600 KiB are the same bytes in the three encodings, so nothing can be told from
        // them.
        QByteArray input(600 * 1024, 'x');
        input += '\n';
        // Twenty lines give the second judgement enough Russian text to go by.
        for (int line = 0; line < 20; ++line)
            input += Encode(russian, encoding);
        WriteFile("late.txt", input);
        const BatchRun run = Run({"late.txt"});
        EXPECT_EQ(run.exitCode, 0) << encoding << ": " << run.err.constData();
        EXPECT_TRUE(run.out.endsWith("S'esh' zhe eschjo etih mjagkih francuzskih bulok.\n"))
            << encoding;
    }
}

// An input that does not look like Russian text in the encoding found (binary data, a Greek text
// that reads as Cyrillic letter for letter, a German one) is left alone, an -o target with it;
// the user's --from overrides the doubt.
TEST_F(BatchRecodingTest, InputThatIsNotRussianIsLeftAloneUnlessItsEncodingIsGiven) {
    QByteArray binary;
    // As 151 is odd, 256 steps in a row give each byte value once, and the 4096 bytes hold each
    // one 16 times. The order starts 7, 158, 53 and is the same in each run, so a failure can be
    // repeated.
    for (int byte = 0; byte < 4096; ++byte)
        binary.append(char((byte * 151 + 7) % 256));
    QList<std::pair<QString, QByteArray>> inputs = {{"binary.dat", binary}};
    for (const ForeignText& foreign : ForeignTexts()) {
        // Takes just two of the foreign texts, picked by name. The name also becomes the file's:
        // "german in latin-1" turns into "german-in-latin-1.txt".
        if (qstrcmp(foreign.name, "greek in iso-8859-7") == 0 ||
            qstrcmp(foreign.name, "german in latin-1") == 0)
            inputs.append({QString::fromLatin1(foreign.name).replace(u' ', u'-') + ".txt",
                           ForeignBytes(foreign)});
    }
    for (const auto& [name, bytes] : inputs) {
        const std::string label = name.toStdString();
        WriteFile(name, bytes);
        const BatchRun run = Run({name});
        EXPECT_EQ(run.exitCode, 1) << label;
        EXPECT_TRUE(run.out.isEmpty()) << label;
        EXPECT_TRUE(run.err.startsWith("miravesk-recode: " + name.toUtf8() +
                                       ": does not look like Russian text"))
            << run.err.constData();

        // Now the refused file is its own output and must keep its bytes.
        const BatchRun inPlace = Run({"-o", name, name});
        EXPECT_EQ(inPlace.exitCode, 1) << label;
        EXPECT_EQ(ReadFile(Path(name)), bytes) << label;
        EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{name}) << label;

        // With the encoding given the same bytes are recoded. What they mean is taken from Qt's
        // decoder and passed on as UTF-8, the form DefaultRecoding reads.
        const BatchRun given = Run({"-f", "windows-1251", name});
        EXPECT_EQ(given.exitCode, 0) << label << ": " << given.err.constData();
        QStringDecoder windows1251("windows-1251");
        EXPECT_EQ(given.out, DefaultRecoding(QString(windows1251.decode(bytes)).toUtf8())) << label;
        // The next round expects its own file to be alone in the folder.
        QFile::remove(Path(name));
    }
}

TEST_F(BatchRecodingTest, OutputEncodingIsGivenAndACharacterItCannotHoldNamesItsLine) {
    const QByteArray input = Utf8(u8"Жук\n\"№\"\nШило 中\nЯ\n");
    const BatchRun cp1251 = Run({"-t", "windows-1251"}, Utf8(u8"Жук «№»\n"));
    EXPECT_EQ(cp1251.exitCode, 0);
    EXPECT_EQ(cp1251.out, Encode(QStringLiteral("Zhuk «№»\n"), "windows-1251"));

    WriteFile("input.txt", input);
    const BatchRun run = Run({"-t", "windows-1251", "input.txt"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("miravesk-recode: input.txt: line 3: ")) << run.err.constData();
    // The character must not be replaced with a question mark, as many encoders do.
    EXPECT_FALSE(run.out.contains("?"));

    // UTF-8 cannot hold half of a surrogate pair, which a UTF-16 file may carry.
    QByteArray utf16;
    for (const char16_t unit : std::u16string(u"ab\r\n\xD800z"))
        utf16.append(char(unit & 0xFF)).append(char(unit >> 8));
    const BatchRun lone = Run({"-f", "UTF-16LE"}, utf16);
    EXPECT_EQ(lone.exitCode, 1);
    EXPECT_TRUE(lone.err.startsWith("miravesk-recode: -: line 2: ")) << lone.err.constData();
}

TEST_F(BatchRecodingTest, BytesNotValidInTheInputEncodingNameTheirLine) {
    // Щ takes two bytes in UTF-8 and the second one is cut off. The input ends inside a character,
    // which can be noticed only once no more bytes come. Standard input is called "-" in the
    // message.
    QByteArray cut = Utf8(u8"Жук\nЩ");
    cut.chop(1);
    const BatchRun truncated = Run({"-f", "UTF-8"}, cut);
    EXPECT_EQ(truncated.exitCode, 1);
    EXPECT_TRUE(truncated.err.startsWith("miravesk-recode: -: line 2: "))
        << truncated.err.constData();

    // Detection reads the first mebibyte; a later byte that breaks UTF-8 is an error, not a
    // silent replacement.
    QByteArray late = QByteArray(2 * 1024 * 1024, 'x') + "\n";
    late.prepend(Utf8(u8"Жук\n"));
    late.append("\xC6\n");
    WriteFile("late.txt", late);
    const BatchRun run = Run({"late.txt"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("miravesk-recode: late.txt: line 3: ")) << run.err.constData();
}

TEST_F(BatchRecodingTest, EveryMalformedUtf8SequenceIsRefused) {
    const QByteArray malformed[] = {
        "\x80",
        "\xBF",
        "\xC0\x80",
        "\xC1\xBF",
        "\xC2",
        "\xC2\x41",
        "\xE0\x80\x80",
        "\xE0\x9F\xBF",
        "\xED\xA0\x80",
        "\xEF\xBF",
        "\xF0\x80\x80\x80",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xFE",
        "\xFF",
    };
    for (const QByteArray& bytes : malformed) {
        // The encoding is given, so detection cannot pass the bytes off as some one-byte encoding.
        // The good line in front makes the expected line number 2, and the line break behind gives
        // a cut sequence something to run into.
        const BatchRun run = Run({"-f", "UTF-8"}, Utf8(u8"Жук\n") + bytes + "\n");
        EXPECT_EQ(run.exitCode, 1) << bytes.toHex().constData();
        EXPECT_TRUE(run.err.startsWith("miravesk-recode: -: line 2: not valid UTF-8"))
            << bytes.toHex().constData() << ": " << run.err.constData();
    }
    // The longest and the edge values that are valid pass unchanged.
    const QByteArray valid = "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
                             "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";
    const BatchRun run = Run({"-f", "UTF-8"}, valid);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    // The built-in rules have no entry for these characters, so the output has to be the input
    // byte for byte.
    EXPECT_EQ(run.out, valid);
}

using BatchRulesTest = BatchProgramTest;

TEST_F(BatchRulesTest, UsesTheSavedRulesAndNeverWritesTheSettings) {
    RuleTable rules = MakeDefaultRules();
    // The dereference relies on Щ having a slot in the table. The changed rule makes "Shch" where
    // the built-in one makes "Sch", so the output tells which rules were used.
    SetRuleText(rules, *SlotOfUnicode(u'Щ'), u"Shch");
    const PlainWindowSettings window;
    // Start points XDG_CONFIG_HOME at this folder, so the program looks for the saved rules here.
    const QString settingsPath = ConfigFolder() + QStringLiteral("/Velmorin.reg");
    ASSERT_TRUE(SaveSettings(window, rules, settingsPath));
    // The content and the time of change are both kept, since writing the same bytes again would
    // show in the time alone. They are compared before the settings are saved a second time below.
    const QByteArray stored = ReadFile(settingsPath);
    const QDateTime modified = QFileInfo(settingsPath).lastModified();

    const BatchRun run = Run({}, Utf8(u8"Щука"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "Shchuka");
    // A UTF-8 file, which the program recodes without its module unless rules are saved.
    WriteFile(QStringLiteral("pike.txt"), Utf8(u8"Щука"));
    EXPECT_EQ(Run({"pike.txt"}).out, "Shchuka");
    // A scheme named on the command line goes before the saved rules.
    EXPECT_EQ(Run({"--scheme", "default", "pike.txt"}).out, "Schuka");
    EXPECT_EQ(ReadFile(settingsPath), stored);
    EXPECT_EQ(QFileInfo(settingsPath).lastModified(), modified);
    // Nothing may have been added to the folder either, such as a new file or a lock.
    EXPECT_EQ(QDir(ConfigFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Velmorin.reg"});

    const BatchRun builtIn = Run({"--scheme", "default"}, Utf8(u8"Щука"));
    EXPECT_EQ(builtIn.out, "Schuka");

    // The saved capitals option, and the command line over it.
    ASSERT_TRUE(SaveSettings(window, rules, RuleChoices{"default", true}, settingsPath));
    // The saved option makes the whole word in capitals "SHCHUKA", while "Щука" keeps its small
    // letters. --no-caps then wins over the saved choice and gives "ShchUKA".
    EXPECT_EQ(Run({}, Utf8(u8"ЩУКА Щука")).out, "SHCHUKA Shchuka");
    EXPECT_EQ(Run({"--no-caps"}, Utf8(u8"ЩУКА")).out, "ShchUKA");
}

TEST_F(BatchRulesTest, WithoutSettingsTheBuiltInScheme) {
    const BatchRun run = Run({}, Utf8(u8"Щука"));
    EXPECT_EQ(run.out, "Schuka");
    // A run that finds no settings must not create them.
    EXPECT_TRUE(QDir(ConfigFolder()).isEmpty());
}

TEST_F(BatchRulesTest, ReadsARulesFileAndNamesTheLineOfABadOne) {
    // The file sets two letters and the rest come from the built-in scheme, so у, к, а and и still
    // work. The line with # is skipped.
    WriteFile("rules.txt", Utf8(u8"# ICAO-like\nЩ=Shch\nщ=shch\n"));
    const BatchRun run = Run({"--rules", "rules.txt"}, Utf8(u8"Щука щи"));
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, "Shchuka shchi");

    // The first line is a good rule, yet nothing may be recoded with it: one bad line refuses the
    // whole file.
    WriteFile("bad.txt", Utf8(u8"Щ=Shch\nnonsense\n"));
    const BatchRun bad = Run({"--rules", "bad.txt"}, Utf8(u8"Щука"));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.startsWith("miravesk-recode: bad.txt: ")) << bad.err.constData();
    EXPECT_TRUE(bad.err.contains("2")) << bad.err.constData();

    const BatchRun missing = Run({"--rules", "missing.txt"}, Utf8(u8"Щука"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("miravesk-recode: missing.txt: "))
        << missing.err.constData();
}

// A rules file is read as the window reads one: only a regular file, 64 KiB at most, refused at
// once otherwise, whatever it holds or however long a writer keeps it waiting.
TEST_F(BatchRulesTest, ARulesFileThatCannotBeASchemeFileIsRefusedAtOnce) {
    // Opening a pipe for reading waits for a writer, and there is none here, so the file's kind
    // has to be checked without such a wait.
    ASSERT_EQ(mkfifo(Path("fifo").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("folder")));
    // 65,536 signs and a line break make 65,537 bytes, one more than the limit. The text is a
    // single comment line, so its size is the one reason to refuse it.
    WriteFile("over.txt", QByteArray(64 * 1024, '#') + "\n");
    QFile huge(Path("huge.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64{1} << 30)); // sparse: no disk space taken
    huge.close();
    const struct {
        QString path;
        QByteArray reason;
    } cases[] = {
        {"fifo", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {"folder", "not a regular file"},
        {"over.txt", "not a scheme file: larger than 64 KiB"},
        {"huge.txt", "not a scheme file: larger than 64 KiB"},
    };
    // Shorter than the usual minute, so that a run which waits on the pipe or reads /dev/zero
    // without end fails soon.
    constexpr int kBoundMs = 10'000;
    for (const auto& [path, reason] : cases) {
        // Skips the device on a system that does not have it; the other paths are made above.
        if (path.startsWith(u'/') && !QFileInfo::exists(path))
            continue;
        const BatchRun run = Run({"--rules", path}, Utf8(u8"Щука"), kBoundMs);
        EXPECT_EQ(run.exitCode, 1) << path.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << path.toStdString();
        EXPECT_EQ(run.err, "miravesk-recode: " + path.toUtf8() + ": " + reason + "\n");
    }
}

using BatchStreamingTest = BatchProgramTest;

// Reads are 256 KiB long and detection looks at the first 256 KiB: characters, CR LF pairs and
// surrogate pairs placed across the edges of reads must come out whole.
TEST_F(BatchStreamingTest, CharactersAndLineBreaksAcrossBlockEdges) {
    // The pieces are a letter of two bytes, a line break, a character of four bytes that is a
    // surrogate pair in UTF-16, and two letters next to each other.
    const QByteArray pieces[] = {Utf8(u8"Ж"), "\r\n", Utf8(u8"😀"), Utf8(u8"ёЯ")};
    // The three edges are whole multiples of 256 KiB: the first, the fourth and the fifth.
    for (const qsizetype edge :
         {qsizetype{256} * 1024, qsizetype{1024} * 1024, qsizetype{1280} * 1024}) {
        for (const QByteArray& piece : pieces) {
            // Moves the piece over the edge byte by byte. Ж is tried with one byte before the
            // edge, which splits it, and with two, which ends it exactly there.
            for (qsizetype before = 1; before < piece.size() + 1; ++before) {
                QByteArray input(edge - before, 'a');
                // «Ща» is four bytes long and replaces four, so the length stays the same and the
                // piece stays at the edge. It also gives detection letters to judge by near the
                // start.
                input.replace(0, 4, Utf8(u8"Ща"));
                input += piece + Utf8(u8"щи\r\n");
                const BatchRun run = Run({}, input);
                ASSERT_EQ(run.exitCode, 0) << run.err.constData();
                // An assertion, as a failure prints both texts in full and one such message is
                // enough.
                ASSERT_EQ(run.out, DefaultRecoding(input))
                    << "edge " << edge << ", " << before << " bytes before it";
            }
        }
    }
}

// With capitals on, blocks end only between words: words in capitals placed across every block
// edge of a long text come out as the whole-text recode gives them.
TEST_F(BatchStreamingTest, CapitalWordsAcrossBlockEdges) {
    QString text;
    const QStringList words = {QStringLiteral("ЩУКА"), QStringLiteral("Жук"),
                               QStringLiteral("ЮЛИЯ"), QStringLiteral("СЕВЕРО-ЗАПАД"),
                               QStringLiteral("Я"),    QStringLiteral("ёж"),
                               QStringLiteral("ЧАЩА")};
    // Seven words and a line break after one word in thirteen: as 7 and 13 have no common factor,
    // the breaks come after different words in turn.
    for (int index = 0; text.size() < 700 * 1024; ++index)
        text += words[index % words.size()] + (index % 13 == 0 ? u'\n' : u' ');
    // One word longer than a block.
    text += QString(300 * 1024, u'Ж') + u'\n';
    const QByteArray input = text.toUtf8();
    for (const bool capitals : {true, false}) {
        const BatchRun run = Run({capitals ? "--caps" : "--no-caps", "--scheme", "default"}, input);
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        // The same rules and option applied to the text in one piece, so the result does not
        // depend on where blocks end.
        const std::u16string expected =
            RecodeWholeText(text.toStdU16String(), Recoder(MakeDefaultRules(), {capitals}));
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print two texts of this size when
        // they differ.
        EXPECT_TRUE(QString::fromUtf8(run.out) == QString::fromStdU16String(expected))
            << "capitals " << capitals;
    }
    // A check that does not go through Recoder: the long word must still end in "ZH" and not in
    // "Zh", though it is cut into more than one block.
    EXPECT_TRUE(Run({"--caps"}, input).out.endsWith(QByteArray("ZH").repeated(100) + '\n'));
}

// Rules that look at a letter's neighbours see them across the edges of reads too: "бе" cut by
// each read edge is "be", never "bye" as at the start of a word; in UTF-8 and in Windows-1251.
TEST_F(BatchStreamingTest, ContextRulesSeeNeighboursAcrossBlockEdges) {
    for (const char* encoding : {"UTF-8", "windows-1251"}) {
        // The space before each edge has to leave room for б alone, which is two bytes in UTF-8
        // and one in Windows-1251.
        const int letterBytes = QByteArrayView(encoding) == "UTF-8" ? 2 : 1;
        QByteArray input = Encode(QStringLiteral("Щука"), encoding);
        QByteArray expectedAfterFirstWord;
        for (const qsizetype edge : {qsizetype{256} * 1024, qsizetype{512} * 1024}) {
            // For UTF-8 the first gap is 262,144 - 2 - 8 = 262,134 spaces: б then fills the last
            // two bytes before the edge and е opens the next read. The size of the input so far is
            // taken off, so the second edge works out in the same way.
            const QByteArray space(edge - letterBytes - input.size(), ' ');
            input += space + Encode(QStringLiteral("бе"), encoding);
            expectedAfterFirstWord += space + "be";
        }
        const QString path = WriteFile(QStringLiteral("edges.txt"), input + '\n');
        const BatchRun run = Run({"--scheme", "wikipedia", "--no-caps", "-f", encoding, path});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        // The comparison starts at the first space, so what the scheme makes of the first word
        // does not matter here.
        EXPECT_EQ(run.out.sliced(run.out.indexOf(' ')), expectedAfterFirstWord + '\n') << encoding;
    }
}

TEST_F(BatchStreamingTest, MegabytesOfTextComeOutWhole) {
    QByteArray input;
    const QByteArray line = Utf8(u8"Съешь же ещё этих мягких французских булок, да выпей чаю.\r\n");
    // Adds whole lines until 5 MiB are reached, so the text ends with a line break and the read
    // edges fall at different places in the line.
    while (input.size() < 5 * 1024 * 1024)
        input += line;
    const BatchRun run = Run({}, input);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, DefaultRecoding(input));
}

// A writer that pauses (`tail -f log | miravesk-recode`) sees each line as it comes, not when the
// input ends: with the encoding given at once, without it after the pause.
TEST_F(BatchStreamingTest, OutputFollowsInputThatIsStillComing) {
    const struct {
        QStringList arguments;
        const char* encoding;
    } cases[] = {{{"-f", "utf-8"}, "UTF-8"}, {{"-f", "koi8-r"}, "KOI8-R"}, {{}, "UTF-8"}};
    for (const auto& [arguments, encoding] : cases) {
        SCOPED_TRACE(encoding);
        // Run closes the input before it reads the output. Here the input has to stay open while
        // the first line is awaited, so the process is driven by hand.
        QProcess process;
        Start(process, arguments);
        ASSERT_TRUE(process.waitForStarted(kTimeoutMs));
        process.write(Encode(QStringLiteral("Жук\n"), encoding));
        QByteArray out;
        const QDeadlineTimer bound(kTimeoutMs);
        // Ends with a whole line, at the time limit, or when the program has ended; output that
        // comes in several parts is put together.
        while (!out.contains('\n') && !bound.hasExpired() && process.state() == QProcess::Running) {
            process.waitForReadyRead(static_cast<int>(bound.remainingTime()));
            out += process.readAllStandardOutput();
        }
        EXPECT_EQ(out, "Zhuk\n") << "while the input is still open";
        process.write(Encode(QStringLiteral("Ёж\n"), encoding));
        // The input is closed only now, after the first line has been checked; closed earlier, the
        // output could have come from the end of the input.
        process.closeWriteChannel();
        if (!process.waitForFinished(kTimeoutMs)) {
            process.kill();
            process.waitForFinished();
            // FAIL returns from the test, so the process is killed and waited for first.
            FAIL() << "miravesk-recode did not finish in time";
        }
        // What was read before and what is left make up the whole output, so a line written twice
        // or lost would show.
        EXPECT_EQ(out + process.readAllStandardOutput(), "Zhuk\nJozh\n");
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    }
}

// The window's Open and Recode with word wrap off give the same lines as the batch program.
TEST_F(BatchStreamingTest, AgreesWithTheWindowsRecoding) {
    // Mixes the three kinds of line break, an empty line, letters of other alphabets and signs
    // that are not letters, as these are the places where the two ways of recoding could differ.
    const QByteArray text =
        Utf8(u8"Объявление\r\n\r\nВ субботу, 12 мая, в 10:00 — субботник «Чистый двор».\r\n"
             u8"Приглашаются все жильцы: и ЮНЫЕ, и взрослые; ёлки не рубить!\n"
             u8"Київ, Мінськ, Алма-Ата — не наши буквы: і ї є ґ ў.\r"
             u8"ЭХО, эхо, Эхо. Щ щ Ь ь Ъ ъ № § ‰ 😀\r\n");
    for (const char* encoding : {"UTF-8", "windows-1251"}) {
        QString source = QString::fromUtf8(text);
        if (QLatin1StringView(encoding) != QLatin1StringView("UTF-8"))
            source.remove(QStringLiteral("😀")); // Windows-1251 cannot hold it
        const QByteArray bytes = Encode(source, encoding);
        const QString path = WriteFile(QStringLiteral("text.txt"), bytes);
        // The encoding is not given to either side: the loader and the program both have to find
        // it out from the same bytes.
        const LoadedText loaded = LoadTextFile(path);
        ASSERT_TRUE(loaded.ok());
        const std::u16string window = RecodeWholeText(
            std::u16string_view(QStringView(loaded.text).utf16(), std::size_t(loaded.text.size())),
            Recoder(MakeDefaultRules()));
        const BatchRun run = Run({QStringLiteral("text.txt")});
        ASSERT_EQ(run.exitCode, 0) << encoding;
        QString batch = QString::fromUtf8(run.out);
        // The window's text has "\n" for each line break, while the program keeps them as they
        // were. CR LF has to be replaced before the lone CR, or one break would turn into two.
        batch.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        EXPECT_EQ(batch, QString::fromStdU16String(window)) << encoding;
    }
}

} // namespace
} // namespace miravesk::testing_support
