// Long commands of the main window under their progress dialog: cancelled, they change nothing;
// completed, they give what they always gave; while one runs, no other command starts.
#include "LatinReading.h"
#include "LongWork.h"
#include "PaneText.h"
#include "WindowFixture.h"
#include "miravesk/Schemes.h"

#include <QClipboard>
#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>

#include <random>

using namespace miravesk;
using namespace miravesk::testing;
using namespace std::chrono_literals;

namespace {

// A text of many lines, long enough that a wrapped pane is laid out in several slices.
QString ManyLines() {
    QString text;
    for (int line = 0; line < 4000; ++line)
        text += QStringLiteral("Строка %1: съешь же ещё этих мягких французских булок, да выпей "
                               "чаю. ЩУКА и ЖУК.\n")
                    .arg(line);
    return text;
}

// Latin text of many different words, most of them no Russian word, so that reading it back
// takes a while. Among its lines one long enough to be read in pieces, of long words of letters
// written with several Latin ones: a piece ending inside a word reads back otherwise.
QString LatinLines() {
    const QStringList syllables = {"shchu", "Ka", "zhe", "ya", "yo", "kh", "ts", "mi",
                                   "RO",    "e",  "iy",  "ch", "vo", "sk", "a",  "lo"};
    const QStringList letters = {"shch", "zh", "kh", "ts", "ch", "sh", "yu", "ya"};
    std::mt19937 random(22);
    const auto words = [&](int count, const QStringList& parts, int shortest, int longest) {
        QStringList drawn;
        for (int word = 0; word < count; ++word) {
            const int length = shortest + static_cast<int>(random() % (longest - shortest + 1));
            drawn.append(QString());
            for (int part = 0; part < length; ++part)
                drawn.back() += parts[random() % parts.size()];
        }
        return drawn;
    };
    const auto line = [&](const QStringList& from, int count) {
        QString text;
        for (int word = 0; word < count; ++word)
            text += from[random() % from.size()] + (word % 7 == 6 ? ", " : " ");
        return text + QChar(u'\n');
    };
    // Words read once are remembered: a bounded number of them keeps the test quick.
    const QStringList vocabulary = words(1500, syllables, 1, 4);
    const QString longLine = line(words(40, letters, 30, 40), 250);
    QString text;
    for (int number = 0; number < 700; ++number)
        text += number == 350 ? longLine : line(vocabulary, 10);
    return text;
}

// What a cancelled command must leave as it was.
struct WindowState {
    QString source;
    QString result;
    int sourceUndoSteps = 0;
    int resultUndoSteps = 0;
    int sourceRedoSteps = 0;
    int resultRedoSteps = 0;
    bool sourceModified = false;
    bool resultModified = false;
    int sourceCaret = 0;
    int sourceAnchor = 0;
    int sourceTopLine = 0; // the line shown at the top of the pane
    QString clipboard;
    QStringList files;
    QString statusMessage;
    QList<std::pair<int, int>> resultMarks; // the marked spans the result pane shows

    static QList<std::pair<int, int>> MarksOf(const QPlainTextEdit& pane) {
        QList<std::pair<int, int>> marks;
        for (const QTextEdit::ExtraSelection& mark : pane.extraSelections())
            marks.append({mark.cursor.selectionStart(), mark.cursor.selectionEnd()});
        return marks;
    }

    static WindowState Of(const WindowFixture& window, const QString& folder) {
        return {PaneText(*window.memo1),
                PaneText(*window.memo2),
                window.memo1->document()->availableUndoSteps(),
                window.memo2->document()->availableUndoSteps(),
                window.memo1->document()->availableRedoSteps(),
                window.memo2->document()->availableRedoSteps(),
                window.memo1->document()->isModified(),
                window.memo2->document()->isModified(),
                window.memo1->textCursor().position(),
                window.memo1->textCursor().anchor(),
                window.memo1->cursorForPosition(QPoint(0, 0)).blockNumber(),
                QGuiApplication::clipboard()->text(),
                QDir(folder).entryList(QDir::Files | QDir::Hidden),
                window.Child<QStatusBar>("StatusBar1")->currentMessage(),
                MarksOf(*window.memo2)};
    }
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

enum class Command {
    Open,
    RecodeWrapOff,
    RecodeWrapOn,
    Save,
    CopyResult,
    FromLatinWrapOff,
    FromLatinWrapOn
};
enum class CancelBy { Button, Escape };
// What the source pane holds before the command.
enum class Source {
    Typed,       // a few typed letters, with the caret after them
    Empty,       // nothing, never changed
    Long,        // a long pasted text, part of it selected
    StepsToRedo, // typed letters, the last of them undone
};

// Presses the progress dialog's "Отмена", or Esc in it.
void CancelIn(QProgressDialog& dialog, CancelBy cancelBy) {
    if (cancelBy == CancelBy::Escape) {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    } else {
        auto* button = dialog.findChild<QPushButton*>();
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Отмена"));
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// Lines ended by CR LF, CR and LF in turn, with letters of two UTF-16 units, no-break spaces and,
// where `paragraphs` holds, the line and paragraph separators U+2028 and U+2029; long enough to
// go into a pane in many slices, with lines of many lengths, so that slices end at every kind of
// break.
QByteArray MixedLines(bool paragraphs) {
    const QStringList breaks = paragraphs ? QStringList{"\r\n", "\r", "\n", "\u2029", "\u2028"}
                                          : QStringList{"\r\n", "\r", "\n"};
    QString text;
    for (int line = 0; line < 6000; ++line) {
        text += QStringLiteral("Строка\u00A0%1: ").arg(line) +
                QStringLiteral("щука 𝔘 ").repeated(line % 13) + breaks[line % breaks.size()];
    }
    return text.toUtf8();
}

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(CancelBy)
Q_DECLARE_METATYPE(Source)

class MainWindowLongWorkTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void completedCommandsGiveTheirUsualResults();
    void openOverStepsToRedoGoesToItsEnd();
    void longTextsComeOutAsTheyWent_data();
    void longTextsComeOutAsTheyWent();
    void wrappedSourceScrollsToItsLastRow();
    void readingBackGoesByTheLines_data();
    void readingBackGoesByTheLines();
    void liveRecodingTakesTheWholeText_data();
    void liveRecodingTakesTheWholeText();
    void noOtherCommandStartsMeanwhile();
    void windowDoesNotCloseMeanwhile();

private:
    // A window whose panes hold typed text (with undo steps) and a saved result file.
    std::unique_ptr<WindowFixture> Prepared(Source source = Source::Typed) const {
        auto window = folder_->OpenWindow();
        window->Focus(window->memo1);
        switch (source) {
        case Source::Typed:
            TypeText(window->memo1, QStringLiteral("Было"));
            break;
        case Source::Empty:
            break;
        case Source::Long: {
            QGuiApplication::clipboard()->setText(ManyLines().repeated(2));
            QTest::keyClick(window->memo1, Qt::Key_V, Qt::ControlModifier);
            QTextCursor selection = window->memo1->textCursor();
            selection.setPosition(1000);
            selection.setPosition(900, QTextCursor::KeepAnchor);
            window->memo1->setTextCursor(selection);
            break;
        }
        case Source::StepsToRedo:
            TypeText(window->memo1, QStringLiteral("Было"));
            QTest::keyClick(window->memo1, Qt::Key_Z, Qt::ControlModifier);
            break;
        }
        window->Focus(window->memo2);
        TypeText(window->memo2, QStringLiteral("Bylo"));
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
        window->answers->openFile = OpenChoice{bigFile_, std::nullopt};
        window->answers->saveFile = SaveChoice{savedFile_, SaveFormat::Utf8Lf};
        return window;
    }
    static void Run(WindowFixture& window, Command command) {
        switch (command) {
        case Command::Open:
            window.Action("Open1")->trigger();
            break;
        case Command::RecodeWrapOff:
        case Command::RecodeWrapOn:
            window.form->SetWordWrap(command == Command::RecodeWrapOn);
            window.Action("Recode2")->trigger();
            break;
        case Command::Save:
            window.Action("Save2")->trigger();
            break;
        case Command::CopyResult:
            window.Action("Clipboard2")->trigger();
            break;
        case Command::FromLatinWrapOff:
        case Command::FromLatinWrapOn:
            window.form->SetWordWrap(command == Command::FromLatinWrapOn);
            window.Action("FromLatin1")->trigger();
            break;
        }
    }

    std::unique_ptr<TestFolder> folder_;
    QString bigFile_;
    QString latinFile_;
    QString savedFile_;
};

void MainWindowLongWorkTest::init() {
    folder_ = std::make_unique<TestFolder>();
    QVERIFY(folder_->IsValid());
    bigFile_ = folder_->WriteFile(QStringLiteral("big.txt"), ManyLines().toUtf8());
    latinFile_ = folder_->WriteFile(QStringLiteral("latin.txt"), LatinLines().toUtf8());
    savedFile_ = folder_->WriteFile(QStringLiteral("saved.txt"), "old result\n");
    // The progress shows at once, so that no test depends on how fast the machine is.
    LongWork::SetProgressDelay(0ms);
}

void MainWindowLongWorkTest::cleanup() {
    LongWork::SetProgressHook({});
    LongWork::SetProgressDelay(500ms);
    folder_.reset();
}

void MainWindowLongWorkTest::cancelChangesNothing_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("cancelAtPercent"); // the first bar position at which the user cancels
    QTest::addColumn<CancelBy>("cancelBy");
    QTest::addColumn<Source>("source");
    // After the file is read, before it goes into the pane.
    QTest::newRow("open") << Command::Open << 50 << CancelBy::Button << Source::Typed;
    QTest::newRow("open, Esc") << Command::Open << 50 << CancelBy::Escape << Source::Typed;
    QTest::newRow("open, at once") << Command::Open << 0 << CancelBy::Button << Source::Typed;
    QTest::newRow("open, steps to redo")
        << Command::Open << 50 << CancelBy::Button << Source::StepsToRedo;
    // While the text goes into the pane, slice by slice.
    QTest::newRow("open, text going in")
        << Command::Open << 60 << CancelBy::Button << Source::Typed;
    QTest::newRow("open, text going in, Esc")
        << Command::Open << 80 << CancelBy::Escape << Source::Typed;
    QTest::newRow("open, into an empty pane")
        << Command::Open << 70 << CancelBy::Button << Source::Empty;
    // While the old text goes out of the pane, and while the new one comes in after it.
    QTest::newRow("open, old text going out")
        << Command::Open << 51 << CancelBy::Button << Source::Long;
    QTest::newRow("open, over a long text")
        << Command::Open << 90 << CancelBy::Escape << Source::Long;
    // After the recoding, before the result goes into the pane.
    QTest::newRow("recode, wrap off")
        << Command::RecodeWrapOff << 70 << CancelBy::Button << Source::Typed;
    QTest::newRow("recode, wrap off, Esc")
        << Command::RecodeWrapOff << 70 << CancelBy::Escape << Source::Typed;
    // While the rows of the wrapped pane are laid out.
    QTest::newRow("recode, wrap on, laying out")
        << Command::RecodeWrapOn << 1 << CancelBy::Button << Source::Typed;
    QTest::newRow("recode, wrap on, recoded")
        << Command::RecodeWrapOn << 70 << CancelBy::Escape << Source::Typed;
    // After the text is encoded, before a byte is written.
    QTest::newRow("save") << Command::Save << 40 << CancelBy::Button << Source::Typed;
    QTest::newRow("save, Esc") << Command::Save << 40 << CancelBy::Escape << Source::Typed;
    // Before the text reaches the clipboard.
    QTest::newRow("copy result") << Command::CopyResult << 0 << CancelBy::Button << Source::Typed;
    // While the text is read back (the bar's first move), and with word wrap on while the rows
    // are laid out.
    QTest::newRow("from latin, wrap off")
        << Command::FromLatinWrapOff << 1 << CancelBy::Button << Source::Typed;
    QTest::newRow("from latin, wrap off, Esc")
        << Command::FromLatinWrapOff << 1 << CancelBy::Escape << Source::Typed;
    QTest::newRow("from latin, wrap on, laying out")
        << Command::FromLatinWrapOn << 1 << CancelBy::Escape << Source::Typed;
    QTest::newRow("from latin, wrap on, reading")
        << Command::FromLatinWrapOn << 35 << CancelBy::Button << Source::Typed;
}

void MainWindowLongWorkTest::cancelChangesNothing() {
    QFETCH(Command, command);
    QFETCH(int, cancelAtPercent);
    QFETCH(CancelBy, cancelBy);
    QFETCH(Source, source);
    auto window = Prepared(source);
    const bool fromLatin =
        command == Command::FromLatinWrapOff || command == Command::FromLatinWrapOn;
    if (command != Command::Open && !fromLatin) {
        window->form->OpenFile(bigFile_);
        window->Focus(window->memo2);
        TypeText(window->memo2, QStringLiteral(" plus"));
    }
    if (fromLatin) {
        // A short reading before, whose result, marks and message stay.
        ActiveRules = MakeSchemeRules(*FindScheme("icao-9303"));
        window->memo1->setPlainText(QStringLiteral("Eto vse, Kirpidonov."));
        Run(*window, command);
        QVERIFY(!WindowState::MarksOf(*window->memo2).isEmpty());
        window->form->OpenFile(latinFile_);
    }
    if (command == Command::RecodeWrapOff || command == Command::RecodeWrapOn || fromLatin)
        // Rows at the pane's width.
        window->form->SetWordWrap(command == Command::RecodeWrapOn ||
                                  command == Command::FromLatinWrapOn);
    // Scrolled somewhere away from the caret.
    QApplication::processEvents();
    window->memo1->verticalScrollBar()->setValue(window->memo1->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    const WindowState before = WindowState::Of(*window, folder_->Path());
    const QString openName = window->form->OpenFileName();

    int cancels = 0;
    LongWork::SetProgressHook([&](QProgressDialog& dialog) {
        if (cancels > 0 || dialog.value() < cancelAtPercent)
            return;
        ++cancels;
        CancelIn(dialog, cancelBy);
    });
    Run(*window, command);
    LongWork::SetProgressHook({});

    QCOMPARE(cancels, 1);
    QVERIFY(!LongWork::Running());
    QVERIFY(WindowState::Of(*window, folder_->Path()) == before);
    QCOMPARE(ReadFile(savedFile_), QByteArray("old result\n"));
    if (command == Command::Open)
        QCOMPARE(window->form->OpenFileName(), openName);
    // The window works as before: the same command, not cancelled, does its work.
    Run(*window, command);
    if (command == Command::Save)
        QCOMPARE(QString::fromUtf8(ReadFile(savedFile_)), PaneText(*window->memo2));
    else
        QVERIFY(!(WindowState::Of(*window, folder_->Path()) == before));
}

void MainWindowLongWorkTest::completedCommandsGiveTheirUsualResults() {
    auto window = Prepared();
    int shown = 0;
    LongWork::SetProgressHook([&](QProgressDialog& dialog) {
        shown += dialog.value() == 0;
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    });

    // Open: the file's text, one step that Undo takes back.
    Run(*window, Command::Open);
    QCOMPARE(PaneText(*window->memo1), ManyLines());
    window->Focus(window->memo1);
    window->Action("Undo1")->trigger();
    QCOMPARE(PaneText(*window->memo1), QStringLiteral("Было"));
    window->memo1->redo();

    for (const bool wrap : {false, true}) {
        window->form->SetWordWrap(wrap);
        Run(*window, wrap ? Command::RecodeWrapOn : Command::RecodeWrapOff);
        const QString expected = RecodePaneText(*window->memo1, ActiveRecoder());
        QCOMPARE(PaneText(*window->memo2), expected);
        QCOMPARE(window->memo2->document()->availableUndoSteps(), 0);
    }

    Run(*window, Command::Save);
    QCOMPARE(QString::fromUtf8(ReadFile(savedFile_)), PaneText(*window->memo2));

    window->Action("Clipboard2")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), window->memo2->toPlainText());
    QCOMPARE(shown, 5);
    QVERIFY(!LongWork::Running());
}

// Putting the text in drops the steps to redo, which a cancel could not bring back: from then on
// the command cannot be cancelled, and it still ends as one step that Undo takes back.
void MainWindowLongWorkTest::openOverStepsToRedoGoesToItsEnd() {
    auto window = Prepared(Source::StepsToRedo);
    QVERIFY(window->memo1->document()->isRedoAvailable());
    const QString beforeOpen = PaneText(*window->memo1);
    bool cancelOffered = true;
    LongWork::SetProgressHook([&](QProgressDialog& dialog) {
        if (dialog.value() <= 50 || !cancelOffered)
            return;
        cancelOffered = dialog.findChild<QPushButton*>() != nullptr;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    Run(*window, Command::Open);
    LongWork::SetProgressHook({});
    QVERIFY(!cancelOffered);
    QCOMPARE(PaneText(*window->memo1), ManyLines());
    window->Focus(window->memo1);
    window->Action("Undo1")->trigger();
    QCOMPARE(PaneText(*window->memo1), beforeOpen);
}

void MainWindowLongWorkTest::longTextsComeOutAsTheyWent_data() {
    QTest::addColumn<bool>("paragraphs");
    QTest::addColumn<bool>("edited"); // typed into after each command, before the next
    // The text the window put into a pane, and a pane's own text copied out of it in slices.
    QTest::newRow("CR LF, CR, LF") << false << false;
    QTest::newRow("CR LF, CR, LF, edited") << false << true;
    QTest::newRow("with U+2028 and U+2029") << true << false;
    QTest::newRow("with U+2028 and U+2029, edited") << true << true;
}

// What goes into a pane in slices and comes out of it again is what one call of the pane gives.
void MainWindowLongWorkTest::longTextsComeOutAsTheyWent() {
    QFETCH(bool, paragraphs);
    QFETCH(bool, edited);
    auto window = Prepared();
    const QString file = folder_->WriteFile(QStringLiteral("mixed.txt"), MixedLines(paragraphs));
    const auto edit = [&](QPlainTextEdit* pane) {
        if (!edited)
            return;
        window->Focus(pane);
        pane->moveCursor(QTextCursor::Start);
        TypeText(pane, QStringLiteral("Ж"));
    };

    window->answers->openFile = OpenChoice{file, std::nullopt};
    Run(*window, Command::Open);
    QPlainTextEdit inOneCall;
    ReplacePaneText(inOneCall, LoadTextFile(file).text);
    QCOMPARE(PaneText(*window->memo1), PaneText(inOneCall));
    QCOMPARE(window->memo1->document()->blockCount(), inOneCall.document()->blockCount());
    QCOMPARE(window->memo1->textCursor().position(), 0);
    window->Focus(window->memo1);
    window->Action("Undo1")->trigger();
    QCOMPARE(PaneText(*window->memo1), QStringLiteral("Было"));
    window->memo1->redo();
    // Opened again unchanged, the file leaves the pane as it is (a paragraph separator comes
    // back from the pane as a line break, so that text counts as changed).
    const int undoSteps = window->memo1->document()->availableUndoSteps();
    Run(*window, Command::Open);
    QCOMPARE(window->memo1->document()->availableUndoSteps() == undoSteps, !paragraphs);
    edit(window->memo1);

    for (const bool wrap : {false, true}) {
        window->form->SetWordWrap(wrap);
        Run(*window, wrap ? Command::RecodeWrapOn : Command::RecodeWrapOff);
        QCOMPARE(PaneText(*window->memo2), RecodePaneText(*window->memo1, ActiveRecoder()));
        QCOMPARE(window->memo2->document()->availableUndoSteps(), 0);
        QVERIFY(!window->memo2->document()->isModified());
    }
    edit(window->memo2);
    // What the user types into the result can be taken back.
    QCOMPARE(window->memo2->document()->isUndoAvailable(), edited);
    Run(*window, Command::Save);
    QCOMPARE(QString::fromUtf8(ReadFile(savedFile_)), PaneText(*window->memo2));
    Run(*window, Command::CopyResult);
    QCOMPARE(QGuiApplication::clipboard()->text(), window->memo2->toPlainText());
}

// Recode lays out every row of a wrapped source pane: its scroll bar then takes in all of them,
// so that scrolled to its end it shows the last line.
void MainWindowLongWorkTest::wrappedSourceScrollsToItsLastRow() {
    auto window = Prepared();
    window->form->OpenFile(bigFile_);
    window->form->SetWordWrap(true);
    QApplication::processEvents();
    Run(*window, Command::RecodeWrapOn);
    QApplication::processEvents();
    QScrollBar* bar = window->memo1->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const QRect shown = window->memo1->viewport()->rect();
    const QTextBlock last = window->memo1->document()->lastBlock().previous(); // the last line
    QCOMPARE(window->memo1->cursorForPosition(shown.bottomLeft()).block().blockNumber(),
             window->memo1->document()->lastBlock().blockNumber());
    QVERIFY(last.layout()->lineCount() > 1); // laid out as rows
}

void MainWindowLongWorkTest::readingBackGoesByTheLines_data() {
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("cancelledBefore"); // a run cancelled while reading came first
    QTest::newRow("wrap off") << false << false;
    QTest::newRow("wrap on") << true << false;
    QTest::newRow("wrap off, after a cancel") << false << true;
}

// Read back line by line and piece by piece on a worker thread, the text comes out as one
// reading of the lines Recode takes gives it, with the same guesses; the words a cancelled run
// has read stay remembered and read the same.
void MainWindowLongWorkTest::readingBackGoesByTheLines() {
    QFETCH(bool, wrap);
    QFETCH(bool, cancelledBefore);
    auto window = Prepared();
    window->form->OpenFile(latinFile_);
    const Command command = wrap ? Command::FromLatinWrapOn : Command::FromLatinWrapOff;
    if (cancelledBefore) {
        bool cancelled = false;
        LongWork::SetProgressHook([&](QProgressDialog& dialog) {
            if (cancelled || dialog.value() < 1)
                return;
            cancelled = true;
            CancelIn(dialog, CancelBy::Button);
        });
        Run(*window, command);
        LongWork::SetProgressHook({});
        QVERIFY(cancelled);
        QCOMPARE(PaneText(*window->memo2), QStringLiteral("Bylo"));
    }
    Run(*window, command);

    const ReverseDictionaries dictionaries = LatinReadingDictionaries();
    ReverseRecoder once(RecodingRules{ActiveRules, ActiveChoices.context}, dictionaries);
    std::vector<GuessedWord> guesses;
    QCOMPARE(PaneText(*window->memo2), ReversePaneText(*window->memo1, once, guesses));
    QCOMPARE(window->memo2->document()->availableUndoSteps(), 0);
    QCOMPARE(window->Child<QStatusBar>("StatusBar1")->currentMessage(),
             dictionaries.russian
                 ? QStringLiteral("Угадано слов: %1").arg(guesses.size())
                 : QStringLiteral("Нет русского словаря (hunspell-ru): слова прочитаны без него"));
    // The marks the pane shows are guesses of that reading.
    QApplication::processEvents();
    const QList<std::pair<int, int>> marks = WindowState::MarksOf(*window->memo2);
    QVERIFY(!marks.isEmpty());
    for (const auto& [start, end] : marks)
        QVERIFY(std::find(guesses.begin(), guesses.end(),
                          GuessedWord{static_cast<std::size_t>(start),
                                      static_cast<std::size_t>(end - start)}) != guesses.end());
}

void MainWindowLongWorkTest::liveRecodingTakesTheWholeText_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("completed") << false;
    QTest::newRow("cancelled while the text goes in") << true;
}

// Live recoding waits for the whole text: the result pane is not recoded from part of it, and
// after a cancel it is left as it was, its undo steps included.
void MainWindowLongWorkTest::liveRecodingTakesTheWholeText() {
    QFETCH(bool, cancel);
    auto window = Prepared();
    window->form->SetLiveRecode(true);
    window->Focus(window->memo2);
    TypeText(window->memo2, QStringLiteral(" plus"));
    const WindowState before = WindowState::Of(*window, folder_->Path());
    QSignalSpy resultChanges(window->memo2->document(), &QTextDocument::contentsChange);
    bool cancelled = false;
    LongWork::SetProgressHook([&](QProgressDialog& dialog) {
        if (dialog.value() < 60 || cancelled)
            return;
        QCOMPARE(resultChanges.count(), 0);
        if (cancel) {
            cancelled = true;
            CancelIn(dialog, CancelBy::Button);
        }
    });
    Run(*window, Command::Open);
    LongWork::SetProgressHook({});
    QTRY_VERIFY(resultChanges.count() > 0 || cancel);
    QApplication::processEvents();
    if (cancel) {
        QCOMPARE(resultChanges.count(), 0);
        QVERIFY(WindowState::Of(*window, folder_->Path()) == before);
    } else {
        QCOMPARE(PaneText(*window->memo2), RecodePaneText(*window->memo1, ActiveRecoder()));
    }
}

void MainWindowLongWorkTest::noOtherCommandStartsMeanwhile() {
    auto window = Prepared();
    const QString other = folder_->WriteFile(QStringLiteral("other.txt"), "другой");
    bool tried = false;
    LongWork::SetProgressHook([&](QProgressDialog& dialog) {
        if (tried || dialog.value() < 50)
            return;
        tried = true;
        QVERIFY(LongWork::Running());
        // The text may be going into the pane already.
        const QString source = PaneText(*window->memo1);
        const QString result = PaneText(*window->memo2);
        // What a queued event or a timer could still reach: none of it starts.
        window->Action("Clear2")->trigger();
        window->Action("Recode2")->trigger();
        window->form->FilesDropped({other});
        window->form->OpenFile(other);
        QCOMPARE(PaneText(*window->memo1), source);
        QCOMPARE(PaneText(*window->memo2), result);
    });
    Run(*window, Command::Open);
    QVERIFY(tried);
    QCOMPARE(PaneText(*window->memo1), ManyLines());
    QCOMPARE(PaneText(*window->memo2), QStringLiteral("Bylo"));
}

void MainWindowLongWorkTest::windowDoesNotCloseMeanwhile() {
    auto window = Prepared();
    bool stayed = false;
    LongWork::SetProgressHook([&](QProgressDialog& dialog) {
        if (dialog.value() < 50 || stayed)
            return;
        window->form->close();
        stayed = window->form->isVisible();
    });
    Run(*window, Command::Open);
    QVERIFY(stayed);
    QCOMPARE(PaneText(*window->memo1), ManyLines());
}

QTEST_MAIN(MainWindowLongWorkTest)
#include "MainWindowLongWorkTest.moc"
