#include "options.h"

namespace miravesk {

TOptionsForm* OptionsForm = nullptr;

TOptionsForm::TOptionsForm(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Правила перекодировки"));
}

} // namespace miravesk
