#include "WindowCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace miravesk {

std::optional<QString> FileToOpenAtStart(const QCoreApplication& app) {
    QCoreApplication::setApplicationVersion(QStringLiteral(MIRAVESK_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Transliterates Russian text into Latin letters."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A text file to load into the upper pane."),
                                 QStringLiteral("[FILE]"));
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("miravesk: only one FILE may be given\n", stderr);
        std::exit(2);
    }
    if (files.isEmpty())
        return std::nullopt;
    return files.constFirst();
}

} // namespace miravesk
