// miravesk-recode: the window's recoding for scripts and whole folders of files.
#include "Clipboard.h"
#include "CommandLine.h"
#include "Output.h"
#include "Rules.h"
#include "StreamRecode.h"

#include "miravesk/Recoder.h"

#include <QFile>
#include <QStringList>

#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace miravesk::batch {
namespace {

void Print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

void ReportError(const QString& subject, const QString& reason) {
    Print(stderr, QStringLiteral("miravesk-recode: %1: %2\n").arg(subject, reason));
}

void ReportWarning(const QString& subject, const QString& warning) {
    Print(stderr, QStringLiteral("miravesk-recode: %1: warning: %2\n").arg(subject, warning));
}

int ReportUsageError(const QString& reason) {
    Print(stderr, QStringLiteral("miravesk-recode: %1\nTry 'miravesk-recode --help' for more "
                                 "information.\n")
                      .arg(reason));
    return kExitUsage;
}

// Opens an input for reading; "-" is standard input.
std::unique_ptr<QFile> OpenInput(const QString& name, QString& error) {
    auto file = std::make_unique<QFile>();
    const bool opened =
        name == QLatin1StringView("-")
            ? file->open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered,
                         QFileDevice::DontCloseHandle)
            : (file->setFileName(name), file->open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    if (!opened) {
        error = file->errorString();
        return nullptr;
    }
    return file;
}

int ListSchemes() {
    qsizetype width = 0;
    const std::vector<SchemeName> schemes = SchemeNames();
    for (const SchemeName& scheme : schemes)
        width = std::max(width, scheme.shortName.size());
    for (const SchemeName& scheme : schemes)
        Print(
            stdout,
            QStringLiteral("%1  %2\n").arg(scheme.shortName, -int(width)).arg(scheme.displayName));
    return kExitOk;
}

int Detect(const QStringList& inputs) {
    int status = kExitOk;
    for (const QString& name : inputs) {
        QString error;
        const std::unique_ptr<QFile> input = OpenInput(name, error);
        const Detection detection = input ? DetectStreamEncoding(*input) : Detection{{}, error};
        if (!detection.detected) {
            ReportError(name, detection.reason);
            status = kExitFailure;
            continue;
        }
        Print(stdout,
              QStringLiteral("%1: %2\n").arg(name, EncodingName(detection.detected->encoding)));
    }
    std::fflush(stdout);
    return status;
}

// The rules the command line names, else the user's saved ones.
std::optional<RuleTable> ChooseRules(const Request& request, int& status) {
    if (!request.scheme.isEmpty()) {
        std::optional<RuleTable> rules = SchemeRules(request.scheme);
        if (!rules)
            status = ReportUsageError(
                QStringLiteral("unknown scheme '%1' (see --list-schemes)").arg(request.scheme));
        return rules;
    }
    if (!request.rulesFile.isEmpty()) {
        QString error;
        std::optional<RuleTable> rules = ReadRulesFile(request.rulesFile, error);
        if (!rules) {
            ReportError(request.rulesFile, error);
            status = kExitFailure;
        }
        return rules;
    }
    return SavedRules();
}

int RecodeFiles(const Request& request, const Recoder& recoder) {
    std::unique_ptr<Output> output;
    if (request.output.isEmpty()) {
        output = Output::StandardOutput();
    } else {
        QString error;
        output = Output::File(request.output, error);
        if (!output) {
            ReportError(request.output, error);
            return kExitFailure;
        }
    }
    const ByteSink sink = [&output](const char* data, qsizetype size) {
        return output->Write(data, size);
    };
    const StreamSettings settings{request.fromEncoding, request.toEncoding};
    bool inputFailed = false;
    for (const QString& name : request.inputs) {
        QString error;
        const std::unique_ptr<QFile> input = OpenInput(name, error);
        if (!input) {
            ReportError(name, error);
            inputFailed = true;
            continue;
        }
        const StreamOutcome outcome = RecodeStream(*input, recoder, settings, sink);
        if (!outcome.warning.isEmpty())
            ReportWarning(name, outcome.warning);
        if (outcome.status == StreamOutcome::Status::OutputFailed) {
            ReportError(output->Name(), outcome.reason);
            output->Discard();
            return kExitFailure;
        }
        if (outcome.status == StreamOutcome::Status::InputFailed) {
            ReportError(name, outcome.reason);
            inputFailed = true;
        }
    }
    // A file named by -o keeps its old text unless every input went into the new one; this is
    // what makes recoding a file onto itself safe.
    if (inputFailed && !request.output.isEmpty()) {
        output->Discard();
        ReportError(request.output, QStringLiteral("left as it was, as an input failed"));
        return kExitFailure;
    }
    if (const std::optional<QString> failure = output->Commit()) {
        ReportError(output->Name(), *failure);
        return kExitFailure;
    }
    return inputFailed ? kExitFailure : kExitOk;
}

int Run(int& argc, char** argv) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    QString error;
    const std::optional<Request> request = ParseCommandLine(arguments, error);
    if (!request)
        return ReportUsageError(error);

    switch (request->action) {
    case Request::Action::Help:
        Print(stdout, request->helpText);
        return kExitOk;
    case Request::Action::Version:
        Print(stdout, QStringLiteral("miravesk-recode " MIRAVESK_VERSION "\n"));
        return kExitOk;
    case Request::Action::ListSchemes:
        return ListSchemes();
    case Request::Action::Detect:
        return Detect(request->inputs);
    case Request::Action::Recode:
    case Request::Action::Clipboard:
        break;
    }
    int status = kExitOk;
    const std::optional<RuleTable> rules = ChooseRules(*request, status);
    if (!rules)
        return status;
    if (request->action == Request::Action::Clipboard)
        return RecodeClipboard(argc, argv, *rules);
    return RecodeFiles(*request, Recoder(*rules));
}

} // namespace
} // namespace miravesk::batch

int main(int argc, char* argv[]) {
#ifdef Q_OS_WIN
    // Text passes byte for byte: no CR LF translation on the standard streams.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    return miravesk::batch::Run(argc, argv);
}
