#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QMenuBar;
class QStyle;
class QWidget;

namespace miravesk {

// A hint has a short part (pop-ups) and a long part (status bar) separated by its first "|".
QString ShortHintPart(const QString& hint);
QString LongHintPart(const QString& hint);

// Gives a widget its hint: the short part as its pop-up, the long part for the status bar.
void SetWidgetHint(QWidget& widget, const QString& hint);

// Keeps the application's current hint: the long hint of the control under the mouse pointer
// (or of its nearest ancestor that has one), or of the highlighted menu item. Every change goes
// to the `show` callback. Also holds the application-wide switch for pop-up hints.
class HintMirror : public QObject {
    Q_OBJECT

public:
    HintMirror(QWidget& window, std::function<void(const QString&)> show);
    ~HintMirror() override;

    void WatchMenuBar(QMenuBar& menuBar);
    // Also lets the menu highlight its disabled items, whose hints then show as well.
    void WatchMenu(QMenu& menu);

    bool PopupHints() const { return popupHints_; }
    void SetPopupHints(bool on) { popupHints_ = on; }

    // Reads the hint of the control under the pointer again, after a control's hint changed.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowPointer(QWidget& receiver, QPoint position);
    void SetCurrent(const QString& hint);

    QWidget& window_;
    std::function<void(const QString&)> show_;
    std::unique_ptr<QStyle> menuStyle_;
    QPointer<QWidget> underPointer_;
    QString current_;
    bool popupHints_ = true;
};

} // namespace miravesk
