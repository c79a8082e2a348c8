#include "LongLineLayout.h"

#include "LargeBlockReuse.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QObject>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <optional>

namespace miravesk {
namespace {

void SetLayoutKept(const QTextBlock& block, bool kept) {
    if (block.isValid() && block.layout() != nullptr)
        block.layout()->setCacheEnabled(kept);
}

bool IsLong(const QTextBlock& block) {
    return block.length() > kLongLineCharacters;
}

// The first very long line that [from, from + length) touches, or an invalid block.
QTextBlock LongLineIn(const QTextDocument& document, int from, int length) {
    for (QTextBlock block = document.findBlock(from);
         block.isValid() && block.position() <= from + length; block = block.next()) {
        if (IsLong(block))
            return block;
    }
    return {};
}

class LongLineGuard : public QObject {
public:
    explicit LongLineGuard(QPlainTextEdit& pane) : QObject(&pane), pane_(pane) {
        pane.installEventFilter(this);
        connect(&pane, &QPlainTextEdit::cursorPositionChanged, this, &LongLineGuard::Follow);
        connect(&pane, &QPlainTextEdit::textChanged, this, &LongLineGuard::Follow);
        // Comes before the pane lays the changed text out, so a very long line that arrives is
        // laid out once, the light way.
        connect(pane.document(), &QTextDocument::contentsChange, this,
                [this](int from, int, int added) {
                    if (added <= kLongLineCharacters)
                        return;
                    const QTextBlock longLine = LongLineIn(*pane_.document(), from, added);
                    if (longLine.isValid()) {
                        longLine_ = QTextCursor(longLine);
                        SetLightLayout(true);
                    }
                });
        // The pane's parts go before this guard when the pane is destroyed.
        connect(pane.document(), &QObject::destroyed, this, [this] { paneGone_ = true; });
    }

    ~LongLineGuard() override { SetBlinking(true); }
    LongLineGuard(const LongLineGuard&) = delete;
    LongLineGuard& operator=(const LongLineGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            Follow();
        else if (event->type() == QEvent::FocusOut)
            SetBlinking(true);
        else if (event->type() == QEvent::FontChange && IsLight())
            // The pane hands its new font to the text after this filter has run.
            QTimer::singleShot(0, this, [this] { ApplyDocumentFont(); });
        return QObject::eventFilter(watched, event);
    }

private:
    void Follow() {
        if (paneGone_)
            return;
        const QTextBlock caretBlock = pane_.textCursor().block();
        if (kept_.block() != caretBlock)
            SetLayoutKept(kept_.block(), false);
        kept_ = pane_.textCursor();
        const bool longLine = IsLong(caretBlock);
        SetLayoutKept(caretBlock, longLine);
        SetBlinking(!(longLine && pane_.hasFocus()));
        if (longLine)
            longLine_ = kept_;
        SetLightLayout(longLine || (IsLight() && StillHasLongLine()));
    }

    // Looks first at the very long line last seen, so that typing elsewhere in a text of many
    // lines does not walk all of them at each key.
    bool StillHasLongLine() {
        if (IsLong(longLine_.block())) // an empty cursor's block is invalid and not long
            return true;
        const QTextDocument& document = *pane_.document();
        const QTextBlock longLine = LongLineIn(document, 0, document.characterCount());
        longLine_ = longLine.isValid() ? QTextCursor(longLine) : QTextCursor();
        return longLine.isValid();
    }

    // While the pane holds a very long line, its letters are placed without the font's shaping
    // rules (kerning, ligatures; scripts that cannot do without them keep them), which takes a
    // fraction of the time, and the layout's working memory is kept for the next edit.
    void SetLightLayout(bool light) {
        if (light == IsLight())
            return;
        if (light)
            reuse_.emplace();
        else
            reuse_.reset();
        ApplyDocumentFont();
    }

    // The pane's layout is light exactly while it holds on to the layout's working memory.
    bool IsLight() const { return reuse_.has_value(); }

    void ApplyDocumentFont() {
        if (paneGone_)
            return;
        QFont font = pane_.font();
        if (IsLight())
            font.setStyleStrategy(
                QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
        if (pane_.document()->defaultFont() != font)
            pane_.document()->setDefaultFont(font);
    }

    // The blink rate is the application's; only the pane with the focus shows a caret, so only
    // it decides while it has the focus, and it gives the rate back when it loses it.
    void SetBlinking(bool blinking) {
        QStyleHints* hints = QGuiApplication::styleHints();
        if (!blinking && savedFlashTime_ < 0) {
            savedFlashTime_ = hints->cursorFlashTime();
            hints->setCursorFlashTime(0);
        } else if (blinking && savedFlashTime_ >= 0) {
            hints->setCursorFlashTime(savedFlashTime_);
            savedFlashTime_ = -1;
        }
    }

    QPlainTextEdit& pane_;
    // A cursor, unlike a stored block, follows the edits and never names a block that is gone:
    // asking a removed block for its layout makes one that nothing ever frees.
    QTextCursor kept_;
    QTextCursor longLine_;
    int savedFlashTime_ = -1;
    bool paneGone_ = false;
    std::optional<LargeBlockReuse> reuse_;
};

} // namespace

void KeepLongLinesResponsive(QPlainTextEdit& pane) {
    new LongLineGuard(pane);
}

} // namespace miravesk
