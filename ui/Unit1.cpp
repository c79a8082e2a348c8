#include "Unit1.h"

#include "About.h"
#include "FileDrop.h"
#include "FontUnits.h"
#include "HintMirror.h"
#include "Icons.h"
#include "LargeBlockReuse.h"
#include "LatinReading.h"
#include "Leftovers.h"
#include "LiveRecoding.h"
#include "LongWork.h"
#include "MenuShortcuts.h"
#include "PaneLayout.h"
#include "PaneText.h"
#include "PaneWork.h"
#include "Unit1Layout.h"
#include "miravesk/Recoder.h"
#include "miravesk/TextFiles.h"
#include "options.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <utility>

namespace miravesk {

using namespace form1;

RuleTable DefaultRules;
RuleTable ActiveRules;
RuleChoices ActiveChoices;

Recoder ActiveRecoder() {
    return Recoder(ActiveRules, ActiveChoices.context,
                   RecodeOptions{.capitalWords = ActiveChoices.capitalWords});
}

namespace {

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

// Ctrl+Tab and F6 go forward, Ctrl+Shift+Tab and Shift+F6 back; with two panes, either way
// leads to the other one.
bool IsOtherPaneKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_F6)
        return modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
        return modifiers == Qt::ControlModifier ||
               modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    return false;
}

// How long the status bar shows a note over the hints.
constexpr int NoteMilliseconds = 5000;
constexpr int WarningMilliseconds = 15000;

qsizetype SelectionLength(const QPlainTextEdit& pane) {
    const QTextCursor cursor = pane.textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void DeleteSelection(QPlainTextEdit& pane) {
    QTextCursor cursor = pane.textCursor();
    cursor.removeSelectedText();
    pane.setTextCursor(cursor);
}

// The edit commands act on the pane that has the focus, and on nothing when neither has it.
template <typename Command> void RunOnPane(QPlainTextEdit* pane, Command command) {
    if (pane)
        std::invoke(command, *pane);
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

    MapLargeBlocksAlone();
    BuildPanes();
    live_ = new LiveRecoding(*Memo1, *Memo2, ActiveRecoder, [this] { ResultFollowed(); });
    known1_ = new KnownPaneText(*Memo1);
    known2_ = new KnownPaneText(*Memo2);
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
    delete drop_;
    delete live_;
    delete leftovers_;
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

void TForm1::FormCreate() {
    hints_ =
        std::make_unique<HintMirror>(*this, [this](const QString& hint) { ShowAppHint(hint); });
    hints_->WatchMenuBar(*menuBar());
    for (QMenu* menu : {File1, Edit1, View1, Help1})
        hints_->WatchMenu(*menu);
    FillDefaultRules(DefaultRules);
    RemoveSettingsLeftovers(settingsPath_);
    LoadSettings(*this, ActiveRules, DefaultRules, ActiveChoices, settingsPath_);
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
        // Tab types a tab in a pane; these keys reach the other pane.
        if (IsOtherPaneKey(*key)) {
            (watched == Memo1 ? Memo2 : Memo1)->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    if (placed_)
        return;
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (LongWork::Running()) {
        event->ignore(); // the command's own dialog offers the way out
        return;
    }
    SaveSettings(*this, ActiveRules, ActiveChoices, settingsPath_);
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
    const bool changed = Memo1->lineWrapMode() != mode;
    Memo1->setLineWrapMode(mode);
    Memo2->setLineWrapMode(Memo1->lineWrapMode());
    WordWrap1->setChecked(WordWrap());
    if (changed)
        live_->RecodeAllSoon(); // rows become lines or lines rows
}

void TForm1::SetSaveFormatNumber(std::int32_t number) {
    if (const std::optional<SaveFormat> format = SaveFormatFromNumber(number))
        saveFormat_ = *format;
}

bool TForm1::LiveRecode() const {
    return LiveRecode1->isChecked();
}

void TForm1::SetLiveRecode(bool on) {
    LiveRecode1->setChecked(on);
    live_->SetEnabled(on);
}

std::optional<WindowPlacement> TForm1::Placement() const {
    if (!shown_)
        return std::nullopt;
    const QRect normal = normalGeometry();
    return WindowPlacement{.left = normal.x(),
                           .top = normal.y(),
                           .width = normal.width(),
                           .height = normal.height(),
                           .maximized = isMaximized()};
}

void TForm1::SetPlacement(const WindowPlacement& placement) {
    const QRect normal(placement.left, placement.top, placement.width, placement.height);
    // A place on a screen that is gone, or a size the screens have no room for now, is not
    // restored: the window opens at its designed size, centred.
    const QList<QScreen*> screens = QGuiApplication::screens();
    placed_ = normal.isValid() && std::any_of(screens.begin(), screens.end(), [&](QScreen* screen) {
                  return screen->availableGeometry().contains(normal);
              });
    if (placed_)
        setGeometry(normal);
    if (placement.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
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
    FromLatin1->setEnabled(Recode2->isEnabled());
    Clear2->setEnabled(Recode2->isEnabled() || PaneTextLength(*Memo2) > 0);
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

// Live recoding has changed the result pane, maybe while the source pane's change was quiet.
void TForm1::ResultFollowed() {
    UpdateCommandStates();
    SetPaneHint(*Memo2, kMemo2HintPrefix);
}

// --- Commands ---

void TForm1::OpenFile1Click() {
    if (LongWork::Running())
        return;
    const std::optional<OpenChoice> choice = dialogs_.openFile(this, openFileName_);
    if (!choice)
        return;
    LoadIntoSource(choice->path, choice->encoding);
}

void TForm1::OpenFile(const QString& name) {
    LoadIntoSource(name, std::nullopt);
}

void TForm1::FilesDropped(const QStringList& paths) {
    if (paths.isEmpty() || LongWork::Running())
        return;
    QString note;
    if (paths.size() > 1)
        note = QStringLiteral("Перетащено файлов: %1, загружен первый: %2")
                   .arg(paths.size())
                   .arg(QFileInfo(paths.constFirst()).fileName());
    LoadIntoSource(paths.constFirst(), std::nullopt, note);
}

void TForm1::LoadIntoSource(const QString& path, std::optional<Encoding> encoding,
                            const QString& note) {
    if (LongWork::Running())
        return;
    std::optional<LongWork> work(std::in_place, *this, QStringLiteral("Открытие файла…"));
    const std::optional<LoadedFile> read =
        LoadTextFileUnder(*work, path, encoding, *Memo1, *known1_, 50);
    if (!read)
        return;
    const LoadedText& loaded = read->loaded;
    if (!loaded.ok()) {
        openFileName_ = path;
        work.reset();
        ShowErrorBox(this, loaded.error);
        return;
    }
    QString message = QStringLiteral("Прочитано как %1").arg(EncodingName(loaded.encoding));
    if (!loaded.plausible)
        message += QStringLiteral(", но текст не похож на русский: проверьте кодировку файла");
    if (loaded.replacedBytes > 0)
        message += QStringLiteral("; заменено недопустимых байтов: %1").arg(loaded.replacedBytes);
    if (!note.isEmpty())
        message += QStringLiteral(". ") + note;
    const bool plain = loaded.plausible && loaded.replacedBytes == 0 && note.isEmpty();
    if (!read->unchanged) {
        // One edit step, so that the user can take a load back with Undo.
        QuietChanges quiet(quietChanges_);
        LiveRecoding::Held held(*live_);
        if (!ReplacePaneTextUnder(*work, *Memo1, loaded.text, 50, 100)) {
            held.Cancelled();
            return;
        }
        known1_->Remember(loaded.text, read->holdsItsLineBreaks);
    }
    openFileName_ = path;
    StatusBar1->showMessage(message, plain ? NoteMilliseconds : WarningMilliseconds);
    if (!read->unchanged)
        Memo1Change();
}

void TForm1::Save1Click() {
    if (LongWork::Running())
        return;
    const std::optional<SaveChoice> choice = dialogs_.saveFile(this, saveFileName_, saveFormat_);
    if (!choice)
        return;
    saveFileName_ = choice->path;
    saveFormat_ = choice->format;
    SaveOutcome outcome{.cancelled = true, .error = std::nullopt};
    {
        LongWork work(*this, QStringLiteral("Сохранение результата…"));
        constexpr int kCopiedPercent = 10;
        if (const std::optional<QString> text =
                PaneTextUnder(work, *Memo2, *known2_, 0, kCopiedPercent))
            outcome = SaveTextFileUnder(work, choice->path, *text, choice->format,
                                        known2_->Text() ? 0 : kCopiedPercent);
    }
    if (!outcome.cancelled && outcome.error)
        ShowErrorBox(this, *outcome.error);
}

void TForm1::Recode1Click() {
    try {
        RecodeText();
    } catch (const std::bad_alloc&) {
        ShowErrorBox(this, QStringLiteral("Out of memory"));
    }
}

void TForm1::RecodeText() {
    if (LongWork::Running())
        return;
    LongWork work(*this, QStringLiteral("Перекодировка…"));
    // The whole result is built first and then goes into the result pane, in slices but as one
    // change: the change handler runs once, on the final text.
    constexpr int kRecodedPercent = 70;
    const std::optional<RecodedPane> recoded =
        RecodePaneTextUnder(work, *Memo1, *known1_, ActiveRecoder(), kRecodedPercent);
    if (!recoded)
        return;
    work.Finish();
    ShowResult(work, recoded->text, kRecodedPercent);
    known2_->Remember(recoded->text, recoded->holdsItsLineBreaks);
    live_->ResultReplaced();
    Memo2Change();
    if (const qsizetype leftovers = recoded->leftovers; leftovers > 0)
        StatusBar1->showMessage(QStringLiteral("Не перекодировано символов: %1").arg(leftovers),
                                WarningMilliseconds);
    else
        StatusBar1->clearMessage();
}

void TForm1::FromLatin1Click() {
    try {
        ReverseText();
    } catch (const std::bad_alloc&) {
        ShowErrorBox(this, QStringLiteral("Out of memory"));
    }
}

void TForm1::ReverseText() {
    if (LongWork::Running())
        return;
    LongWork work(*this, QStringLiteral("Чтение из латиницы…"));
    if (!latinReading_)
        latinReading_ = std::make_unique<LatinReading>();
    // Reading back takes most of the time; the result then goes into the pane as Recode's does.
    constexpr int kReadPercent = 85;
    const std::optional<LatinReading::Result> result = latinReading_->ReadUnder(
        work, *Memo1, *known1_, RecodingRules{ActiveRules, ActiveChoices.context}, kReadPercent);
    if (!result)
        return;
    work.Finish();
    ShowResult(work, result->text, kReadPercent);
    known2_->Remember(result->text, result->holdsItsLineBreaks);
    leftovers_->MarkWords(result->guesses);
    // Live recoding, if on, recodes the whole text again at the next change of the source pane.
    Memo2Change();
    if (result->withoutDictionary)
        StatusBar1->showMessage(
            QStringLiteral("Нет русского словаря (hunspell-ru): слова прочитаны без него"),
            WarningMilliseconds);
    else if (!result->guesses.empty())
        StatusBar1->showMessage(QStringLiteral("Угадано слов: %1").arg(result->guesses.size()),
                                WarningMilliseconds);
    else
        StatusBar1->clearMessage();
}

void TForm1::ShowResult(LongWork& work, const QString& result, int fromPercent) {
    {
        QuietChanges quiet(quietChanges_);
        const LiveRecoding::Held held(*live_);
        SetPaneTextUnder(work, *Memo2, result, fromPercent); // leaves nothing to undo
        Memo2->moveCursor(QTextCursor::End);
    }
    Memo2->ensureCursorVisible();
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
    RunOnPane(FocusedPane(), &QPlainTextEdit::undo);
}

void TForm1::Cut1Click() {
    RunOnPane(FocusedPane(), &QPlainTextEdit::cut);
}

void TForm1::Copy1Click() {
    RunOnPane(FocusedPane(), &QPlainTextEdit::copy);
}

void TForm1::Paste1Click() {
    RunOnPane(FocusedPane(), &QPlainTextEdit::paste);
}

void TForm1::Delete1Click() {
    RunOnPane(FocusedPane(), DeleteSelection);
}

void TForm1::SelectAll1Click() {
    RunOnPane(FocusedPane(), &QPlainTextEdit::selectAll);
}

void TForm1::Clear1Click() {
    if (LongWork::Running())
        return;
    live_->ClearBoth([this] {
        // An edit step in each pane, so that Undo there brings back what Clear took.
        QuietChanges quiet(quietChanges_);
        ReplacePaneText(*Memo1, {});
        ReplacePaneText(*Memo2, {});
    });
    UpdateCommandStates();
    // The counts follow the emptied panes rather than show what they held before.
    SetPaneHint(*Memo1, kMemo1HintPrefix);
    SetPaneHint(*Memo2, kMemo2HintPrefix);
}

void TForm1::Clipboard1Click() {
    if (LongWork::Running())
        return;
    LongWork work(*this, QStringLiteral("Копирование результата…"));
    std::optional<QString> text = PaneTextUnder(work, *Memo2, *known2_, 0, 50);
    if (!text ||
        !work.RunInWorker([&](WorkProgress&) { text = ClipboardText(std::move(*text)); }, 50, 100))
        return;
    work.Finish();
    const int start = Memo2->textCursor().selectionStart();
    QTextCursor all(Memo2->document());
    all.select(QTextCursor::Document);
    Memo2->setTextCursor(all);
    // The text goes to the clipboard as plain text, as the pane's copy gives it.
    QGuiApplication::clipboard()->setText(*text);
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
    live_->RecodeAllSoon();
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
    live_->RecodeAllSoon(); // other rows with word wrap on
}

void TForm1::StatusBarView1Click() {
    // The used item has already turned its check mark over; all three switches follow.
    ToolBar1->setVisible(ToolBarView1->isChecked());
    SetShowHint(HintsView1->isChecked());
    StatusBar1->setVisible(StatusBarView1->isChecked());
}

// The program has no help to show; F1 and the Help button are there and do nothing.
void TForm1::HelpTopics1Click() {}

void TForm1::About1Click() {
    ShowAboutBox();
}

void TForm1::LiveRecode1Click() {
    // The menu item has already turned its check mark over.
    live_->SetEnabled(LiveRecode1->isChecked());
}

} // namespace miravesk
