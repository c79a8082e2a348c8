// Files in every encoding, the encoding and format choices of the file dialogs, files dropped on
// the window, live recoding and the leftovers a recode shows, driven through the main window.
#include "ForeignTexts.h"
#include "PaneText.h"
#include "SystemDialogs.h"
#include "WindowFixture.h"
#include "miravesk/Encodings.h"
#include "miravesk/Recoder.h"
#include "miravesk/RuleTable.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTextBlock>
#include <QUrl>

using namespace miravesk;
using namespace miravesk::testing;

Q_DECLARE_METATYPE(miravesk::Encoding)

namespace {

const QString kProse =
    QStringLiteral("Утром мы вышли из дома рано, ещё до рассвета. Дорога шла через лес, и под "
                   "ногами хрустели ветки.\nЁжик перебежал тропинку и скрылся в траве. Через час "
                   "показалась река: широкая, спокойная, с туманом над водой.\n");

QByteArray Encoded(const QString& text, Encoding encoding, bool byteOrderMark = false) {
    QStringEncoder encoder = MakeEncoder(encoding, byteOrderMark);
    return encoder.encode(text);
}

QString StatusMessage(WindowFixture& w) {
    return w.Child<QStatusBar>("StatusBar1")->currentMessage();
}

// Positions of the characters the result pane marks.
QList<int> MarkedLeftovers(WindowFixture& w) {
    QList<int> positions;
    for (const QTextEdit::ExtraSelection& mark : w.memo2->extraSelections())
        positions.append(mark.cursor.selectionStart());
    return positions;
}

// Lets live recoding take the changes of the last event.
void Settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// What Recode would make of the source pane now, to compare live recoding with.
QString RecodedByCommand(WindowFixture& w) {
    Settle();
    return RecodePaneText(*w.memo1, Recoder(ActiveRules));
}

} // namespace

class MainWindowLiveWorkTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filesInEveryEncodingLoad_data();
    void filesInEveryEncodingLoad();
    void textThatIsNotRussianLoadsWithAWarning_data();
    void textThatIsNotRussianLoadsWithAWarning();
    void lateRussianAfterALongAsciiStartLoadsRight();
    void strayBytesInUtf8AreCounted();
    void openDialogOffersTheEncodings();
    void saveDialogOffersTheFormats();
    void saveFormatIsRemembered();
    void droppedFileLoadsAsOpenWould();
    void severalDroppedFilesLoadTheFirst();
    void droppedTextIsInserted();
    void liveRecodingFollowsTyping_data();
    void liveRecodingFollowsTyping();
    void liveRecodingFollowsLoadsAndIsRemembered();
    void liveRecodingFollowsEveryChangeOfTheRows();
    void undoOfClearBringsBackWhatEachPaneHeld_data();
    void undoOfClearBringsBackWhatEachPaneHeld();
    void leftoversAreCountedAndMarked();
    void noLeftoversNoMessage();
    void newResultReplacesMarkedLeftovers();

private:
    QString PathOf(const char* name) const { return folder_->PathOf(QString::fromLatin1(name)); }
    QString WriteFile(const char* name, const QByteArray& bytes) const {
        return folder_->WriteFile(QString::fromLatin1(name), bytes);
    }
    std::unique_ptr<WindowFixture> Open() const { return folder_->OpenWindow(); }
    // Drops `data` at the middle of `target` as a drag from another program would.
    static void Drop(QWidget* target, QMimeData* data) {
        const QPoint middle = target->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QApplication::processEvents();
    }
    static void Wait(const std::function<bool()>& done) {
        for (int round = 0; round < 200 && !done(); ++round)
            QTest::qWait(10);
    }

    std::unique_ptr<TestFolder> folder_;
};

void MainWindowLiveWorkTest::init() {
    folder_ = std::make_unique<TestFolder>();
    QVERIFY(folder_->IsValid());
}

void MainWindowLiveWorkTest::cleanup() {
    folder_.reset();
}

void MainWindowLiveWorkTest::filesInEveryEncodingLoad_data() {
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::newRow("UTF-8") << Encoding::Utf8 << false;
    QTest::newRow("UTF-8 with BOM") << Encoding::Utf8 << true;
    QTest::newRow("UTF-16LE") << Encoding::Utf16LE << true;
    QTest::newRow("UTF-16BE") << Encoding::Utf16BE << true;
    QTest::newRow("Windows-1251") << Encoding::Windows1251 << false;
    QTest::newRow("KOI8-R") << Encoding::Koi8R << false;
    QTest::newRow("CP866") << Encoding::Cp866 << false;
    QTest::newRow("ISO-8859-5") << Encoding::Iso88595 << false;
    QTest::newRow("Mac Cyrillic") << Encoding::MacCyrillic << false;
}

void MainWindowLiveWorkTest::filesInEveryEncodingLoad() {
    QFETCH(Encoding, encoding);
    QFETCH(bool, byteOrderMark);
    auto w = Open();
    w->answers->openFile = WriteFile("in.txt", Encoded(kProse, encoding, byteOrderMark));
    QTest::keyClick(w->form.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(w->memo1->toPlainText(), kProse);
    QCOMPARE(StatusMessage(*w), QStringLiteral("Прочитано как ") + EncodingName(encoding));
    QVERIFY(w->Action("Recode2")->isEnabled());
}

void MainWindowLiveWorkTest::textThatIsNotRussianLoadsWithAWarning_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray garbage;
    for (int i = 0; i < 400; ++i)
        garbage.append(char(0x80 + (i * 7) % 0x40));
    QTest::newRow("garbage") << garbage;
    for (const testing_support::ForeignText& foreign : testing_support::ForeignTexts())
        QTest::newRow(foreign.name) << testing_support::ForeignBytes(foreign);
}

// Loaded all the same, read as Windows-1251, a character for each byte.
void MainWindowLiveWorkTest::textThatIsNotRussianLoadsWithAWarning() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isEmpty());
    auto w = Open();
    w->answers->openFile = WriteFile("data.bin", bytes);
    w->Action("Open1")->trigger();
    QCOMPARE(w->memo1->toPlainText().size(), bytes.size());
    QVERIFY2(StatusMessage(*w).startsWith(
                 QStringLiteral("Прочитано как Windows-1251, но текст не похож на русский")),
             qPrintable(StatusMessage(*w)));
}

// The encoding is judged again at the first byte beyond ASCII, however far into the file.
void MainWindowLiveWorkTest::lateRussianAfterALongAsciiStartLoadsRight() {
    auto w = Open();
    const QString head(256 * 1024, u'a');
    w->answers->openFile =
        WriteFile("late.txt", head.toLatin1() + '\n' + Encoded(kProse, Encoding::Koi8R));
    w->Action("Open1")->trigger();
    QCOMPARE(w->memo1->toPlainText(), head + u'\n' + kProse);
    QCOMPARE(StatusMessage(*w), QStringLiteral("Прочитано как KOI8-R"));
}

// A stray byte in a UTF-8 text: read as UTF-8, with the count of what was replaced.
void MainWindowLiveWorkTest::strayBytesInUtf8AreCounted() {
    auto w = Open();
    const QByteArray text = kProse.toUtf8();
    w->answers->openFile = WriteFile("stray.txt", text + "\xFF" + text);
    w->Action("Open1")->trigger();
    QCOMPARE(w->memo1->toPlainText(), kProse + QChar::ReplacementCharacter + kProse);
    QCOMPARE(StatusMessage(*w),
             QStringLiteral("Прочитано как UTF-8; заменено недопустимых байтов: 1"));
}

void MainWindowLiveWorkTest::openDialogOffersTheEncodings() {
    auto w = Open();
    w->form->SetSystemDialogs(StandardDialogs());
    // KOI8-R bytes that detection would read otherwise: the user's choice wins.
    const QString path = WriteFile("choice.txt", Encoded(QStringLiteral("Да"), Encoding::Koi8R));
    QStringList offered;
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* choice = modal->findChild<QComboBox*>(QString::fromLatin1(kEncodingChoiceName));
        if (dialog == nullptr || choice == nullptr) {
            modal->close();
            return;
        }
        for (int i = 0; i < choice->count(); ++i)
            offered.append(choice->itemText(i));
        choice->setFocus();
        QTest::keyClick(choice, Qt::Key_End);
        QTest::keyClick(choice, Qt::Key_Up);
        QTest::keyClick(choice, Qt::Key_Up);
        QTest::keyClick(choice, Qt::Key_Up);
        auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    w->Action("Open1")->trigger();
    QCOMPARE(offered,
             (QStringList{"Автоопределение", "UTF-8", "UTF-16LE", "UTF-16BE", "Windows-1251",
                          "KOI8-R", "CP866", "ISO-8859-5", "Mac Cyrillic"}));
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("Да"));
    QCOMPARE(StatusMessage(*w), QStringLiteral("Прочитано как KOI8-R"));
}

void MainWindowLiveWorkTest::saveDialogOffersTheFormats() {
    auto w = Open();
    w->form->SetSystemDialogs(StandardDialogs());
    w->memo2->setPlainText(QStringLiteral("Da\nnet\n"));
    const QString path = PathOf("out.txt");
    QStringList offered;
    QString offeredFirst;
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* choice = modal->findChild<QComboBox*>(QString::fromLatin1(kSaveFormatChoiceName));
        if (dialog == nullptr || choice == nullptr) {
            modal->close();
            return;
        }
        for (int i = 0; i < choice->count(); ++i)
            offered.append(choice->itemText(i));
        offeredFirst = choice->currentText();
        choice->setFocus();
        QTest::keyClick(choice, Qt::Key_Down); // "UTF-8, LF"
        auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    w->Action("Save2")->trigger();
    QCOMPARE(offered, (QStringList{"Windows-1251, CR LF", "UTF-8, LF", "UTF-8, CR LF"}));
    QCOMPARE(offeredFirst, QStringLiteral("Windows-1251, CR LF"));
    QCOMPARE(ReadFile(path), QByteArray("Da\nnet\n"));
    QCOMPARE(w->form->SaveFormatNumber(), 1);
}

void MainWindowLiveWorkTest::saveFormatIsRemembered() {
    {
        auto w = Open();
        w->memo2->setPlainText(QStringLiteral("Ja\n"));
        w->answers->saveFile = SaveChoice(PathOf("a.txt"), SaveFormat::Utf8CrLf);
        w->Action("Save2")->trigger();
        QCOMPARE(ReadFile(PathOf("a.txt")), QByteArray("Ja\r\n"));
        w->form->close();
    }
    auto w = Open();
    w->memo2->setPlainText(QStringLiteral("Ja\n"));
    w->answers->saveFile.reset();
    w->Action("Save2")->trigger();
    QCOMPARE(w->answers->lastSaveFormat, SaveFormat::Utf8CrLf);
}

void MainWindowLiveWorkTest::droppedFileLoadsAsOpenWould() {
    auto w = Open();
    w->Focus(w->memo1);
    TypeText(w->memo1, QStringLiteral("мой"));
    const QString path = WriteFile("dropped.txt", Encoded(kProse, Encoding::Cp866));
    for (QWidget* target : {w->memo2->viewport(), static_cast<QWidget*>(w->form.get())}) {
        w->memo1->setPlainText(QStringLiteral("мой"));
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        data->setText(path); // file managers offer the name as text too
        Drop(target, data);
        QCOMPARE(w->memo1->toPlainText(), kProse);
        QCOMPARE(w->memo2->toPlainText(), QString());
        QCOMPARE(StatusMessage(*w), QStringLiteral("Прочитано как CP866"));
        QCOMPARE(w->form->OpenFileName(), path);
        delete data;
    }
    // One undo step takes the load back.
    w->Focus(w->memo1);
    QTest::keyClick(w->memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("мой"));
}

void MainWindowLiveWorkTest::severalDroppedFilesLoadTheFirst() {
    auto w = Open();
    const QString first = WriteFile("first.txt", Encoded(QStringLiteral("Один"), Encoding::Utf8));
    const QString second = WriteFile("second.txt", "two");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    Drop(w->memo1->viewport(), &data);
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("Один"));
    QCOMPARE(StatusMessage(*w),
             QStringLiteral("Прочитано как UTF-8. Перетащено файлов: 2, загружен первый: "
                            "first.txt"));
}

void MainWindowLiveWorkTest::droppedTextIsInserted() {
    auto w = Open();
    QMimeData data;
    data.setText(QStringLiteral("вставка"));
    Drop(w->memo1->viewport(), &data);
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("вставка"));
    QCOMPARE(StatusMessage(*w), QString());
}

void MainWindowLiveWorkTest::liveRecodingFollowsTyping_data() {
    QTest::addColumn<bool>("wrap");
    QTest::newRow("word wrap off") << false;
    QTest::newRow("word wrap on") << true;
}

void MainWindowLiveWorkTest::liveRecodingFollowsTyping() {
    QFETCH(bool, wrap);
    auto w = Open();
    w->form->SetWordWrap(wrap);
    QAction* live = w->Action("LiveRecode1");
    QVERIFY(!live->isChecked());
    w->form->findChild<QMenu*>(QStringLiteral("View1"))->menuAction();
    live->trigger();
    QVERIFY(live->isChecked());
    w->Focus(w->memo1);
    TypeText(w->memo1, QStringLiteral("Щука"));
    Settle();
    QCOMPARE(w->memo2->toPlainText(), QStringLiteral("Schuka\n"));
    // Long paragraphs (several rows with word wrap on), breaks, deletions, undo and paste.
    for (int i = 0; i < 3; ++i)
        TypeText(w->memo1, QStringLiteral(" съешь же ещё этих мягких французских булок"));
    QTest::keyClick(w->memo1, Qt::Key_Return);
    QTest::keyClick(w->memo1, Qt::Key_Return);
    TypeText(w->memo1, QStringLiteral("Ёлка"));
    QCOMPARE(w->memo2->toPlainText(), RecodedByCommand(*w));
    QTest::keyClick(w->memo1, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(w->memo1, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(w->memo1, Qt::Key_Delete);
    QCOMPARE(w->memo2->toPlainText(), RecodedByCommand(*w));
    QTest::keyClick(w->memo1, Qt::Key_Delete);
    QCOMPARE(w->memo2->toPlainText(), RecodedByCommand(*w));
    QTest::keyClick(w->memo1, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w->memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->memo2->toPlainText(), RecodedByCommand(*w));
    w->memo1->insertPlainText(QStringLiteral("Объявление\nЮля и Яна\n"));
    QCOMPARE(w->memo2->toPlainText(), RecodedByCommand(*w));
    QTest::keyClick(w->memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->memo1, Qt::Key_Backspace);
    Settle();
    QCOMPARE(w->memo2->toPlainText(), QString());
    QVERIFY(!w->Action("Save2")->isEnabled());
    // The result keeps nothing to undo, as after Recode.
    QVERIFY(!w->memo2->document()->isUndoAvailable());
}

void MainWindowLiveWorkTest::liveRecodingFollowsLoadsAndIsRemembered() {
    {
        auto w = Open();
        w->form->SetLiveRecode(true);
        w->answers->openFile = WriteFile("in.txt", "\xc4\xe0\r\n\xed\xe5\xf2");
        w->Action("Open1")->trigger();
        Settle();
        QCOMPARE(w->memo2->toPlainText(), QStringLiteral("Da\nnet\n"));
        QCOMPARE(w->memo2->statusTip(), QStringLiteral("Перекодированный текст, символов: 9"));
        // A narrower window shows more rows, and the result follows a little later.
        w->memo1->setPlainText(QStringLiteral("жук ").repeated(80));
        w->form->resize(300, w->form->height());
        Wait([&] { return w->memo2->document()->blockCount() > 2; });
        QVERIFY(w->memo2->document()->blockCount() > 2);
        QCOMPARE(w->memo2->toPlainText(), RecodedByCommand(*w));
        // Without word wrap the lines are recoded instead of the rows.
        w->Action("WordWrap1")->trigger();
        Wait([&] { return w->memo2->document()->blockCount() == 2; });
        QCOMPARE(w->memo2->toPlainText(), QStringLiteral("zhuk ").repeated(80) + u'\n');
        w->form->close();
    }
    auto w = Open();
    QVERIFY(w->Action("LiveRecode1")->isChecked());
}

// The rows of every paragraph change when the source pane's font does, whether the user chose it
// or the pane changed it itself for a very long line: the result must follow from its first row.
void MainWindowLiveWorkTest::liveRecodingFollowsEveryChangeOfTheRows() {
    auto w = Open();
    w->form->SetWordWrap(true);
    w->form->SetLiveRecode(true);
    QString text;
    for (int paragraph = 0; paragraph < 300; ++paragraph)
        // Pairs of letters that the font kerns, in paragraphs of every length.
        text += QStringLiteral("Ёж AWAY To Ty Wa VA ").repeated(2 + paragraph % 7) +
                QString(paragraph % 23, u'я') + u'\n';
    w->memo1->setPlainText(text);
    Settle();
    QCOMPARE(w->memo2->toPlainText(), RecodedByCommand(*w));
    const int sourceRows = w->memo1->document()->lineCount();

    // A very long line arrives in the middle: the pane lays its text out the light way.
    QTextCursor middle(w->memo1->document()->findBlockByNumber(150));
    w->memo1->setTextCursor(middle);
    w->memo1->insertPlainText(QStringLiteral("ёж ").repeated(7000) + u'\n');
    Settle();
    // The light layout places letters without kerning: the other paragraphs' rows move.
    QVERIFY(w->memo1->document()->lineCount() -
                w->memo1->document()->findBlockByNumber(150).lineCount() !=
            sourceRows);
    QCOMPARE(w->memo2->toPlainText(), RecodedByCommand(*w));
    TypeText(w->memo1, QStringLiteral("Я"));
    Settle();
    QCOMPARE(w->memo2->toPlainText(), RecodedByCommand(*w));
    // The long line goes, and with it the light layout.
    QTextCursor longLine(w->memo1->document()->findBlockByNumber(150));
    longLine.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    w->memo1->setTextCursor(longLine);
    QTest::keyClick(w->memo1, Qt::Key_Delete);
    Settle();
    QCOMPARE(w->memo1->document()->lineCount(), sourceRows);
    QCOMPARE(w->memo2->toPlainText(), RecodedByCommand(*w));

    // The document's font changes with no change of the text at all.
    QFont larger = w->memo1->document()->defaultFont();
    larger.setPixelSize(larger.pixelSize() > 0 ? larger.pixelSize() + 5 : 20);
    const int rowsBefore = w->memo2->document()->blockCount();
    w->memo1->document()->setDefaultFont(larger);
    Settle();
    QVERIFY(w->memo2->document()->blockCount() != rowsBefore);
    QCOMPARE(w->memo2->toPlainText(), RecodedByCommand(*w));
}

void MainWindowLiveWorkTest::undoOfClearBringsBackWhatEachPaneHeld_data() {
    QTest::addColumn<bool>("handEdit");
    QTest::addColumn<bool>("resultPaneFirst");
    QTest::newRow("hand edit, result pane undone first") << true << true;
    QTest::newRow("hand edit, source pane undone first") << true << false;
    QTest::newRow("as recoded, result pane undone first") << false << true;
    QTest::newRow("as recoded, source pane undone first") << false << false;
}

// With live recoding on, Clear and its undo in each pane leave both panes as Clear found them.
void MainWindowLiveWorkTest::undoOfClearBringsBackWhatEachPaneHeld() {
    QFETCH(bool, handEdit);
    QFETCH(bool, resultPaneFirst);
    auto w = Open();
    w->form->SetLiveRecode(true);
    w->Focus(w->memo1);
    TypeText(w->memo1, QStringLiteral("Жук"));
    QTest::keyClick(w->memo1, Qt::Key_Return);
    TypeText(w->memo1, QStringLiteral("и ёж"));
    Settle();
    if (handEdit) {
        QTest::keyClick(w->memo1, Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), w->memo2);
        QTest::keyClick(w->memo2, Qt::Key_End, Qt::ControlModifier);
        TypeText(w->memo2, QStringLiteral("(sic)"));
        Settle();
    }
    const QString source = w->memo1->toPlainText();
    const QString result = w->memo2->toPlainText();
    QCOMPARE(result == RecodedByCommand(*w), !handEdit);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    Settle();
    QCOMPARE(w->memo1->toPlainText(), QString());
    QCOMPARE(w->memo2->toPlainText(), QString());

    const auto undoIn = [&](QPlainTextEdit* pane) {
        w->Focus(pane);
        QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
        Settle();
    };
    if (resultPaneFirst)
        undoIn(w->memo2);
    undoIn(w->memo1);
    QCOMPARE(w->memo1->toPlainText(), source);
    QCOMPARE(w->memo2->toPlainText(), result);

    // Typing in the source pane goes on as live recoding does.
    QTest::keyClick(w->memo1, Qt::Key_End, Qt::ControlModifier);
    TypeText(w->memo1, QStringLiteral("ик"));
    Settle();
    if (!handEdit)
        QCOMPARE(w->memo2->toPlainText(), RecodedByCommand(*w));
}

void MainWindowLiveWorkTest::leftoversAreCountedAndMarked() {
    auto w = Open();
    w->memo1->setPlainText(QStringLiteral("Київ, Мінськ і Ελλάδα\n"));
    QTest::keyClick(w->form.get(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w->memo2->toPlainText(), QStringLiteral("Kiїv, Mіns'k і Ελλάδα\n"));
    QCOMPARE(StatusMessage(*w), QStringLiteral("Не перекодировано символов: 9"));
    QApplication::processEvents();
    QCOMPARE(MarkedLeftovers(*w), (QList<int>{2, 7, 13, 15, 16, 17, 18, 19, 20}));
}

void MainWindowLiveWorkTest::noLeftoversNoMessage() {
    auto w = Open();
    w->memo1->setPlainText(QStringLiteral("Лёд № 5, «Чай» — café\n"));
    w->Action("Recode2")->trigger();
    QCOMPARE(StatusMessage(*w), QString());
    QApplication::processEvents();
    QVERIFY(MarkedLeftovers(*w).isEmpty());
}

// The marks of one result must not outlive it: replacing a marked result once corrupted the
// result pane's memory, in a single window as in several.
void MainWindowLiveWorkTest::newResultReplacesMarkedLeftovers() {
    auto w = Open();
    const struct {
        QString source;
        QList<int> marked;
    } steps[] = {
        {QStringLiteral("Київ, Мінськ\n"), {2, 7}},
        {QStringLiteral("ї ў\n"), {0, 2}},
        {QStringLiteral("Лёд\n"), {}},
        {QStringLiteral("Ελλάδα ї\n"), {0, 1, 2, 3, 4, 5, 7}},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& step : steps) {
            w->memo1->setPlainText(step.source);
            w->Action("Recode2")->trigger();
            QApplication::processEvents();
            QCOMPARE(MarkedLeftovers(*w), step.marked);
        }
    }
    w->memo2->clear();
    QApplication::processEvents();
    QVERIFY(MarkedLeftovers(*w).isEmpty());
}

QTEST_MAIN(MainWindowLiveWorkTest)
#include "MainWindowLiveWorkTest.moc"
