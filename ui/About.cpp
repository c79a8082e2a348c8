#include "About.h"

namespace miravesk {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("О программе..."));
}

void ShowAboutBox() {
    TAboutBox box;
    box.exec();
}

} // namespace miravesk
