#include "HintMirror.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QToolButton>

namespace miravesk {

QString ShortHintPart(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString LongHintPart(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void SetWidgetHint(QWidget& widget, const QString& hint) {
    widget.setToolTip(ShortHintPart(hint));
    widget.setStatusTip(LongHintPart(hint));
}

namespace {

// Lets a menu highlight its disabled items too, as desktop menus do, so that pointing at one
// shows its own hint rather than leaving the previous item's.
class DisabledItemsActiveStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // Styles that never expect a disabled item to be highlighted draw it as if it were not;
    // it gets a pale highlight under its grey text, which stays readable.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item || !(item->state & State_Selected) ||
            (item->state & State_Enabled)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QColor highlight = item->palette.color(QPalette::Active, QPalette::Highlight);
        highlight.setAlphaF(0.25f);
        painter->fillRect(item->rect, highlight);
        QStyleOptionMenuItem plain = *item;
        plain.state &= ~State_Selected;
        QProxyStyle::drawControl(element, &plain, painter, widget);
    }
};

// A toolbar button's hint is its action's tool tip; the action's status tip belongs to the menu.
QString LongHintOf(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QToolButton*>(&widget)) {
        if (const QAction* action = button->defaultAction())
            return LongHintPart(action->toolTip());
    }
    return widget.statusTip();
}

} // namespace

HintMirror::HintMirror(QWidget& window, std::function<void(const QString&)> show)
    : window_(window), show_(std::move(show)),
      menuStyle_(new DisabledItemsActiveStyle(QApplication::style()->name())) {
    qApp->installEventFilter(this);
}

HintMirror::~HintMirror() {
    qApp->removeEventFilter(this);
}

void HintMirror::WatchMenuBar(QMenuBar& menuBar) {
    // Top-level items have no hint; the bar also relays the items of its menus, which the menus
    // report themselves.
    connect(&menuBar, &QMenuBar::hovered, this, [this, &menuBar](QAction* action) {
        if (menuBar.actions().contains(action))
            SetCurrent({});
    });
}

void HintMirror::WatchMenu(QMenu& menu) {
    menu.setStyle(menuStyle_.get());
    connect(&menu, &QMenu::hovered, this,
            [this](QAction* action) { SetCurrent(LongHintPart(action->statusTip())); });
    connect(&menu, &QMenu::aboutToHide, this, [this] { SetCurrent({}); });
}

void HintMirror::Refresh() {
    if (QApplication::activePopupWidget())
        return;
    QString hint;
    for (const QWidget* widget = underPointer_; widget; widget = widget->parentWidget()) {
        hint = LongHintOf(*widget);
        if (!hint.isEmpty() || widget->isWindow())
            break;
    }
    SetCurrent(hint);
}

bool HintMirror::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        return !popupHints_;
    case QEvent::MouseMove:
        if (watched->isWidgetType()) {
            FollowPointer(*static_cast<QWidget*>(watched),
                          static_cast<QMouseEvent*>(event)->position().toPoint());
        }
        break;
    case QEvent::Leave:
        if (watched == &window_ && !QApplication::activePopupWidget()) {
            underPointer_ = nullptr;
            SetCurrent({});
        }
        break;
    default:
        break;
    }
    return false;
}

void HintMirror::FollowPointer(QWidget& receiver, QPoint position) {
    // Disabled controls pass their mouse moves to their parents; finding the control from the
    // window's point of view counts them all the same.
    if (receiver.window() != &window_ || QApplication::activePopupWidget())
        return;
    const QPoint inWindow = receiver.mapTo(&window_, position);
    QWidget* target = window_.childAt(inWindow);
    underPointer_ = target ? target : &window_;
    Refresh();
}

void HintMirror::SetCurrent(const QString& hint) {
    if (hint == current_)
        return;
    current_ = hint;
    show_(current_);
}

} // namespace miravesk
