// The main window driven as a user drives it: keys, menus, mouse, with the window active.
#include "PaneLayout.h"
#include "WindowFixture.h"
#include "options.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

using namespace miravesk;
using namespace miravesk::testing;

namespace {

const QStringList kTextCommands{"Recode2", "Clear2", "Save2", "Clipboard2"};

QString Memo1Hint(int count) {
    return QStringLiteral("Исходный русский текст, символов: %1").arg(count);
}

QString Memo2Hint(int count) {
    return QStringLiteral("Перекодированный текст, символов: %1").arg(count);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void initialState();
    void menuItems_data();
    void menuItems();
    void toolbarButtons();
    void typingEnablesCommandsAndCountsInHint();
    void enterAloneCountsTwo();
    void pastingIntoResultEnablesSaveAndClear();

    void paneHeightsOnResize_data();
    void paneHeightsOnResize();
    void hidingToolbarSharesTheRoom();
    void draggedSplitterKeepsTotal();
    void shrinkingToNothingDoesNotFail();

    void statusBarFollowsMouse();
    void menuHighlightShowsItemHint();
    void disabledMenuItemShowsItsHint();
    void statusTextWrittenWhileHiddenShowsLater();
    void popupHintsSwitch();

    void shortcutChangesTexts_data();
    void shortcutChangesTexts();
    void shortcutAsksForAFile_data();
    void shortcutAsksForAFile();
    void ctrlKOpensTheRules();
    void ctrlWSwitchesWordWrap();
    void ctrlZUndoes();
    void ctrlASelectsAll();
    void f1DoesNothing();
    void exitKeyExits_data();
    void exitKeyExits();
    void disabledShortcutIsSwallowed_data();
    void disabledShortcutIsSwallowed();
    void editMenuStatesWhenOpened();
    void editShortcutRefreshesItemsFirst();

    void recode_data();
    void recode();
    void recodeLeavesSourceAndCaret();
    void wordWrapRowsBecomeLines();
    void copyResultLeavesCaret();
    void clearWithOnlyResult();
    void clearCanBeUndoneInEachPane();
    void keysMoveToTheOtherPane_data();
    void keysMoveToTheOtherPane();
    void tabTypesATab();
    void accessibleNames_data();
    void accessibleNames();
    void rulesDialogIsReused();
    void aboutShowsDialog();
    void fontDialogReachesBothPanes();
    void cancelledFontDialogChangesNothing();
    void fontDialogOffersColour();
    void settingsSavedOnCloseAndAppliedOnStart();
    void hiddenToolbarAtStartKeepsProportion();

private:
    std::unique_ptr<WindowFixture> Open() const { return folder_->OpenWindow(); }
    std::unique_ptr<TestFolder> folder_;
};

void MainWindowTest::init() {
    folder_ = std::make_unique<TestFolder>();
    QVERIFY(folder_->IsValid());
    QGuiApplication::clipboard()->clear();
}

void MainWindowTest::cleanup() {
    folder_.reset();
}

void MainWindowTest::initialState() {
    auto w = Open();
    QCOMPARE(w->form->windowTitle(), QStringLiteral("Miravesk"));
    QVERIFY(w->form->ToolBar());
    QVERIFY(w->form->StatusBar());
    QVERIFY(w->form->ShowHint());
    QVERIFY(w->form->WordWrap());
    QCOMPARE(w->memo2->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(w->form->FontName(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(w->memo2->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(w->form->FontSize(), 8);
    QCOMPARE(w->memo1->font().pixelSize(), 11);
    QCOMPARE(w->form->FontColor(), kWindowTextColor);
    QCOMPARE(w->form->FontStyle(), FontStyleSet{});
    QVERIFY(w->memo1->toPlainText().isEmpty());
    QVERIFY(w->memo2->toPlainText().isEmpty());
    for (const QString& name : kTextCommands)
        QVERIFY2(!w->Action(name.toLatin1())->isEnabled(), qPrintable(name));
    QCOMPARE(w->memo1->toolTip(), QStringLiteral("Исходный русский текст"));
    QCOMPARE(w->memo1->statusTip(), Memo1Hint(0));
    QCOMPARE(w->memo2->toolTip(), QStringLiteral("Перекодированный текст"));
    QCOMPARE(w->memo2->statusTip(), Memo2Hint(0));
    QCOMPARE(w->form->PaneHeightSum(), 230);
    QCOMPARE(w->Child("Panel1")->height(), 115);
    QCOMPARE(w->Child("Panel2")->height(), 115);
    QCOMPARE(w->Child("Panel0")->size(), QSize(411, 232));
    QCOMPARE(w->Child("Splitter1")->height(), 2);
    QCOMPARE(w->Child("Splitter1")->cursor().shape(), Qt::SizeVerCursor);
    QCOMPARE(w->memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(w->memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(w->StatusText().isEmpty());
    QCOMPARE(w->form->OpenFileName(), QString());
    QCOMPARE(w->form->SaveFileName(), QString());
}

void MainWindowTest::menuItems_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("check"); // -1 no check mark at all, 0 off, 1 on
    const auto row = [](const char* menu, const char* name, const char* caption, const char* hint,
                        QKeySequence shortcut, bool enabled = true, int check = -1) {
        QTest::newRow(name) << QString::fromLatin1(menu) << QString::fromLatin1(name)
                            << QString::fromUtf8(caption) << QString::fromUtf8(hint) << shortcut
                            << enabled << check;
    };
    const QKeySequence none;
    row("File1", "Open1", "&Открыть", "Подгрузить текст из файла", Qt::CTRL | Qt::Key_O);
    row("File1", "Save2", "&Сохранить результат как", "Сохранить результат перекодировки в файл",
        Qt::CTRL | Qt::Key_S, false);
    row("File1", "Recode2", "&Перекодировать", "Перекодировать текст в латинские символы",
        Qt::CTRL | Qt::Key_P, false);
    row("File1", "Exit1", "&Выход", "Выход из программы", Qt::ALT | Qt::Key_X);
    row("Edit1", "Undo1", "&Отменить", "Отменить последнюю операцию текущего окна",
        Qt::CTRL | Qt::Key_Z);
    row("Edit1", "Cut1", "&Вырезать", "Вырезать выделенный текст текущего окна в буфер обмена",
        Qt::CTRL | Qt::Key_X);
    row("Edit1", "Copy1", "&Копировать", "Копировать выделенный текст текущего окна в буфер обмена",
        Qt::CTRL | Qt::Key_C);
    row("Edit1", "Paste1", "Вст&авить", "Вставить текст в текущее окна из буфера обмена",
        Qt::CTRL | Qt::Key_V);
    row("Edit1", "Delete1", "&Удалить", "Удалить выделенный текст текущее окна",
        Qt::CTRL | Qt::Key_H);
    row("Edit1", "SelectAll1", "Выделить в&се", "Выделить весь текст в текущем окне",
        Qt::CTRL | Qt::Key_A);
    row("Edit1", "Clear2", "О&чистить все", "Очистить текст в обоих окнах", Qt::CTRL | Qt::Key_R,
        false);
    row("Edit1", "Clipboard2", "Копировать результат перекодировки",
        "Копировать весь текст нижнего окна в буфер обмена", Qt::CTRL | Qt::Key_B, false);
    row("Edit1", "WordWrap1", "&Перенос по словам",
        "Включить/отключить авто-перенос длинных строк по словам", Qt::CTRL | Qt::Key_W, true, 1);
    row("Edit1", "RecodeRools1", "П&равила перекодировки", "Настроить способ перекодировки",
        Qt::CTRL | Qt::Key_K);
    row("Edit1", "Font2", "&Шрифт...", "Изменить настройки шрифта", none);
    row("View1", "ToolBarView1", "Панель &инструментов",
        "Показывать/не показывать панель инструментов", none, true, 1);
    row("View1", "HintsView1", "Всплывающие &подсказки",
        "Показывать/не показывать всплывающие подсказки", none, true, 1);
    row("View1", "StatusBarView1", "&Строка состояния", "Показывать/не показывать строку состояния",
        none, true, 1);
    row("Help1", "HelpTopics1", "&Вызов справки", "Вызов справки", Qt::Key_F1);
    row("Help1", "About1", "&О программе...", "Сведения о программе и авторе", none);
}

void MainWindowTest::menuItems() {
    QFETCH(QString, menu);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, enabled);
    QFETCH(int, check);
    auto w = Open();
    auto* owner = w->Child<QMenu>(menu.toLatin1());
    QVERIFY(owner);
    QAction* action = w->Action(name.toLatin1());
    QVERIFY(action);
    QVERIFY(owner->actions().contains(action));
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->statusTip(), hint);
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(action->isEnabled(), enabled);
    QCOMPARE(action->isCheckable(), check >= 0);
    if (check >= 0)
        QCOMPARE(action->isChecked(), check == 1);
    QVERIFY(!action->isIconVisibleInMenu());
}

void MainWindowTest::toolbarButtons() {
    auto w = Open();
    auto* toolbar = w->Child<QToolBar>("ToolBar1");
    QVERIFY(toolbar);
    QCOMPARE(toolbar->height(), 26);
    QStringList order;
    QStringList hints;
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator()) {
            order << QStringLiteral("-");
            continue;
        }
        QWidget* button = toolbar->widgetForAction(action);
        order << button->objectName();
        hints << action->toolTip();
    }
    QCOMPARE(order, (QStringList{"OpenFile1", "Save1", "-", "Recode1", "Clear1", "Clipboard1",
                                 "Font1", "-", "About2", "HelpTopics2", "Exit2"}));
    QCOMPARE(hints,
             (QStringList{"Вставить текст из файла", "Сохранить перекодированный текст в файл",
                          "Перекодировать в латинские символы", "Очистить окна",
                          "Копировать результат в буфер обмена", "Шрифт", "О программе...",
                          "Справка", "Выход"}));
    for (const char* disabled : {"Save1", "Recode1", "Clear1", "Clipboard1"})
        QVERIFY2(!w->Child(disabled)->isEnabled(), disabled);
    for (const char* enabled : {"OpenFile1", "Font1", "About2", "HelpTopics2", "Exit2"})
        QVERIFY2(w->Child(enabled)->isEnabled(), enabled);
}

void MainWindowTest::typingEnablesCommandsAndCountsInHint() {
    auto w = Open();
    w->Focus(w->memo1);
    TypeText(w->memo1, QStringLiteral("ж"));
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("ж"));
    QVERIFY(w->Action("Recode2")->isEnabled());
    QVERIFY(w->Child("Recode1")->isEnabled());
    QVERIFY(w->Action("Clear2")->isEnabled());
    QVERIFY(w->Child("Clear1")->isEnabled());
    QVERIFY(!w->Action("Save2")->isEnabled());
    QVERIFY(!w->Action("Clipboard2")->isEnabled());
    QCOMPARE(w->memo1->statusTip(), Memo1Hint(1));
    QCOMPARE(w->memo1->toolTip(), QStringLiteral("Исходный русский текст"));
}

void MainWindowTest::enterAloneCountsTwo() {
    auto w = Open();
    w->Focus(w->memo1);
    QTest::keyClick(w->memo1, Qt::Key_Return);
    QCOMPARE(w->memo1->statusTip(), Memo1Hint(2));
    QVERIFY(w->Action("Recode2")->isEnabled());
    // Shift+Enter ends the line too, rather than putting a separator inside it.
    QTest::keyClick(w->memo1, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(w->memo1->blockCount(), 3);
    QCOMPARE(w->memo1->statusTip(), Memo1Hint(4));
}

void MainWindowTest::pastingIntoResultEnablesSaveAndClear() {
    auto w = Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("abc\ndef"));
    w->Focus(w->memo2);
    QTest::keyClick(w->memo2, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->memo2->toPlainText(), QStringLiteral("abc\ndef"));
    for (const char* name : {"Save2", "Clipboard2", "Clear2"})
        QVERIFY2(w->Action(name)->isEnabled(), name);
    QVERIFY(!w->Action("Recode2")->isEnabled());
    QCOMPARE(w->memo2->statusTip(), Memo2Hint(8));
}

void MainWindowTest::paneHeightsOnResize_data() {
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("sum");
    QTest::newRow("one pixel taller: 115.5 goes to 116") << 1 << 116 << 231;
    QTest::newRow("one pixel shorter: 114.5 goes to 114") << -1 << 114 << 229;
    QTest::newRow("twenty taller") << 20 << 125 << 250;
}

void MainWindowTest::paneHeightsOnResize() {
    QFETCH(int, delta);
    QFETCH(int, upper);
    QFETCH(int, sum);
    auto w = Open();
    w->form->resize(w->form->width(), w->form->height() + delta);
    QTRY_COMPARE(w->form->PaneHeightSum(), sum);
    QCOMPARE(w->Child("Panel1")->height(), upper);
    QCOMPARE(w->Child("Panel2")->height(), sum - upper);
}

void MainWindowTest::hidingToolbarSharesTheRoom() {
    auto w = Open();
    w->Action("ToolBarView1")->trigger();
    QVERIFY(!w->form->ToolBar());
    QTRY_COMPARE(w->form->PaneHeightSum(), 256);
    QCOMPARE(w->Child("Panel1")->height(), 128);
    QCOMPARE(w->Child("Panel2")->height(), 128);
    // The status bar gives its room to the panes the same way.
    w->Action("StatusBarView1")->trigger();
    QTRY_COMPARE(w->form->PaneHeightSum(), 272);
    QCOMPARE(w->Child("Panel1")->height(), 136);
}

void MainWindowTest::draggedSplitterKeepsTotal() {
    auto w = Open();
    QWidget* bar = w->Child("Splitter1");
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(100, 1));
    QTest::mouseMove(bar, QPoint(100, 1 - 55));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(100, 1 - 55));
    QCOMPARE(w->Child("Panel1")->height(), 60);
    QCOMPARE(w->Child("Panel2")->height(), 170);
    QCOMPARE(w->form->PaneHeightSum(), 230);
    // Each pane keeps 30 pixels while dragging.
    auto* area = w->Child<PaneArea>("Panel0");
    area->DragSplitterTo(5);
    QCOMPARE(w->Child("Panel1")->height(), 30);
    area->DragSplitterTo(60);
    w->form->resize(w->form->width(), w->form->height() + 10);
    QTRY_COMPARE(w->form->PaneHeightSum(), 240);
    QCOMPARE(w->Child("Panel1")->height(), 63); // 240 * 60 / 230 = 62.6
}

void MainWindowTest::shrinkingToNothingDoesNotFail() {
    auto w = Open();
    const int width = w->form->width();
    const int designed = w->form->height();
    // Qt keeps at least one pixel for the pane area; at that size the lower pane has no
    // height, and each further resize shrinks the upper pane until the total recorded is 0.
    const int smallest = w->form->minimumSizeHint().height();
    for (int i = 0; i < 40 && w->form->PaneHeightSum() != 0; ++i) {
        w->form->resize(width, smallest + 1 + i % 2);
        QApplication::processEvents();
        QVERIFY(w->Child("Panel1")->height() >= 0);
        QVERIFY(w->Child("Panel2")->height() >= 0);
    }
    QCOMPARE(w->form->PaneHeightSum(), 0);
    QCOMPARE(w->Child("Panel1")->height(), 0);
    // With no total to keep a share of, the room is split evenly again.
    w->form->resize(width, designed);
    QTRY_COMPARE(w->Child("Panel0")->height(), 232);
    QCOMPARE(w->Child("Panel1")->height(), 115);
    QCOMPARE(w->Child("Panel2")->height(), 115);
}

void MainWindowTest::statusBarFollowsMouse() {
    auto w = Open();
    w->memo1->setPlainText(QStringLiteral("Привет, мир!"));
    QTest::mouseMove(w->memo1->viewport(), QPoint(20, 20));
    QTRY_COMPARE(w->StatusText(), Memo1Hint(12));
    QTest::mouseMove(w->Child("OpenFile1"), QPoint(5, 5));
    QTRY_COMPARE(w->StatusText(), QStringLiteral("Вставить текст из файла"));
    // Disabled buttons show their hints too.
    QTest::mouseMove(w->Child("Save1"), QPoint(5, 5));
    QTRY_COMPARE(w->StatusText(), QStringLiteral("Сохранить перекодированный текст в файл"));
    QTest::mouseMove(w->memo2->viewport(), QPoint(20, 20));
    QTRY_COMPARE(w->StatusText(), Memo2Hint(0));
    auto* toolbar = w->Child<QToolBar>("ToolBar1");
    QWidget* separator = toolbar->widgetForAction(toolbar->actions().at(2));
    QTest::mouseMove(separator, QPoint(2, 5));
    QTRY_COMPARE(w->StatusText(), QString());
    QTest::mouseMove(w->memo1->viewport(), QPoint(20, 20));
    QTRY_COMPARE(w->StatusText(), Memo1Hint(12));
    QTest::mouseMove(w->Child("StatusBar1"), QPoint(30, 5));
    QTRY_COMPARE(w->StatusText(), QString());
    // The count follows typing while the pointer rests on the pane.
    QTest::mouseMove(w->memo1->viewport(), QPoint(20, 20));
    w->Focus(w->memo1);
    QTest::keyClick(w->memo1, Qt::Key_A);
    QTRY_COMPARE(w->StatusText(), Memo1Hint(13));
}

void MainWindowTest::menuHighlightShowsItemHint() {
    auto w = Open();
    auto* file = w->Child<QMenu>("File1");
    w->form->menuBar()->setActiveAction(file->menuAction());
    QTRY_VERIFY(file->isVisible());
    QTest::mouseMove(file, file->actionGeometry(w->Action("Open1")).center());
    QTRY_COMPARE(w->StatusText(), QStringLiteral("Подгрузить текст из файла"));
    QTest::mouseMove(file, file->actionGeometry(w->Action("Exit1")).center());
    QTRY_COMPARE(w->StatusText(), QStringLiteral("Выход из программы"));
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_COMPARE(w->StatusText(), QString());
    w->form->menuBar()->setActiveAction(nullptr);
}

// A disabled item is highlighted as any other, by the mouse or by the arrow keys, and its hint
// replaces the previous item's.
void MainWindowTest::disabledMenuItemShowsItsHint() {
    auto w = Open();
    auto* file = w->Child<QMenu>("File1");
    QAction* recode = w->Action("Recode2");
    QVERIFY(!recode->isEnabled());
    // The menu takes no notice of the pointer until it leaves the point the menu opened at.
    QTest::mouseMove(w->Child("StatusBar1"), QPoint(30, 5));
    w->form->menuBar()->setActiveAction(file->menuAction());
    QTRY_VERIFY(file->isVisible());
    QTest::mouseMove(file, file->actionGeometry(w->Action("Exit1")).center());
    QTRY_COMPARE(w->StatusText(), QStringLiteral("Выход из программы"));
    QTest::mouseMove(file, file->actionGeometry(recode).center());
    QTRY_COMPARE(w->StatusText(), QStringLiteral("Перекодировать текст в латинские символы"));
    QCOMPARE(file->activeAction(), recode);

    QTest::keyClick(file, Qt::Key_Up); // Save2, also disabled
    QTRY_COMPARE(w->StatusText(), QStringLiteral("Сохранить результат перекодировки в файл"));
    // A disabled item stays inert: Enter on it runs nothing and leaves the menu open.
    QTest::keyClick(file, Qt::Key_Return);
    QCOMPARE(w->answers->saveCalls, 0);
    QVERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_COMPARE(w->StatusText(), QString());
    w->form->menuBar()->setActiveAction(nullptr);
}

void MainWindowTest::statusTextWrittenWhileHiddenShowsLater() {
    auto w = Open();
    w->Action("StatusBarView1")->trigger();
    QVERIFY(!w->form->StatusBar());
    QTest::mouseMove(w->Child("OpenFile1"), QPoint(5, 5));
    QTRY_COMPARE(w->StatusText(), QStringLiteral("Вставить текст из файла"));
    w->Action("StatusBarView1")->trigger();
    auto* panel = w->Child<QLabel>("StatusBar1Panel0");
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(panel->text(), QStringLiteral("Вставить текст из файла"));
}

void MainWindowTest::popupHintsSwitch() {
    auto w = Open();
    const auto askForPopup = [&] {
        QHelpEvent help(QEvent::ToolTip, QPoint(20, 20),
                        w->memo1->viewport()->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(w->memo1->viewport(), &help);
    };
    w->Action("HintsView1")->trigger();
    QVERIFY(!w->form->ShowHint());
    QVERIFY(!w->Action("HintsView1")->isChecked());
    askForPopup();
    QTest::qWait(100);
    QVERIFY(!QToolTip::isVisible());
    // The status bar goes on following the mouse.
    QTest::mouseMove(w->memo2->viewport(), QPoint(20, 20));
    QTRY_COMPARE(w->StatusText(), Memo2Hint(0));

    w->Action("HintsView1")->trigger();
    QVERIFY(w->form->ShowHint());
    askForPopup();
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Исходный русский текст"));
    QToolTip::hideText();
}

namespace {

const QString kSource = QStringLiteral("Привет мир");
const QString kResult = QStringLiteral("xyz");
const QString kClip = QStringLiteral("clip");

// The source pane, the result pane and the clipboard, for one comparison of all three.
QString Texts(const QString& memo1, const QString& memo2, const QString& clipboard) {
    return memo1 + QLatin1Char('|') + memo2 + QLatin1Char('|') + clipboard;
}

QString TextsOf(const WindowFixture& w) {
    return Texts(w.memo1->toPlainText(), w.memo2->toPlainText(),
                 QGuiApplication::clipboard()->text());
}

const QString kUntouchedTexts = Texts(kSource, kResult, kClip);

// The panes as the shortcut tests find them: the result pane holds "xyz", the source pane
// "Привет мир" (followed by `typedAfter`, typed on its own) with "мир" selected and the focus;
// the clipboard holds "clip".
void PrepareForShortcut(WindowFixture& w, const QString& typedAfter = QString()) {
    w.Focus(w.memo2);
    TypeText(w.memo2, kResult);
    w.Focus(w.memo1);
    TypeText(w.memo1, kSource);
    if (!typedAfter.isEmpty())
        TypeText(w.memo1, typedAfter);
    QTextCursor cursor = w.memo1->textCursor();
    cursor.setPosition(7);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    w.memo1->setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(kClip);
}

// What a shortcut left alone: no file dialog asked, word wrap on, the window open.
void VerifyNothingElseHappened(const WindowFixture& w) {
    QCOMPARE(w.answers->openCalls, 0);
    QCOMPARE(w.answers->saveCalls, 0);
    QVERIFY(w.form->WordWrap());
    QVERIFY(w.form->isVisible());
}

} // namespace

// Shortcuts pressed in the source pane whose whole effect is on the panes and the clipboard.
void MainWindowTest::shortcutChangesTexts_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("memo1");
    QTest::addColumn<QString>("memo2");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("Ctrl+P recodes")
        << int(Qt::Key_P) << kSource << QStringLiteral("Privet mir\n") << kClip;
    QTest::newRow("Ctrl+R clears") << int(Qt::Key_R) << QString() << QString() << kClip;
    QTest::newRow("Ctrl+B copies the result") << int(Qt::Key_B) << kSource << kResult << kResult;
    QTest::newRow("Ctrl+X cuts") << int(Qt::Key_X) << QStringLiteral("Привет ") << kResult
                                 << QStringLiteral("мир");
    QTest::newRow("Ctrl+C copies") << int(Qt::Key_C) << kSource << kResult << QStringLiteral("мир");
    QTest::newRow("Ctrl+V pastes")
        << int(Qt::Key_V) << QStringLiteral("Привет clip") << kResult << kClip;
    QTest::newRow("Ctrl+H deletes")
        << int(Qt::Key_H) << QStringLiteral("Привет ") << kResult << kClip;
}

void MainWindowTest::shortcutChangesTexts() {
    QFETCH(int, key);
    QFETCH(QString, memo1);
    QFETCH(QString, memo2);
    QFETCH(QString, clipboard);
    auto w = Open();
    PrepareForShortcut(*w);
    QTest::keyClick(w->memo1, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(TextsOf(*w), Texts(memo1, memo2, clipboard));
    VerifyNothingElseHappened(*w);
}

void MainWindowTest::shortcutAsksForAFile_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("openCalls");
    QTest::addColumn<int>("saveCalls");
    QTest::newRow("Ctrl+O opens a file") << int(Qt::Key_O) << 1 << 0;
    QTest::newRow("Ctrl+S saves") << int(Qt::Key_S) << 0 << 1;
}

void MainWindowTest::shortcutAsksForAFile() {
    QFETCH(int, key);
    QFETCH(int, openCalls);
    QFETCH(int, saveCalls);
    auto w = Open();
    PrepareForShortcut(*w);
    QTest::keyClick(w->memo1, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(w->answers->openCalls, openCalls);
    QCOMPARE(w->answers->saveCalls, saveCalls);
    QVERIFY(w->form->WordWrap());
    QVERIFY(w->form->isVisible());
    // The dialogs were cancelled: nothing changed.
    QCOMPARE(TextsOf(*w), kUntouchedTexts);
}

void MainWindowTest::ctrlKOpensTheRules() {
    auto w = Open();
    PrepareForShortcut(*w);
    QVERIFY(
        RunModal<TOptionsForm>([&] { QTest::keyClick(w->memo1, Qt::Key_K, Qt::ControlModifier); },
                               [](TOptionsForm& dialog) { dialog.reject(); }));
    QCOMPARE(TextsOf(*w), kUntouchedTexts);
    VerifyNothingElseHappened(*w);
}

void MainWindowTest::ctrlWSwitchesWordWrap() {
    auto w = Open();
    PrepareForShortcut(*w);
    QTest::keyClick(w->memo1, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!w->form->WordWrap());
    QCOMPARE(w->answers->openCalls + w->answers->saveCalls, 0);
    QVERIFY(w->form->isVisible());
    QCOMPARE(TextsOf(*w), kUntouchedTexts);
}

void MainWindowTest::ctrlZUndoes() {
    auto w = Open();
    PrepareForShortcut(*w, QStringLiteral("!"));
    QTest::keyClick(w->memo1, Qt::Key_Z, Qt::ControlModifier);
    // Qt merges typed characters into one step; whatever it undoes, the key was the menu's.
    QVERIFY(w->memo1->toPlainText() != kSource + QLatin1Char('!'));
    QCOMPARE(w->memo2->toPlainText(), kResult);
    QCOMPARE(QGuiApplication::clipboard()->text(), kClip);
    VerifyNothingElseHappened(*w);
}

void MainWindowTest::ctrlASelectsAll() {
    auto w = Open();
    PrepareForShortcut(*w);
    QTest::keyClick(w->memo1, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(w->memo1->textCursor().selectedText(), kSource);
    QCOMPARE(TextsOf(*w), kUntouchedTexts);
    VerifyNothingElseHappened(*w);
}

void MainWindowTest::f1DoesNothing() {
    auto w = Open();
    PrepareForShortcut(*w);
    QTest::keyClick(w->memo1, Qt::Key_F1);
    QCOMPARE(TextsOf(*w), kUntouchedTexts);
    QCOMPARE(w->memo1->textCursor().selectedText(), QStringLiteral("мир"));
    VerifyNothingElseHappened(*w);
}

// Alt+X is the Exit item's own key; Ctrl+Q is a second key for it.
void MainWindowTest::exitKeyExits_data() {
    QTest::addColumn<QKeyCombination>("key");
    QTest::newRow("Alt+X") << QKeyCombination(Qt::AltModifier, Qt::Key_X);
    QTest::newRow("Ctrl+Q") << QKeyCombination(Qt::ControlModifier, Qt::Key_Q);
}

void MainWindowTest::exitKeyExits() {
    QFETCH(QKeyCombination, key);
    auto w = Open();
    PrepareForShortcut(*w);
    QTest::keyClick(w->memo1, key.key(), key.keyboardModifiers());
    QVERIFY(!w->form->isVisible());
    QVERIFY(QFile::exists(folder_->SettingsPath()));
    QCOMPARE(w->answers->openCalls + w->answers->saveCalls, 0);
    QVERIFY(w->form->WordWrap());
    QCOMPARE(TextsOf(*w), kUntouchedTexts);
}

// Keys of items that are disabled, or that have nothing to act on: the pane never sees them.
void MainWindowTest::disabledShortcutIsSwallowed_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("withText");
    QTest::newRow("Ctrl+H without a selection is no backspace") << int(Qt::Key_H) << true;
    QTest::newRow("Ctrl+C without a selection") << int(Qt::Key_C) << true;
    QTest::newRow("Ctrl+X without a selection") << int(Qt::Key_X) << true;
    QTest::newRow("Ctrl+Z with nothing to undo") << int(Qt::Key_Z) << true;
    QTest::newRow("Ctrl+S with no result") << int(Qt::Key_S) << true;
    QTest::newRow("Ctrl+B with no result") << int(Qt::Key_B) << true;
    QTest::newRow("Ctrl+P with no source") << int(Qt::Key_P) << false;
    QTest::newRow("Ctrl+R with nothing to clear") << int(Qt::Key_R) << false;
    QTest::newRow("Ctrl+A with nothing to select") << int(Qt::Key_A) << false;
}

void MainWindowTest::disabledShortcutIsSwallowed() {
    QFETCH(int, key);
    QFETCH(bool, withText);
    auto w = Open();
    const QString text = withText ? QStringLiteral("строка один\nстрока два") : QString();
    w->memo1->setPlainText(text); // nothing to undo after this
    w->Focus(w->memo1);
    w->memo1->moveCursor(QTextCursor::Down);
    w->memo1->moveCursor(QTextCursor::Right);
    const int caret = w->memo1->textCursor().position();
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));

    QTest::keyClick(w->memo1, Qt::Key(key), Qt::ControlModifier);

    QCOMPARE(w->memo1->toPlainText(), text);
    QCOMPARE(w->memo1->textCursor().position(), caret);
    QVERIFY(!w->memo1->textCursor().hasSelection());
    QVERIFY(w->memo2->toPlainText().isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clip"));
    QCOMPARE(w->answers->saveCalls, 0);
}

void MainWindowTest::editMenuStatesWhenOpened() {
    auto w = Open();
    auto* edit = w->Child<QMenu>("Edit1");
    const auto openEditMenu = [&] {
        w->form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w->form.get()));
        w->form->menuBar()->setActiveAction(edit->menuAction());
        QTRY_VERIFY(edit->isVisible());
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!edit->isVisible());
        w->form->menuBar()->setActiveAction(nullptr);
    };
    // Word wrap switched off shows without its check mark.
    w->form->SetWordWrap(false);
    w->Action("WordWrap1")->setChecked(true);
    openEditMenu();
    QVERIFY(!w->Action("WordWrap1")->isChecked());

    // An empty target pane: nothing to select, cut or undo.
    w->Focus(w->memo1);
    openEditMenu();
    QVERIFY(!w->Action("SelectAll1")->isEnabled());
    QVERIFY(!w->Action("Cut1")->isEnabled());
    QVERIFY(!w->Action("Copy1")->isEnabled());
    QVERIFY(!w->Action("Delete1")->isEnabled());
    QVERIFY(!w->Action("Undo1")->isEnabled());
    QVERIFY(w->Action("Paste1")->isEnabled());

    w->Focus(w->memo1);
    TypeText(w->memo1, QStringLiteral("текст"));
    w->memo1->selectAll();
    openEditMenu();
    QVERIFY(!w->Action("SelectAll1")->isEnabled()); // all of it is selected already
    QVERIFY(w->Action("Cut1")->isEnabled());
    QVERIFY(w->Action("Copy1")->isEnabled());
    QVERIFY(w->Action("Delete1")->isEnabled());
    QVERIFY(w->Action("Undo1")->isEnabled());

    // With the focus elsewhere, the menu speaks of the result pane.
    w->Child("OpenFile1")->setFocus();
    w->form->setFocus();
    openEditMenu();
    QVERIFY(!w->Action("Undo1")->isEnabled());
    QVERIFY(!w->Action("SelectAll1")->isEnabled());
}

void MainWindowTest::editShortcutRefreshesItemsFirst() {
    auto w = Open();
    w->Focus(w->memo1);
    TypeText(w->memo1, QStringLiteral("слово"));
    auto* edit = w->Child<QMenu>("Edit1");
    w->form->menuBar()->setActiveAction(edit->menuAction());
    QTRY_VERIFY(edit->isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    QTRY_VERIFY(!edit->isVisible());
    w->form->menuBar()->setActiveAction(nullptr);
    QVERIFY(!w->Action("Copy1")->isEnabled()); // nothing was selected when the menu opened

    w->form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w->form.get()));
    w->Focus(w->memo1);
    w->memo1->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    QTest::keyClick(w->memo1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("слово"));
    QVERIFY(w->Action("Copy1")->isEnabled());
}

void MainWindowTest::recode_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("length");
    QTest::newRow("two lines ended") << "а\nб\n"
                                     << "a\nb\n"
                                     << 6;
    QTest::newRow("line and an empty one") << "а\n\n"
                                           << "a\n\n"
                                           << 5;
    QTest::newRow("only a break") << "\n"
                                  << "\n"
                                  << 2;
    QTest::newRow("no final break") << "Щука\nЖУК"
                                    << "Schuka\nZhUK\n"
                                    << 14;
    QTest::newRow("other characters pass") << "Лёд № 5, «Чай»"
                                           << "Ljod № 5, «Chaj»\n"
                                           << 18;
}

void MainWindowTest::recode() {
    QFETCH(QString, source);
    QFETCH(QString, result);
    QFETCH(int, length);
    auto w = Open();
    w->form->SetWordWrap(false);
    w->memo1->setPlainText(source);
    w->Action("Recode2")->trigger();
    QCOMPARE(w->memo2->toPlainText(), result);
    QCOMPARE(w->memo2->statusTip(), Memo2Hint(length));
    QVERIFY(w->Action("Save2")->isEnabled());
    QVERIFY(w->Action("Clipboard2")->isEnabled());
    QVERIFY(!w->memo2->document()->isUndoAvailable());
    QCOMPARE(w->memo2->textCursor().position(), w->memo2->document()->characterCount() - 1);
    QVERIFY(!w->memo2->textCursor().hasSelection());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void MainWindowTest::recodeLeavesSourceAndCaret() {
    auto w = Open();
    w->memo2->setPlainText(QStringLiteral("old result that goes"));
    w->Focus(w->memo1);
    TypeText(w->memo1, QStringLiteral("Юля и Яна"));
    QTextCursor cursor = w->memo1->textCursor();
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    w->memo1->setTextCursor(cursor);
    QTest::keyClick(w->memo1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w->memo2->toPlainText(), QStringLiteral("Julja i Jana\n"));
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("Юля и Яна"));
    QCOMPARE(w->memo1->textCursor().anchor(), 2);
    QCOMPARE(w->memo1->textCursor().position(), 5);
    QVERIFY(w->memo1->hasFocus());
    QVERIFY(w->memo1->document()->isUndoAvailable());
}

void MainWindowTest::wordWrapRowsBecomeLines() {
    auto w = Open();
    QString paragraph;
    for (int i = 0; i < 60; ++i)
        paragraph += QStringLiteral("слово ");
    paragraph += QStringLiteral("конец");
    w->memo1->setPlainText(paragraph + QStringLiteral("\nвторая"));
    w->Action("Recode2")->trigger();
    const QStringList narrow = w->memo2->toPlainText().split(QLatin1Char('\n'));
    const qsizetype narrowLines = narrow.size() - 1; // the text ends with a break
    QVERIFY2(narrowLines > 3, qPrintable(QString::number(narrowLines)));
    // The rows put together give the paragraph back; a row break adds no character.
    QCOMPARE(narrow.mid(0, narrowLines - 1).join(QString()),
             QString(paragraph)
                 .replace(QStringLiteral("слово"), QStringLiteral("slovo"))
                 .replace(QStringLiteral("конец"), QStringLiteral("konec")));
    QCOMPARE(narrow.at(narrowLines - 1), QStringLiteral("vtoraja"));

    w->form->resize(w->form->width() * 2, w->form->height());
    QTRY_COMPARE(w->memo1->width() > 700, true);
    w->Action("Recode2")->trigger();
    const qsizetype wideLines = w->memo2->toPlainText().count(QLatin1Char('\n'));
    QVERIFY2(wideLines < narrowLines,
             qPrintable(QStringLiteral("%1 %2").arg(wideLines).arg(narrowLines)));
    QVERIFY(wideLines > 2);

    w->Focus(w->memo1);
    QTest::keyClick(w->memo1, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!w->form->WordWrap());
    w->Action("Recode2")->trigger();
    QCOMPARE(w->memo2->toPlainText().count(QLatin1Char('\n')), 2);
}

void MainWindowTest::copyResultLeavesCaret() {
    auto w = Open();
    w->memo2->setPlainText(QStringLiteral("first line\nsecond line\n"));
    w->Focus(w->memo1);
    QTextCursor caret = w->memo2->textCursor();
    caret.setPosition(7);
    w->memo2->setTextCursor(caret);
    QTest::keyClick(w->memo1, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("first line\nsecond line\n"));
    QCOMPARE(w->memo2->textCursor().position(), 7);
    QVERIFY(!w->memo2->textCursor().hasSelection());
    QVERIFY(w->memo1->hasFocus());
    // A selection made backwards comes back to its lower end.
    caret.setPosition(12);
    caret.setPosition(3, QTextCursor::KeepAnchor);
    w->memo2->setTextCursor(caret);
    w->Action("Clipboard2")->trigger();
    QCOMPARE(w->memo2->textCursor().position(), 3);
    QVERIFY(!w->memo2->textCursor().hasSelection());
}

void MainWindowTest::clearWithOnlyResult() {
    auto w = Open();
    w->Focus(w->memo2);
    TypeText(w->memo2, QStringLiteral("result"));
    QVERIFY(w->Action("Clear2")->isEnabled());
    QSignalSpy changes1(w->memo1, &QPlainTextEdit::textChanged);
    QTest::keyClick(w->memo2, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(w->memo1->toPlainText().isEmpty());
    QVERIFY(w->memo2->toPlainText().isEmpty());
    for (const char* name :
         {"Recode2", "Clear2", "Save2", "Clipboard2", "Recode1", "Clear1", "Save1", "Clipboard1"}) {
        QObject* item = w->Action(name) ? static_cast<QObject*>(w->Action(name)) : w->Child(name);
        QVERIFY2(!item->property("enabled").toBool(), name);
    }
    QCOMPARE(w->memo2->statusTip(), Memo2Hint(0));
}

// Clear is an edit step in each pane: Undo in a pane brings back what Clear took from it, the
// result that Recode made included (which itself leaves nothing to undo).
void MainWindowTest::clearCanBeUndoneInEachPane() {
    auto w = Open();
    w->Focus(w->memo1);
    TypeText(w->memo1, QStringLiteral("Привет"));
    QTest::keyClick(w->memo1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w->memo2->toPlainText(), QStringLiteral("Privet\n"));

    QTest::keyClick(w->memo1, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(w->memo1->toPlainText().isEmpty());
    QVERIFY(w->memo2->toPlainText().isEmpty());
    for (const QString& name : kTextCommands)
        QVERIFY2(!w->Action(name.toLatin1())->isEnabled(), qPrintable(name));
    QCOMPARE(w->memo1->statusTip(), Memo1Hint(0));
    QCOMPARE(w->memo2->statusTip(), Memo2Hint(0));

    QTest::keyClick(w->memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("Привет"));
    QVERIFY(w->memo2->toPlainText().isEmpty());
    QVERIFY(w->Action("Recode2")->isEnabled());
    QVERIFY(!w->Action("Save2")->isEnabled());
    QCOMPARE(w->memo1->statusTip(), Memo1Hint(6));

    w->Focus(w->memo2);
    QTest::keyClick(w->memo2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->memo2->toPlainText(), QStringLiteral("Privet\n"));
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("Привет"));
    QVERIFY(w->Action("Save2")->isEnabled());
    QCOMPARE(w->memo2->statusTip(), Memo2Hint(8));
}

// Tab types a tab in a pane, so other keys move between the panes: each of them, then typing,
// puts the character into the other pane, from either pane.
void MainWindowTest::keysMoveToTheOtherPane_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl;
    QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Tab) << (ctrl | shift);
    QTest::newRow("Ctrl+Shift+Tab as back-tab") << int(Qt::Key_Backtab) << (ctrl | shift);
    QTest::newRow("F6") << int(Qt::Key_F6) << 0;
    QTest::newRow("Shift+F6") << int(Qt::Key_F6) << shift;
}

void MainWindowTest::keysMoveToTheOtherPane() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto w = Open();
    w->Focus(w->memo1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    TypeText(QApplication::focusWidget(), QStringLiteral("a"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    TypeText(QApplication::focusWidget(), QStringLiteral("b"));
    QCOMPARE(w->memo2->toPlainText(), QStringLiteral("a"));
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("b"));
}

void MainWindowTest::tabTypesATab() {
    auto w = Open();
    w->Focus(w->memo1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    TypeText(QApplication::focusWidget(), QStringLiteral("a"));
    QCOMPARE(w->memo1->toPlainText(), QStringLiteral("\ta"));
    QVERIFY(w->memo2->toPlainText().isEmpty());
}

// What a screen reader reads for each pane and toolbar button: the program's own captions and
// hints.
void MainWindowTest::accessibleNames_data() {
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    const auto row = [](const char* widget, const char* name, const char* description) {
        QTest::newRow(widget) << QString::fromLatin1(widget) << QString::fromUtf8(name)
                              << QString::fromUtf8(description);
    };
    row("Memo1", "Исходный русский текст", "Исходный русский текст");
    row("Memo2", "Перекодированный текст", "Перекодированный текст");
    row("OpenFile1", "Открыть", "Вставить текст из файла");
    row("Save1", "Сохранить результат как", "Сохранить перекодированный текст в файл");
    row("Recode1", "Перекодировать", "Перекодировать в латинские символы");
    row("Clear1", "Очистить все", "Очистить окна");
    row("Clipboard1", "Копировать результат перекодировки", "Копировать результат в буфер обмена");
    row("Font1", "Шрифт", "Шрифт");
    row("About2", "О программе", "О программе...");
    row("HelpTopics2", "Вызов справки", "Справка");
    row("Exit2", "Выход", "Выход");
}

void MainWindowTest::accessibleNames() {
    QFETCH(QString, widget);
    QFETCH(QString, name);
    QFETCH(QString, description);
    auto w = Open();
    QAccessibleInterface* reader =
        QAccessible::queryAccessibleInterface(w->Child(widget.toLatin1()));
    QVERIFY(reader);
    QCOMPARE(reader->text(QAccessible::Name), name);
    QCOMPARE(reader->text(QAccessible::Description), description);
}

void MainWindowTest::rulesDialogIsReused() {
    auto w = Open();
    QPointer<QWidget> first;
    QPointer<QWidget> second;
    AnswerNextModal([&first](QWidget* dialog) {
        first = dialog;
        static_cast<QDialog*>(dialog)->reject();
    });
    w->Action("RecodeRools1")->trigger();
    AnswerNextModal([&second](QWidget* dialog) {
        second = dialog;
        static_cast<QDialog*>(dialog)->reject();
    });
    w->Action("RecodeRools1")->trigger();
    QVERIFY(first);
    QCOMPARE(first.data(), second.data());
    QCOMPARE(static_cast<QWidget*>(OptionsForm), first.data());
    QCOMPARE(first->parentWidget(), w->form.get());
    w.reset();
    QVERIFY(!first); // it goes with its owner
    QCOMPARE(OptionsForm, nullptr);
}

void MainWindowTest::aboutShowsDialog() {
    auto w = Open();
    QString shown;
    AnswerNextModal([&shown](QWidget* dialog) {
        shown = QString::fromLatin1(dialog->metaObject()->className());
        static_cast<QDialog*>(dialog)->reject();
    });
    w->Action("About1")->trigger();
    QCOMPARE(shown, QStringLiteral("miravesk::TAboutBox"));
}

void MainWindowTest::fontDialogReachesBothPanes() {
    auto w = Open();
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(12);
    chosen.setBold(true);
    chosen.setStrikeOut(true);
    w->answers->font = PaneFontChoice{chosen, 0x0000FF};
    w->Action("Font2")->trigger();
    QCOMPARE(w->answers->fontCalls, 1);
    for (QPlainTextEdit* pane : {w->memo1, w->memo2}) {
        QCOMPARE(pane->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(pane->font().pixelSize(), 16); // 12 points at 96 dots per inch
        QVERIFY(pane->font().bold());
        QVERIFY(pane->font().strikeOut());
        QCOMPARE(pane->palette().color(QPalette::Text), QColor(255, 0, 0));
    }
    QCOMPARE(w->form->FontSize(), 12);
    QCOMPARE(w->form->FontColor(), 0x0000FF);
    QCOMPARE(w->form->FontStyle(), (FontStyleSet{true, false, false, true}));
    // The next showing of the dialog starts from the chosen font.
    w->answers->font.reset();
    w->Action("Font2")->trigger();
    QCOMPARE(w->answers->fontOffered.font.family(), QStringLiteral("DejaVu Serif"));
}

void MainWindowTest::cancelledFontDialogChangesNothing() {
    auto w = Open();
    const QFont before = w->memo1->font();
    w->answers->font.reset();
    w->Child<QToolButton>("Font1")->click();
    QCOMPARE(w->answers->fontCalls, 1);
    QCOMPARE(w->memo1->font(), before);
    QCOMPARE(w->form->FontColor(), kWindowTextColor);
    w->answers->openFile.reset();
    w->Action("Open1")->trigger();
    QCOMPARE(w->form->OpenFileName(), QString());
    QVERIFY(w->memo1->toPlainText().isEmpty());
}

void MainWindowTest::fontDialogOffersColour() {
    auto w = Open();
    SystemDialogs dialogs = StandardDialogs();
    dialogs.openFile = nullptr;
    dialogs.saveFile = nullptr;
    w->form->SetSystemDialogs(dialogs);
    QString startColour;
    AnswerNextModal([&startColour](QWidget* modal) {
        auto* colours = modal->findChild<QComboBox*>();
        startColour = colours->currentText();
        colours->setFocus();
        // Down from the window-text colour: black, then dark red.
        QTest::keyClick(colours, Qt::Key_Down);
        QTest::keyClick(colours, Qt::Key_Down);
        static_cast<QDialog*>(modal)->accept();
    });
    w->Action("Font2")->trigger();
    QCOMPARE(startColour, QStringLiteral("Цвет текста окна"));
    QCOMPARE(w->form->FontColor(), 0x000080);
    QCOMPARE(w->memo1->palette().color(QPalette::Text), QColor(0x80, 0, 0));
    QCOMPARE(w->memo2->palette().color(QPalette::Text), QColor(0x80, 0, 0));
    QCOMPARE(w->form->FontSize(), 8);
    // The dialog starts from the colour chosen last.
    AnswerNextModal([&startColour](QWidget* modal) {
        startColour = modal->findChild<QComboBox*>()->currentText();
        static_cast<QDialog*>(modal)->reject();
    });
    w->Action("Font2")->trigger();
    QCOMPARE(startColour, QStringLiteral("Тёмно-красный"));
    QCOMPARE(w->form->FontColor(), 0x000080);
}

void MainWindowTest::settingsSavedOnCloseAndAppliedOnStart() {
    {
        auto w = Open();
        w->Action("ToolBarView1")->trigger();
        w->Action("HintsView1")->trigger();
        w->Action("StatusBarView1")->trigger();
        w->Focus(w->memo1);
        QTest::keyClick(w->memo1, Qt::Key_W, Qt::ControlModifier);
        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPointSize(10);
        chosen.setItalic(true);
        chosen.setUnderline(true);
        w->answers->font = PaneFontChoice{chosen, 0x008000};
        w->Action("Font2")->trigger();
        QTest::keyClick(w->memo1, Qt::Key_X, Qt::AltModifier);
        QVERIFY(!w->form->isVisible());
    }
    auto w = Open();
    QVERIFY(!w->form->ToolBar());
    QVERIFY(!w->form->StatusBar());
    QVERIFY(!w->form->ShowHint());
    QVERIFY(!w->Action("ToolBarView1")->isChecked());
    QVERIFY(!w->Action("HintsView1")->isChecked());
    QVERIFY(!w->Action("StatusBarView1")->isChecked());
    QVERIFY(!w->form->WordWrap());
    QCOMPARE(w->memo2->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!w->Action("WordWrap1")->isChecked());
    for (QPlainTextEdit* pane : {w->memo1, w->memo2}) {
        QCOMPARE(pane->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(pane->font().pixelSize(), 13);
        QVERIFY(pane->font().italic());
        QVERIFY(pane->font().underline());
        QVERIFY(!pane->font().bold());
        QCOMPARE(pane->palette().color(QPalette::Text), QColor(0, 128, 0));
    }
    QCOMPARE(w->form->FontColor(), 0x008000);
    w->answers->font.reset();
    w->Action("Font2")->trigger();
    QCOMPARE(w->answers->fontOffered.font.family(), QStringLiteral("DejaVu Sans Mono"));
}

void MainWindowTest::hiddenToolbarAtStartKeepsProportion() {
    {
        auto w = Open();
        w->Action("ToolBarView1")->trigger();
        w->form->close();
    }
    auto w = Open();
    QVERIFY(!w->form->ToolBar());
    QCOMPARE(w->Child("Panel0")->height(), 258);
    QCOMPARE(w->Child("Panel1")->height(), 128);
    QCOMPARE(w->Child("Panel2")->height(), 128);
    QCOMPARE(w->form->PaneHeightSum(), 256);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
