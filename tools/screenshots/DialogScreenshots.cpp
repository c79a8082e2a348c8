// Saves pictures of the recoding rules dialog and the About dialog for the README:
//   xvfb-run -a dialog_screenshots docs/screenshots
#include "About.h"
#include "Unit1.h"
#include "options.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

namespace {

bool SaveShot(QWidget& dialog, const QDir& folder, const QString& name) {
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) {
        return false;
    }
    QTest::qWait(200);
    return dialog.grab().save(folder.filePath(name), "PNG");
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    miravesk::FillDefaultRules(miravesk::DefaultRules);
    miravesk::ActiveRules = miravesk::DefaultRules;

    miravesk::TOptionsForm options(nullptr);
    miravesk::TAboutBox about;
    if (!SaveShot(options, folder, QStringLiteral("options.png")) ||
        !SaveShot(about, folder, QStringLiteral("about.png"))) {
        std::fprintf(stderr, "could not save the screenshots\n");
        return 1;
    }
    return 0;
}
