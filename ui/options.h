#pragma once

#include <QDialog>

namespace miravesk {

// The recoding rules dialog: one instance, owned by the main window, reused at every showing.
class TOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TOptionsForm(QWidget* owner);
};

extern TOptionsForm* OptionsForm;

} // namespace miravesk
