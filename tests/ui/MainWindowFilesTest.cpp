// Loading text files into the source pane and saving the result, byte for byte, through the
// main window's commands.
#include "SystemDialogs.h"
#include "WindowFixture.h"

#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStyleHints>

using namespace miravesk;
using namespace miravesk::testing;

class MainWindowFilesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadMakesLinesUniform_data();
    void loadMakesLinesUniform();
    void reloadingTheSameFileChangesNothing();
    void emptyFileEmptiesThePane();
    void loadCanBeTakenBack();
    void recodedLinesSaveWithBreaks();
    void typedResultSavesAsTyped();
    void dialogsRememberConfirmedNames();
    void missingFileShowsErrorBox();
    void fileNamedAtStartLoadsAsOpenWould();
    void uncreatableFileShowsErrorBox();
    void caretStaysLitOnlyInAVeryLongLine();
    void veryLongLineIsLaidOutLightly();

private:
    QString PathOf(const char* name) const { return folder_->PathOf(QString::fromLatin1(name)); }
    QString WriteFile(const char* name, const QByteArray& bytes) const {
        return folder_->WriteFile(QString::fromLatin1(name), bytes);
    }
    std::unique_ptr<WindowFixture> Open() const { return folder_->OpenWindow(); }
    // Runs `command` and returns the text of the error box it showed, closing it.
    static QString ErrorBoxOf(const std::function<void()>& command) {
        QString text;
        AnswerNextModal([&text](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box) {
                text = box->windowTitle() + QLatin1Char('|') + box->text();
                if (box->icon() != QMessageBox::Critical)
                    text += QStringLiteral("|not an error icon");
            }
            static_cast<QDialog*>(modal)->reject();
        });
        command();
        return text;
    }

    std::unique_ptr<TestFolder> folder_;
};

void MainWindowFilesTest::init() {
    folder_ = std::make_unique<TestFolder>();
    QVERIFY(folder_->IsValid());
}

void MainWindowFilesTest::cleanup() {
    folder_.reset();
}

void MainWindowFilesTest::loadMakesLinesUniform_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::newRow("LF alone") << QByteArray("ab\ncd\n") << "ab\ncd\n" << 8;
    QTest::newRow("CR alone, LF CR is two breaks") << QByteArray("a\rb\n\rc") << "a\nb\n\nc" << 9;
    QTest::newRow("CR LF stays") << QByteArray("a\r\nb") << "a\nb" << 4;
    QTest::newRow("cut at NUL") << QByteArray("ab\ncd\0ef\ngh", 11) << "ab\ncd" << 6;
    QTest::newRow("Windows-1251") << QByteArray("\xc4\xe0\r\n\xed\xe5\xf2") << "Да\nнет" << 7;
    QTest::newRow("UTF-8") << QByteArray("Да\nнет") << "Да\nнет" << 7;
}

void MainWindowFilesTest::loadMakesLinesUniform() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, length);
    auto w = Open();
    w->answers->openFile = WriteFile("in.txt", bytes);
    w->Action("Open1")->trigger();
    QCOMPARE(w->memo1->toPlainText(), text);
    QCOMPARE(w->memo1->statusTip(),
             QStringLiteral("Исходный русский текст, символов: %1").arg(length));
    QVERIFY(w->Action("Recode2")->isEnabled());
}

void MainWindowFilesTest::reloadingTheSameFileChangesNothing() {
    auto w = Open();
    w->answers->openFile = WriteFile("in.txt", "one\ntwo\n");
    w->Action("Open1")->trigger();
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("one\ntwo\n"));
    const int undoSteps = w->memo1->document()->availableUndoSteps();
    QSignalSpy changes(w->memo1, &QPlainTextEdit::textChanged);
    w->Action("Open1")->trigger();
    QCOMPARE(changes.count(), 0);
    QCOMPARE(w->memo1->document()->availableUndoSteps(), undoSteps);
    QCOMPARE(w->answers->openCalls, 2);
}

void MainWindowFilesTest::emptyFileEmptiesThePane() {
    auto w = Open();
    w->memo1->setPlainText(QStringLiteral("текст"));
    QVERIFY(w->Action("Recode2")->isEnabled());
    w->answers->openFile = WriteFile("empty.txt", QByteArray());
    w->Action("Open1")->trigger();
    QVERIFY(w->memo1->toPlainText().isEmpty());
    QVERIFY(!w->Action("Recode2")->isEnabled());
    QVERIFY(!w->Action("Clear2")->isEnabled());
}

void MainWindowFilesTest::loadCanBeTakenBack() {
    auto w = Open();
    w->Focus(w->memo1);
    TypeText(w->memo1, QStringLiteral("мой текст"));
    w->answers->openFile = WriteFile("in.txt", "from a file");
    QTest::keyClick(w->memo1, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("from a file"));
    QCOMPARE(w->memo1->textCursor().position(), 0);
    QTest::keyClick(w->memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("мой текст"));
}

void MainWindowFilesTest::recodedLinesSaveWithBreaks() {
    auto w = Open();
    w->Focus(w->memo1);
    TypeText(w->memo1, QStringLiteral("Да"));
    QTest::keyClick(w->memo1, Qt::Key_Return);
    TypeText(w->memo1, QStringLiteral("нет"));
    QTest::keyClick(w->memo1, Qt::Key_P, Qt::ControlModifier);
    w->answers->saveFile = PathOf("out.txt");
    QTest::keyClick(w->memo1, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadFile(PathOf("out.txt")), QByteArray("Da\r\nnet\r\n"));
    QCOMPARE(w->form->SaveFileName(), PathOf("out.txt"));
}

void MainWindowFilesTest::typedResultSavesAsTyped() {
    auto w = Open();
    w->Focus(w->memo2);
    TypeText(w->memo2, QStringLiteral("Привет"));
    QTest::keyClick(w->memo2, Qt::Key_Return);
    TypeText(w->memo2, QStringLiteral("end"));
    w->answers->saveFile = PathOf("typed.txt");
    w->Action("Save2")->trigger();
    QCOMPARE(ReadFile(PathOf("typed.txt")), QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\nend"));
    // Cancelling leaves the file and the remembered name alone.
    w->answers->saveFile.reset();
    w->memo2->setPlainText(QStringLiteral("other"));
    w->Action("Save2")->trigger();
    QCOMPARE(ReadFile(PathOf("typed.txt")), QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\nend"));
    QCOMPARE(w->form->SaveFileName(), PathOf("typed.txt"));
}

void MainWindowFilesTest::dialogsRememberConfirmedNames() {
    auto w = Open();
    const QString first = WriteFile("first.txt", "x");
    w->answers->openFile = first;
    w->Action("Open1")->trigger();
    QCOMPARE(w->answers->lastOpenName, QString());
    w->answers->openFile.reset();
    w->Action("Open1")->trigger();
    QCOMPARE(w->answers->lastOpenName, first);
    w->Action("Open1")->trigger();
    QCOMPARE(w->answers->lastOpenName, first);
    QCOMPARE(w->form->OpenFileName(), first);
}

void MainWindowFilesTest::missingFileShowsErrorBox() {
    auto w = Open();
    w->memo1->setPlainText(QStringLiteral("kept"));
    const QString missing = PathOf("missing.txt");
    w->answers->openFile = missing;
    const QString shown = ErrorBoxOf([&] { w->Action("Open1")->trigger(); });
    QCOMPARE(shown, ApplicationTitle() + QStringLiteral("|Cannot open file ") + missing +
                        QLatin1Char('.'));
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("kept"));
    QVERIFY(w->form->isVisible());
}

void MainWindowFilesTest::uncreatableFileShowsErrorBox() {
    auto w = Open();
    w->memo2->setPlainText(QStringLiteral("result"));
    const QString bad = PathOf("no-such-folder/out.txt");
    w->answers->saveFile = bad;
    const QString shown = ErrorBoxOf([&] { w->Action("Save2")->trigger(); });
    QCOMPARE(shown,
             ApplicationTitle() + QStringLiteral("|Cannot create file ") + bad + QLatin1Char('.'));
    QVERIFY(!QFile::exists(bad));
}

// `miravesk FILE` hands the file to the window's OpenFile once it is shown.
void MainWindowFilesTest::fileNamedAtStartLoadsAsOpenWould() {
    auto w = Open();
    const QString path = WriteFile("start.txt", "\xD0\xEE\xE7\xE0\r\n");
    w->form->OpenFile(path);
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("Роза\n"));
    QCOMPARE(w->form->OpenFileName(), path);
    QTest::keyClick(w->memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->memo1->toPlainText(), QString());

    const QString missing = PathOf("missing.txt");
    QVERIFY(ErrorBoxOf([&] { w->form->OpenFile(missing); }).contains(u"Cannot open file"));
    QCOMPARE(w->memo1->toPlainText(), QString());
}

// A caret blinking in a line of many thousand characters would lay the whole line out on every
// blink, so it stays lit there; the blink comes back everywhere else, and the text is untouched.
void MainWindowFilesTest::caretStaysLitOnlyInAVeryLongLine() {
    auto w = Open();
    QStyleHints* hints = QGuiApplication::styleHints();
    const int blinking = hints->cursorFlashTime();
    QVERIFY(blinking > 0);
    const QString longLine = QStringLiteral("Schuka ").repeated(5000);
    w->answers->openFile = WriteFile("long.txt", (longLine + QStringLiteral("\nend")).toUtf8());
    w->Action("Open1")->trigger();
    QCOMPARE(w->memo1->toPlainText(), longLine + QStringLiteral("\nend"));

    w->memo1->setFocus();
    QTest::keyClick(w->memo1, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(hints->cursorFlashTime(), 0);
    QTest::keyClick(w->memo1, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(hints->cursorFlashTime(), blinking);
    QTest::keyClick(w->memo1, Qt::Key_Up);
    QCOMPARE(hints->cursorFlashTime(), 0);
    w->memo2->setFocus();
    QCOMPARE(hints->cursorFlashTime(), blinking);
    w->memo1->setFocus();
    QCOMPARE(hints->cursorFlashTime(), 0);
    w.reset();
    QCOMPARE(hints->cursorFlashTime(), blinking);
}

// A pane that holds a line of many thousand characters places its letters without the font's
// shaping rules, whatever font the user picks meanwhile; the pane's own font, the one the font
// dialog starts from, never changes, and a pane without such a line shapes as usual again.
void MainWindowFilesTest::veryLongLineIsLaidOutLightly() {
    auto w = Open();
    const auto light = [](const QPlainTextEdit* pane) {
        return (pane->document()->defaultFont().styleStrategy() & QFont::PreferNoShaping) != 0;
    };
    const QString longLine = QStringLiteral("Schuka ").repeated(5000);
    w->answers->openFile = WriteFile("long.txt", ("end\n" + longLine).toUtf8());
    w->Action("Open1")->trigger();
    QVERIFY(light(w->memo1));
    QVERIFY(!light(w->memo2));
    QCOMPARE(w->memo1->font().styleStrategy() & QFont::PreferNoShaping, 0);

    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(14);
    w->answers->font = PaneFontChoice{chosen, 0x0000FF};
    w->Action("Font2")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(light(w->memo1));
    QCOMPARE(w->memo1->document()->defaultFont().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(w->memo1->document()->defaultFont().pixelSize(), w->memo1->font().pixelSize());
    w->answers->font.reset();
    w->Action("Font2")->trigger();
    QCOMPARE(w->answers->fontOffered.font.styleStrategy() & QFont::PreferNoShaping, 0);

    // The caret leaves the long line, which is still there: nothing changes.
    w->memo1->setFocus();
    QTest::keyClick(w->memo1, Qt::Key_Home, Qt::ControlModifier);
    QVERIFY(light(w->memo1));
    // Cut away, the long line takes the light layout with it; Undo brings both back.
    QTest::keyClick(w->memo1, Qt::Key_Down);
    QTest::keyClick(w->memo1, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w->memo1, Qt::Key_Delete);
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("end\n"));
    QVERIFY(!light(w->memo1));
    QCOMPARE(w->memo1->document()->defaultFont(), w->memo1->font());
    QTest::keyClick(w->memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->memo1->toPlainText(), "end\n" + longLine);
    QVERIFY(light(w->memo1));

    // Recoded without word wrap, the long line reaches the result pane whole, which lays it out
    // the same way.
    w->form->SetWordWrap(false);
    w->Action("Recode2")->trigger();
    QVERIFY(light(w->memo2));
}

QTEST_MAIN(MainWindowFilesTest)
#include "MainWindowFilesTest.moc"
