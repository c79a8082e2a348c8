#include "Clipboard.h"

#include "CommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <cstdio>

namespace miravesk::batch {
namespace {

using ClipboardFunction = int (*)(int*, char**, const RuleTable*);

// Beside the program in the build folder; in the library folder once installed.
QStringList ModuleCandidates(int& argc, char** argv) {
    QString programFolder;
    {
        const QCoreApplication app(argc, argv);
        programFolder = QCoreApplication::applicationDirPath();
    }
    const QString file = QStringLiteral(MIRAVESK_CLIPBOARD_MODULE);
    return {programFolder + u'/' + file,
            programFolder + QStringLiteral("/" MIRAVESK_CLIPBOARD_MODULE_DIR "/") + file};
}

} // namespace

int RecodeClipboard(int& argc, char** argv, const RuleTable& rules) {
    for (const QString& candidate : ModuleCandidates(argc, argv)) {
        if (!QFileInfo::exists(candidate))
            continue;
        QLibrary module(candidate);
        const auto function =
            reinterpret_cast<ClipboardFunction>(module.resolve("MiraveskRecodeClipboard"));
        if (!function) {
            std::fprintf(stderr, "miravesk-recode: %s\n", qPrintable(module.errorString()));
            return kExitFailure;
        }
        return function(&argc, argv, &rules);
    }
    std::fputs("miravesk-recode: clipboard: the clipboard module is not installed\n", stderr);
    return kExitFailure;
}

} // namespace miravesk::batch
