#pragma once

#include <QDialog>

namespace miravesk {

// The About dialog: a new one for every showing, destroyed when it closes.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

void ShowAboutBox();

} // namespace miravesk
