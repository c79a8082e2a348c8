#include "ApplicationSetup.h"
#include "SystemDialogs.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    miravesk::SetUpApplication(app);
    QApplication::setApplicationName(miravesk::ApplicationTitle());
    miravesk::TForm1 form;
    form.show();
    return QApplication::exec();
}
