// Saves a picture of the main window with a recoded text, for the README:
//   xvfb-run -a ./mainwindow_screenshot docs/screenshots/main.png
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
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
    // The pointer resting on the result pane puts its hint with the count in the status bar.
    QWidget* resultView = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"))->viewport();
    const QPointF inside(40, 20);
    QMouseEvent move(QEvent::MouseMove, inside, resultView->mapToGlobal(inside), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(resultView, &move);
    int status = 1;
    QTimer::singleShot(500, [&] {
        status = form.grab().save(output) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
