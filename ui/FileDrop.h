#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QMimeData;
class QWidget;

namespace miravesk {

// Takes drops of files anywhere on a window: on the window itself and on its text panes, which
// otherwise would insert the files' names. Drops of text stay with the panes.
class FileDrop : public QObject {
public:
    FileDrop(QWidget& window, std::initializer_list<QWidget*> panes,
             std::function<void(const QStringList& paths)> dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QStringList&)> dropped_;
};

// The local files a drop carries, in the order given; empty when it carries none.
QStringList DroppedFiles(const QMimeData* data);

} // namespace miravesk
