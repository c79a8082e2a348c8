#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace miravesk {

// Gives the window's menu every key that is a menu item's shortcut, before the focused pane can
// take it as one of its own bindings. The key is used up even when the item is disabled. An
// item may name a step that runs first (the Edit menu's refresh of its items' states); the item
// then runs only if it is enabled after that step.
class MenuShortcuts : public QObject {
    Q_OBJECT

public:
    explicit MenuShortcuts(QWidget& window);
    ~MenuShortcuts() override;

    void Add(QAction& action, std::function<void()> before = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QAction* action;
        std::function<void()> before;
    };
    const Entry* Find(const QObject& watched, const QEvent& event) const;

    QWidget& window_;
    std::vector<Entry> entries_;
};

} // namespace miravesk
