#include "Unit1.h"

#include "About.h"
#include "HintMirror.h"
#include "Icons.h"
#include "MenuShortcuts.h"
#include "PaneLayout.h"
#include "PaneText.h"
#include "miravesk/Recoder.h"
#include "miravesk/TextFiles.h"
#include "options.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <new>

namespace miravesk {

RuleTable DefaultRules;
RuleTable ActiveRules;

namespace {

constexpr int kDesignedPaneHeight = 115;
constexpr int kClientWidth = 411;
constexpr int kToolBarHeight = 26;
constexpr int kStatusBarHeight = 16;
constexpr int kPaneBorder = 3;
constexpr int kDesignedFontPoints = 8;
constexpr int kFontNameMaxLength = 31;
const QString kFormFontName = QStringLiteral("MS Sans Serif");

const QString kMemo1HintPrefix =
    QStringLiteral("Исходный русский текст|Исходный русский текст, символов: ");
const QString kMemo2HintPrefix =
    QStringLiteral("Перекодированный текст|Перекодированный текст, символов: ");

// The busy cursor over all of the application's windows for as long as it lives.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Changes made while it lives raise no change handler of the panes.
class QuietChanges {
public:
    explicit QuietChanges(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~QuietChanges() { flag_ = previous_; }
    QuietChanges(const QuietChanges&) = delete;
    QuietChanges& operator=(const QuietChanges&) = delete;

private:
    bool& flag_;
    bool previous_;
};

QPlainTextEdit* MakePane(const QString& name, QWidget* panel) {
    auto* pane = new QPlainTextEdit(panel);
    pane->setObjectName(name);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(kPaneBorder, kPaneBorder, kPaneBorder, kPaneBorder);
    layout->addWidget(pane);
    return pane;
}

qsizetype SelectionLength(const QPlainTextEdit& pane) {
    const QTextCursor cursor = pane.textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

} // namespace

TForm1::TForm1(const QString& settingsPath, QWidget* parent)
    : QMainWindow(parent), settingsPath_(settingsPath), dialogs_(StandardDialogs()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Miravesk"));
    setWindowIcon(MakeWindowIcon());
    setContextMenuPolicy(Qt::PreventContextMenu); // no toolbar switch menu of Qt's own
    QFont formFont(kFormFontName);
    formFont.setPixelSize(-PixelHeightFromPoints(kDesignedFontPoints, ScreenDpi()));
    setFont(formFont);

    BuildPanes();
    BuildActions();
    BuildMenu();
    BuildToolBar();
    BuildStatusBar();
    UpdateCommandStates();

    // Client area as designed: toolbar, the two panes with the splitter, status bar.
    const int clientHeight =
        kToolBarHeight + 2 * kDesignedPaneHeight + PaneArea::kSplitterHeight + kStatusBarHeight;
    resize(kClientWidth, menuBar()->sizeHint().height() + clientHeight);

    FormCreate();
}

TForm1::~TForm1() {
    // Nothing may reach the handlers while the base class takes the children down.
    Memo1->disconnect(this);
    Memo2->disconnect(this);
    Panel0->SetResizeHandler({});
    // The rules dialog belongs to this window and goes with it.
    if (OptionsForm && OptionsForm->parent() == this) {
        delete OptionsForm;
        OptionsForm = nullptr;
    }
    shortcuts_.reset();
    hints_.reset();
}

void TForm1::BuildPanes() {
    auto* panel1 = new QWidget;
    panel1->setObjectName(QStringLiteral("Panel1"));
    Memo1 = MakePane(QStringLiteral("Memo1"), panel1);
    auto* panel2 = new QWidget;
    panel2->setObjectName(QStringLiteral("Panel2"));
    Memo2 = MakePane(QStringLiteral("Memo2"), panel2);

    Panel0 = new PaneArea(panel1, panel2, kDesignedPaneHeight, this);
    Panel0->setObjectName(QStringLiteral("Panel0"));
    Panel0->SetResizeHandler([this] { FormResize(); });
    setCentralWidget(Panel0);

    const QFont paneFont = font();
    for (QPlainTextEdit* pane : {Memo1, Memo2}) {
        pane->setFont(paneFont);
        ApplyPaneColor(*pane, kWindowTextColor);
        pane->installEventFilter(this);
    }
    fontDialogFont_ = PaneFontOf(*Memo1, kWindowTextColor);
    SetWidgetHint(*Memo1, kMemo1HintPrefix + QLatin1Char('0'));
    SetWidgetHint(*Memo2, kMemo2HintPrefix + QLatin1Char('0'));
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TForm1::Memo1Change);
    connect(Memo2, &QPlainTextEdit::textChanged, this, &TForm1::Memo2Change);
}

void TForm1::BuildActions() {
    const auto make = [this](QAction*& action, const char* name, const QString& caption,
                             const QString& hint, QKeySequence shortcut,
                             void (TForm1::*handler)()) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setStatusTip(hint);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
    };
    const QKeySequence none;
    make(Open1, "Open1", QStringLiteral("&Открыть"), QStringLiteral("Подгрузить текст из файла"),
         QKeySequence(Qt::CTRL | Qt::Key_O), &TForm1::OpenFile1Click);
    make(Save2, "Save2", QStringLiteral("&Сохранить результат как"),
         QStringLiteral("Сохранить результат перекодировки в файл"),
         QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::Save1Click);
    make(Recode2, "Recode2", QStringLiteral("&Перекодировать"),
         QStringLiteral("Перекодировать текст в латинские символы"),
         QKeySequence(Qt::CTRL | Qt::Key_P), &TForm1::Recode1Click);
    make(Exit1, "Exit1", QStringLiteral("&Выход"), QStringLiteral("Выход из программы"),
         QKeySequence(Qt::ALT | Qt::Key_X), &TForm1::Exit1Click);
    make(Undo1, "Undo1", QStringLiteral("&Отменить"),
         QStringLiteral("Отменить последнюю операцию текущего окна"),
         QKeySequence(Qt::CTRL | Qt::Key_Z), &TForm1::Undo1Click);
    make(Cut1, "Cut1", QStringLiteral("&Вырезать"),
         QStringLiteral("Вырезать выделенный текст текущего окна в буфер обмена"),
         QKeySequence(Qt::CTRL | Qt::Key_X), &TForm1::Cut1Click);
    make(Copy1, "Copy1", QStringLiteral("&Копировать"),
         QStringLiteral("Копировать выделенный текст текущего окна в буфер обмена"),
         QKeySequence(Qt::CTRL | Qt::Key_C), &TForm1::Copy1Click);
    make(Paste1, "Paste1", QStringLiteral("Вст&авить"),
         QStringLiteral("Вставить текст в текущее окна из буфера обмена"),
         QKeySequence(Qt::CTRL | Qt::Key_V), &TForm1::Paste1Click);
    make(Delete1, "Delete1", QStringLiteral("&Удалить"),
         QStringLiteral("Удалить выделенный текст текущее окна"),
         QKeySequence(Qt::CTRL | Qt::Key_H), &TForm1::Delete1Click);
    make(SelectAll1, "SelectAll1", QStringLiteral("Выделить в&се"),
         QStringLiteral("Выделить весь текст в текущем окне"), QKeySequence(Qt::CTRL | Qt::Key_A),
         &TForm1::SelectAll1Click);
    make(Clear2, "Clear2", QStringLiteral("О&чистить все"),
         QStringLiteral("Очистить текст в обоих окнах"), QKeySequence(Qt::CTRL | Qt::Key_R),
         &TForm1::Clear1Click);
    make(Clipboard2, "Clipboard2", QStringLiteral("Копировать результат перекодировки"),
         QStringLiteral("Копировать весь текст нижнего окна в буфер обмена"),
         QKeySequence(Qt::CTRL | Qt::Key_B), &TForm1::Clipboard1Click);
    make(WordWrap1, "WordWrap1", QStringLiteral("&Перенос по словам"),
         QStringLiteral("Включить/отключить авто-перенос длинных строк по словам"),
         QKeySequence(Qt::CTRL | Qt::Key_W), &TForm1::WordWrap1Click);
    make(RecodeRools1, "RecodeRools1", QStringLiteral("П&равила перекодировки"),
         QStringLiteral("Настроить способ перекодировки"), QKeySequence(Qt::CTRL | Qt::Key_K),
         &TForm1::RecodeRools1Click);
    make(Font2, "Font2", QStringLiteral("&Шрифт..."), QStringLiteral("Изменить настройки шрифта"),
         none, &TForm1::Font1Click);
    make(ToolBarView1, "ToolBarView1", QStringLiteral("Панель &инструментов"),
         QStringLiteral("Показывать/не показывать панель инструментов"), none,
         &TForm1::StatusBarView1Click);
    make(HintsView1, "HintsView1", QStringLiteral("Всплывающие &подсказки"),
         QStringLiteral("Показывать/не показывать всплывающие подсказки"), none,
         &TForm1::StatusBarView1Click);
    make(StatusBarView1, "StatusBarView1", QStringLiteral("&Строка состояния"),
         QStringLiteral("Показывать/не показывать строку состояния"), none,
         &TForm1::StatusBarView1Click);
    make(HelpTopics1, "HelpTopics1", QStringLiteral("&Вызов справки"),
         QStringLiteral("Вызов справки"), QKeySequence(Qt::Key_F1), &TForm1::HelpTopics1Click);
    make(About1, "About1", QStringLiteral("&О программе..."),
         QStringLiteral("Сведения о программе и авторе"), none, &TForm1::About1Click);

    for (QAction* check : {WordWrap1, ToolBarView1, HintsView1, StatusBarView1}) {
        check->setCheckable(true);
        check->setChecked(true);
    }

    // A toolbar button's hint differs from its menu item's: the button shows the tool tip.
    Open1->setToolTip(QStringLiteral("Вставить текст из файла"));
    Save2->setToolTip(QStringLiteral("Сохранить перекодированный текст в файл"));
    Recode2->setToolTip(QStringLiteral("Перекодировать в латинские символы"));
    Clear2->setToolTip(QStringLiteral("Очистить окна"));
    Clipboard2->setToolTip(QStringLiteral("Копировать результат в буфер обмена"));
    Font2->setToolTip(QStringLiteral("Шрифт"));
    About1->setToolTip(QStringLiteral("О программе..."));
    HelpTopics1->setToolTip(QStringLiteral("Справка"));
    Exit1->setToolTip(QStringLiteral("Выход"));

    const struct {
        QAction* action;
        ToolbarPicture picture;
    } pictures[] = {
        {Open1, ToolbarPicture::Open},
        {Save2, ToolbarPicture::Save},
        {Recode2, ToolbarPicture::Recode},
        {Clear2, ToolbarPicture::Clear},
        {Clipboard2, ToolbarPicture::CopyResult},
        {Font2, ToolbarPicture::Font},
        {About1, ToolbarPicture::About},
        {HelpTopics1, ToolbarPicture::HelpTopics},
        {Exit1, ToolbarPicture::Exit},
    };
    for (const auto& [action, picture] : pictures)
        action->setIcon(MakeToolbarIcon(picture));
    // The menu shows no pictures.
    for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        action->setIconVisibleInMenu(false);

    shortcuts_ = std::make_unique<MenuShortcuts>(*this);
    const auto editMenuFirst = [this] { Edit1Click(); };
    for (QAction* action : {Open1, Save2, Recode2, Exit1, HelpTopics1})
        shortcuts_->Add(*action);
    for (QAction* action : {Undo1, Cut1, Copy1, Paste1, Delete1, SelectAll1, Clear2, Clipboard2,
                            WordWrap1, RecodeRools1})
        shortcuts_->Add(*action, editMenuFirst);
}

void TForm1::BuildMenu() {
    QMenuBar* menu = menuBar();
    menu->setObjectName(QStringLiteral("MainMenu1"));
    menu->setNativeMenuBar(false);
    const auto addMenu = [menu](const char* name, const QString& caption) {
        QMenu* item = menu->addMenu(caption);
        item->setObjectName(QString::fromLatin1(name));
        return item;
    };
    File1 = addMenu("File1", QStringLiteral("&Файл"));
    File1->addActions({Open1, Save2, Recode2});
    File1->addSeparator()->setObjectName(QStringLiteral("Devider0"));
    File1->addAction(Exit1);

    Edit1 = addMenu("Edit1", QStringLiteral("&Правка"));
    Edit1->addAction(Undo1);
    Edit1->addSeparator()->setObjectName(QStringLiteral("Devider1"));
    Edit1->addActions({Cut1, Copy1, Paste1, Delete1});
    Edit1->addSeparator()->setObjectName(QStringLiteral("Devider2"));
    Edit1->addActions({SelectAll1, Clear2, Clipboard2});
    Edit1->addSeparator()->setObjectName(QStringLiteral("Devider3"));
    Edit1->addActions({WordWrap1, RecodeRools1, Font2});
    connect(Edit1, &QMenu::aboutToShow, this, &TForm1::Edit1Click);

    View1 = addMenu("View1", QStringLiteral("&Вид"));
    View1->addActions({ToolBarView1, HintsView1, StatusBarView1});

    Help1 = addMenu("Help1", QStringLiteral("&Справка"));
    Help1->addActions({HelpTopics1, About1});
}

void TForm1::BuildToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setFixedHeight(kToolBarHeight);
    ToolBar1->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    const auto addButton = [this](QAction* action, const char* name) {
        ToolBar1->addAction(action);
        QWidget* button = ToolBar1->widgetForAction(action);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(23, 22);
    };
    addButton(Open1, "OpenFile1");
    addButton(Save2, "Save1");
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("Separator1"));
    addButton(Recode2, "Recode1");
    addButton(Clear2, "Clear1");
    addButton(Clipboard2, "Clipboard1");
    addButton(Font2, "Font1");
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton4"));
    addButton(About1, "About2");
    addButton(HelpTopics1, "HelpTopics2");
    addButton(Exit1, "Exit2");
}

void TForm1::BuildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    StatusBar1->setFixedHeight(kStatusBarHeight);
    statusPanel_ = new QLabel(StatusBar1);
    statusPanel_->setObjectName(QStringLiteral("StatusBar1Panel0"));
    statusPanel_->setMinimumWidth(0);
    statusPanel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusBar1->addWidget(statusPanel_, 1);
    setStatusBar(StatusBar1);
}

void TForm1::FormCreate() {
    hints_ =
        std::make_unique<HintMirror>(*this, [this](const QString& hint) { ShowAppHint(hint); });
    hints_->WatchMenuBar(*menuBar());
    for (QMenu* menu : {File1, Edit1, View1, Help1})
        hints_->WatchMenu(*menu);
    FillDefaultRules(DefaultRules);
    LoadSettings(*this, ActiveRules, DefaultRules, settingsPath_);
    // The window has not been laid out yet: these are the designed heights.
    paneHeightSum_ = 2 * kDesignedPaneHeight;
}

void TForm1::FormResize() {
    const int h1 = Panel0->UpperHeight();
    const int h2 = Panel0->LowerHeight();
    Panel0->SetUpperHeight(ProportionalUpperHeight(h1, h2, paneHeightSum_));
    paneHeightSum_ = h1 + h2;
}

void TForm1::ShowAppHint(const QString& hint) {
    statusPanel_->setText(hint);
}

QString TForm1::StatusBarText() const {
    return statusPanel_->text();
}

bool TForm1::event(QEvent* event) {
    // The status bar shows the application's hint alone, not Qt's status tips.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Shift+Enter would put a line separator inside a line; in these panes it ends the line.
    if (event->type() == QEvent::KeyPress && (watched == Memo1 || watched == Memo2)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::InsertLineSeparator)) {
            static_cast<QPlainTextEdit*>(watched)->textCursor().insertBlock();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (centred_)
        return;
    centred_ = true;
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    SaveSettings(*this, ActiveRules, settingsPath_);
    QMainWindow::closeEvent(event);
}

// --- Settings of the window ---

bool TForm1::ToolBar() const {
    return !ToolBar1->isHidden();
}

void TForm1::SetToolBar(bool shown) {
    ToolBar1->setVisible(shown);
}

bool TForm1::StatusBar() const {
    return !StatusBar1->isHidden();
}

void TForm1::SetStatusBar(bool shown) {
    StatusBar1->setVisible(shown);
}

bool TForm1::ShowHint() const {
    return hints_ ? hints_->PopupHints() : true;
}

void TForm1::SetShowHint(bool on) {
    if (hints_)
        hints_->SetPopupHints(on);
}

bool TForm1::WordWrap() const {
    return Memo1->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TForm1::SetWordWrap(bool on) {
    const auto mode = on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
    Memo1->setLineWrapMode(mode);
    Memo2->setLineWrapMode(Memo1->lineWrapMode());
    WordWrap1->setChecked(WordWrap());
}

QString TForm1::FontName() const {
    return Memo1->font().family();
}

void TForm1::SetFontName(const QString& name) {
    if (name.isEmpty())
        return;
    QFont font = Memo1->font();
    font.setFamily(name.left(kFontNameMaxLength));
    Memo1->setFont(font);
    QFont lower = Memo2->font();
    lower.setFamily(Memo1->font().family());
    Memo2->setFont(lower);
}

int TForm1::ScreenDpi() const {
    return logicalDpiY() > 0 ? logicalDpiY() : 96;
}

std::int32_t TForm1::FontSize() const {
    return PointsFromPixelHeight(-Memo1->font().pixelSize(), ScreenDpi());
}

void TForm1::SetFontSize(std::int32_t points) {
    // Qt takes no zero or negative pixel size; the height's magnitude is the size.
    const int pixels = std::max(1, std::abs(PixelHeightFromPoints(points, ScreenDpi())));
    QFont font = Memo1->font();
    font.setPixelSize(pixels);
    Memo1->setFont(font);
    QFont lower = Memo2->font();
    lower.setPixelSize(Memo1->font().pixelSize());
    Memo2->setFont(lower);
}

std::int32_t TForm1::FontColor() const {
    return memo1Color_;
}

void TForm1::ApplyPaneColor(QPlainTextEdit& pane, std::int32_t color) {
    (&pane == Memo1 ? memo1Color_ : memo2Color_) = color;
    QPalette palette = pane.palette();
    palette.setColor(QPalette::Text, ColorFromStored(color, QApplication::palette()));
    pane.setPalette(palette);
}

void TForm1::SetFontColor(std::int32_t color) {
    ApplyPaneColor(*Memo1, color);
    ApplyPaneColor(*Memo2, memo1Color_);
}

FontStyleSet TForm1::FontStyle() const {
    const QFont font = Memo1->font();
    return {font.bold(), font.italic(), font.underline(), font.strikeOut()};
}

void TForm1::SetFontStyle(const FontStyleSet& style) {
    QFont font = Memo1->font();
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    Memo1->setFont(font);
}

void TForm1::SyncViewChecks() {
    ToolBarView1->setChecked(ToolBar());
    StatusBarView1->setChecked(StatusBar());
    HintsView1->setChecked(ShowHint());
}

PaneFontChoice TForm1::PaneFontOf(const QPlainTextEdit& pane, std::int32_t color) const {
    return {pane.font(), color};
}

void TForm1::SetPaneFont(QPlainTextEdit& pane, const PaneFontChoice& choice) {
    pane.setFont(choice.font);
    ApplyPaneColor(pane, choice.color);
}

void TForm1::SyncPaneFonts() {
    SetPaneFont(*Memo2, PaneFontOf(*Memo1, memo1Color_));
    fontDialogFont_ = PaneFontOf(*Memo1, memo1Color_);
}

// --- Change handlers and command states ---

void TForm1::UpdateCommandStates() {
    Recode2->setEnabled(PaneTextLength(*Memo1) > 0);
    Clear2->setEnabled(PaneTextLength(*Memo1) > 0 || PaneTextLength(*Memo2) > 0);
    Save2->setEnabled(PaneTextLength(*Memo2) > 0);
    Clipboard2->setEnabled(Save2->isEnabled());
}

void TForm1::SetPaneHint(QPlainTextEdit& pane, const QString& prefix) {
    SetWidgetHint(pane, prefix + QString::number(PaneTextLength(pane)));
    if (hints_)
        hints_->Refresh();
}

void TForm1::Memo1Change() {
    if (quietChanges_)
        return;
    UpdateCommandStates();
    SetPaneHint(*Memo1, kMemo1HintPrefix);
}

void TForm1::Memo2Change() {
    if (quietChanges_)
        return;
    UpdateCommandStates();
    SetPaneHint(*Memo2, kMemo2HintPrefix);
}

// --- Commands ---

void TForm1::OpenFile1Click() {
    const std::optional<QString> name = dialogs_.openFile(this, openFileName_);
    if (!name)
        return;
    openFileName_ = *name;
    const LoadedText loaded = LoadTextFile(*name);
    if (!loaded.ok()) {
        ShowErrorBox(this, loaded.error);
        return;
    }
    if (loaded.text == PaneText(*Memo1))
        return;
    {
        // One edit step, so that the user can take a load back with Undo.
        QuietChanges quiet(quietChanges_);
        QTextCursor cursor(Memo1->document());
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.insertText(loaded.text);
        cursor.endEditBlock();
        Memo1->moveCursor(QTextCursor::Start);
    }
    Memo1Change();
}

void TForm1::Save1Click() {
    const std::optional<QString> name = dialogs_.saveFile(this, saveFileName_);
    if (!name)
        return;
    saveFileName_ = *name;
    if (const std::optional<QString> error = SaveTextFile(*name, PaneText(*Memo2)))
        ShowErrorBox(this, *error);
}

void TForm1::Recode1Click() {
    try {
        RecodeText();
    } catch (const std::bad_alloc&) {
        ShowErrorBox(this, QStringLiteral("Out of memory"));
    }
}

void TForm1::RecodeText() {
    const BusyCursor busy;
    // The whole result is built first and goes into the result pane in one step, which is what
    // keeps a text of many megabytes fast; the change handler then runs once, on the final text.
    const std::vector<LineSpan> lines = PaneLineSpans(*Memo1);
    const QString source = Memo1->document()->toRawText();
    const QString result = RecodeLinesOf(source, lines, Recoder(ActiveRules));
    {
        QuietChanges quiet(quietChanges_);
        Memo2->setPlainText(result); // leaves nothing to undo
        Memo2->moveCursor(QTextCursor::End);
    }
    Memo2->ensureCursorVisible();
    Memo2Change();
}

void TForm1::Exit1Click() {
    close();
}

// The window's focus child is the pane that has the input focus whenever a command can run:
// while the window is active or its menu is open (a menu takes Qt's focus for itself).
QPlainTextEdit* TForm1::FocusedPane() const {
    if (focusWidget() == Memo1)
        return Memo1;
    if (focusWidget() == Memo2)
        return Memo2;
    return nullptr;
}

QPlainTextEdit* TForm1::EditTarget() const {
    return focusWidget() == Memo1 ? Memo1 : Memo2;
}

void TForm1::Edit1Click() {
    WordWrap1->setChecked(WordWrap());
    const QPlainTextEdit* target = EditTarget();
    Undo1->setEnabled(target->document()->isUndoAvailable());
    const qsizetype selected = SelectionLength(*target);
    Cut1->setEnabled(selected > 0);
    Copy1->setEnabled(Cut1->isEnabled());
    Delete1->setEnabled(Copy1->isEnabled());
    SelectAll1->setEnabled(selected < target->document()->characterCount() - 1);
}

void TForm1::Undo1Click() {
    if (QPlainTextEdit* pane = FocusedPane())
        pane->undo();
}

void TForm1::Cut1Click() {
    if (QPlainTextEdit* pane = FocusedPane())
        pane->cut();
}

void TForm1::Copy1Click() {
    if (QPlainTextEdit* pane = FocusedPane())
        pane->copy();
}

void TForm1::Paste1Click() {
    if (QPlainTextEdit* pane = FocusedPane())
        pane->paste();
}

void TForm1::Delete1Click() {
    if (QPlainTextEdit* pane = FocusedPane()) {
        QTextCursor cursor = pane->textCursor();
        cursor.removeSelectedText();
        pane->setTextCursor(cursor);
    }
}

void TForm1::SelectAll1Click() {
    if (QPlainTextEdit* pane = FocusedPane())
        pane->selectAll();
}

void TForm1::Clear1Click() {
    {
        QuietChanges quiet(quietChanges_);
        Memo1->clear();
        Memo2->clear();
    }
    UpdateCommandStates();
    // The counts follow the emptied panes rather than show what they held before.
    SetPaneHint(*Memo1, kMemo1HintPrefix);
    SetPaneHint(*Memo2, kMemo2HintPrefix);
}

void TForm1::Clipboard1Click() {
    const int start = Memo2->textCursor().selectionStart();
    QTextCursor all(Memo2->document());
    all.select(QTextCursor::Document);
    Memo2->setTextCursor(all);
    Memo2->copy();
    QTextCursor caret(Memo2->document());
    caret.setPosition(start);
    Memo2->setTextCursor(caret);
    Memo2->ensureCursorVisible();
}

void TForm1::WordWrap1Click() {
    // The menu item has already turned its check mark over.
    SetWordWrap(WordWrap1->isChecked());
}

void TForm1::RecodeRools1Click() {
    if (!OptionsForm)
        OptionsForm = new TOptionsForm(this);
    OptionsForm->exec();
}

void TForm1::Font1Click() {
    PaneFontChoice current = fontDialogFont_;
    current.font.setPointSize(PointsFromPixelHeight(-current.font.pixelSize(), ScreenDpi()));
    std::optional<PaneFontChoice> chosen = dialogs_.chooseFont(this, current);
    if (!chosen)
        return;
    const int points = chosen->font.pointSize() > 0
                           ? chosen->font.pointSize()
                           : PointsFromPixelHeight(-chosen->font.pixelSize(), ScreenDpi());
    chosen->font.setPixelSize(std::max(1, -PixelHeightFromPoints(points, ScreenDpi())));
    fontDialogFont_ = *chosen;
    SetPaneFont(*Memo1, *chosen);
    SetPaneFont(*Memo2, *chosen);
}

void TForm1::StatusBarView1Click() {
    // The used item has already turned its check mark over; all three switches follow.
    ToolBar1->setVisible(ToolBarView1->isChecked());
    SetShowHint(HintsView1->isChecked());
    StatusBar1->setVisible(StatusBarView1->isChecked());
}

void TForm1::HelpTopics1Click() {}

void TForm1::About1Click() {
    ShowAboutBox();
}

} // namespace miravesk
