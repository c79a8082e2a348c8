#include "WindowCommandLine.h"

#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>

namespace miravesk {
namespace {

[[noreturn]] void PrintAndExit(FILE* stream, const QString& text, int status) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::exit(status);
}

[[noreturn]] void ExitWithUsageError(const QString& reason) {
    PrintAndExit(
        stderr,
        QStringLiteral("miravesk: %1\nTry 'miravesk --help' for more information.\n").arg(reason),
        2);
}

struct WindowOptions {
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;

    WindowOptions() : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        parser.setApplicationDescription(
            QStringLiteral("Transliterates Russian text into Latin letters."));
        parser.addPositionalArgument(QStringLiteral("FILE"),
                                     QStringLiteral("A text file to load into the upper pane."),
                                     QStringLiteral("[FILE]"));
    }
};

} // namespace

void HandleHelpAndVersion(int argc, char** argv) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    WindowOptions options;
    // Anything else, Qt's own options included, waits for the application.
    if (!options.parser.parse(arguments))
        return;
    if (options.parser.isSet(options.help)) {
        // Without an application object the parser cannot know the program's name.
        PrintAndExit(stdout,
                     options.parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                       QStringLiteral("miravesk")),
                     0);
    }
    if (options.parser.isSet(options.version))
        PrintAndExit(stdout, QStringLiteral("miravesk " MIRAVESK_VERSION "\n"), 0);
}

std::optional<QString> FileToOpenAtStart(const QStringList& arguments) {
    WindowOptions options;
    if (!options.parser.parse(arguments))
        ExitWithUsageError(options.parser.errorText());
    const QStringList files = options.parser.positionalArguments();
    if (files.size() > 1)
        ExitWithUsageError(QStringLiteral("only one FILE may be given"));
    if (files.isEmpty())
        return std::nullopt;
    return files.constFirst();
}

} // namespace miravesk
