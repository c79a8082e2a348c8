#include "MenuShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace miravesk {

MenuShortcuts::MenuShortcuts(QWidget& window) : window_(window) {
    qApp->installEventFilter(this);
}

MenuShortcuts::~MenuShortcuts() {
    qApp->removeEventFilter(this);
}

void MenuShortcuts::Add(QAction& action, std::function<void()> before) {
    entries_.push_back({&action, std::move(before)});
}

const MenuShortcuts::Entry* MenuShortcuts::Find(const QObject& watched, const QEvent& event) const {
    if (!watched.isWidgetType())
        return nullptr;
    const auto& widget = static_cast<const QWidget&>(watched);
    if (widget.window() != &window_ || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget()) {
        return nullptr;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    const QKeySequence pressed(
        QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (const Entry& entry : entries_) {
        if (entry.action->shortcuts().contains(pressed))
            return &entry;
    }
    return nullptr;
}

bool MenuShortcuts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const Entry* entry = Find(*watched, *event);
    if (!entry)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the key so that it arrives as a key press, which is handled below.
        event->accept();
        return true;
    }
    if (entry->before)
        entry->before();
    if (entry->action->isEnabled())
        entry->action->trigger();
    return true;
}

} // namespace miravesk
