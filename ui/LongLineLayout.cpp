#include "LongLineLayout.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace miravesk {
namespace {

void SetLayoutKept(const QTextBlock& block, bool kept) {
    if (block.isValid() && block.layout() != nullptr)
        block.layout()->setCacheEnabled(kept);
}

class LongLineGuard : public QObject {
public:
    explicit LongLineGuard(QPlainTextEdit& pane) : QObject(&pane), pane_(pane) {
        pane.installEventFilter(this);
        connect(&pane, &QPlainTextEdit::cursorPositionChanged, this, &LongLineGuard::Follow);
        connect(&pane, &QPlainTextEdit::textChanged, this, &LongLineGuard::Follow);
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
        const bool longLine = caretBlock.length() > kLongLineCharacters;
        SetLayoutKept(caretBlock, longLine);
        SetBlinking(!(longLine && pane_.hasFocus()));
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
    int savedFlashTime_ = -1;
    bool paneGone_ = false;
};

} // namespace

void KeepLongLinesResponsive(QPlainTextEdit& pane) {
    new LongLineGuard(pane);
}

} // namespace miravesk
