// Saves a picture of the main window with a recoded text, for the README:
//   xvfb-run -a ./mainwindow_screenshot docs/screenshots/main.png
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mainwindow_screenshot OUTPUT.png\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir settings; // never the user's own settings
    miravesk::TForm1 form(settings.filePath(QStringLiteral("settings")));
    form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))
        ->setPlainText(QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.\n"
                                      "Щука, ёж и Юля с Яной живут в Жёлтом доме.\n"
                                      "Объявление: «Чай № 5» — 10 рублей.\n"));
    form.show();
    form.findChild<QAction*>(QStringLiteral("Recode2"))->trigger();
    int status = 1;
    QTimer::singleShot(500, [&] {
        status = form.grab().save(output) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
