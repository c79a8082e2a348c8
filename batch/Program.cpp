// miravesk-recode's module: the whole program, which the program runs for every command line
// but the common case, and the messages of the common case.
#include "Clipboard.h"
#include "CommandLine.h"
#include "Messages.h"
#include "Output.h"
#include "ProgramModule.h"
#include "Rules.h"
#include "StreamRecode.h"
#include "SystemCalls.h"

#include "miravesk/Recoder.h"
#include "miravesk/ReverseRecoder.h"
#include "miravesk/Schemes.h"
#include "miravesk/SpellingDictionaries.h"
#include "miravesk/Utf8Recoder.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

namespace miravesk::batch {
namespace {

// The first failure to write standard output through Print, as errno told it; 0 while none.
int standardOutputError = 0;

void Print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    const std::size_t size = static_cast<std::size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, size, stream) != size && stream == stdout &&
        standardOutputError == 0)
        standardOutputError = errno != 0 ? errno : EIO;
}

void ReportError(const QString& subject, const QString& reason) {
    Print(stderr, QStringLiteral("miravesk-recode: %1: %2\n").arg(subject, reason));
}

// Whatever went to standard output through Print must have arrived: a listing cut short by a
// full disk or a closed pipe is a failure, as a recoding that was cut short is.
int FinishStandardOutput(int status) {
    if (std::fflush(stdout) != 0 && standardOutputError == 0)
        standardOutputError = errno != 0 ? errno : EIO;
    if (standardOutputError == 0)
        return status;
    ReportError(translate("miravesk-recode", "standard output"),
                TranslateSystemText(QString::fromLocal8Bit(std::strerror(standardOutputError))));
    return kExitFailure;
}

void ReportWarning(const QString& subject, const QString& warning) {
    Print(stderr, QStringLiteral("miravesk-recode: %1: %2\n")
                      .arg(subject, translate("miravesk-recode", "warning: %1").arg(warning)));
}

int ReportUsageError(const QString& reason) {
    Print(stderr,
          QStringLiteral("miravesk-recode: %1\n%2\n")
              .arg(reason, translate("miravesk-recode",
                                     "Try 'miravesk-recode --help' for more information.")));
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
        error = TranslateSystemText(file->errorString());
        return nullptr;
    }
    return file;
}

int ListSchemes() {
    std::size_t width = 0;
    for (const Scheme& scheme : Schemes())
        width = std::max(width, scheme.shortName.size());
    for (const Scheme& scheme : Schemes()) {
        const std::string line = std::string(scheme.shortName) +
                                 std::string(width + 2 - scheme.shortName.size(), ' ') +
                                 std::string(scheme.displayName) + '\n';
        Print(stdout, QString::fromStdString(line));
    }
    return kExitOk;
}

int Detect(const QStringList& inputs) {
    int status = kExitOk;
    for (const QString& name : inputs) {
        QString error;
        const std::unique_ptr<QFile> input = OpenInput(name, error);
        const Detection detection = input ? DetectStreamEncoding(*input) : Detection{{}, error};
        if (!detection.verdict) {
            ReportError(name, detection.reason);
            status = kExitFailure;
            continue;
        }
        Print(stdout,
              QStringLiteral("%1: %2\n").arg(name, EncodingName(detection.verdict->encoding)));
    }
    return status;
}

// The rules and options the command line names, else the user's saved ones.
std::optional<RecodingRules> ChooseRules(const Request& request, bool& capitalWords, int& status) {
    const SavedChoice saved = SavedRules();
    RuleTable rules = saved.rules;
    ContextRules context = saved.context;
    if (!request.scheme.isEmpty()) {
        const std::optional<RecodingRules> scheme = SchemeRules(request.scheme);
        if (!scheme) {
            status = ReportUsageError(
                translate("miravesk-recode", "unknown scheme '%1' (see --list-schemes)")
                    .arg(request.scheme));
            return std::nullopt;
        }
        rules = scheme->table;
        context = scheme->context;
    } else if (!request.rulesFile.isEmpty()) {
        QString error;
        const std::optional<RecodingRules> file = ReadRulesFile(request.rulesFile, error);
        if (!file) {
            ReportError(request.rulesFile, error);
            status = kExitFailure;
            return std::nullopt;
        }
        rules = file->table;
        context = file->context;
    }
    capitalWords = request.capitalWords.value_or(saved.capitalWords);
    return RecodingRules{rules, context};
}

// The dictionaries that reading back chooses with, loaded once for all inputs.
struct Dictionaries {
    std::unique_ptr<SpellingDictionary> russian = LoadSpellingDictionary("ru_RU");
    std::unique_ptr<SpellingDictionary> english = LoadSpellingDictionary("en_US");
};

int RecodeFiles(const Request& request, const RecoderSource& recoder, StreamSettings settings) {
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
    settings.from = request.fromEncoding;
    settings.to = request.toEncoding;
    WidenStandardPipes(kStandardPipeBytes);
    bool inputFailed = false;
    for (const QString& name : request.inputs) {
        if (request.reportGuesses) {
            settings.guessed = [&name](qint64 line, std::u16string_view word) {
                const QString guess = translate("miravesk-recode", "line %1: guessed \"%2\"")
                                          .arg(QString::number(line),
                                               QString::fromStdU16String(std::u16string(word)));
                Print(stderr, QStringLiteral("miravesk-recode: %1: %2\n").arg(name, guess));
            };
        }
        QString error;
        const std::unique_ptr<QFile> input = OpenInput(name, error);
        if (!input) {
            ReportError(name, error);
            inputFailed = true;
            continue;
        }
        const StreamOutcome outcome = RecodeStream(*input, recoder, settings, sink);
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
        ReportError(request.output,
                    QFileInfo::exists(request.output)
                        ? translate("miravesk-recode", "left as it was, as an input failed")
                        : translate("miravesk-recode", "nothing was written, as an input failed"));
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
        return FinishStandardOutput(kExitOk);
    case Request::Action::Version:
        Print(stdout, QStringLiteral("miravesk-recode " MIRAVESK_VERSION "\n"));
        return FinishStandardOutput(kExitOk);
    case Request::Action::ListSchemes:
        return FinishStandardOutput(ListSchemes());
    case Request::Action::Detect:
        return FinishStandardOutput(Detect(request->inputs));
    case Request::Action::Recode:
    case Request::Action::Clipboard:
        break;
    }
    int status = kExitOk;
    bool capitalWords = false;
    const std::optional<RecodingRules> rules = ChooseRules(*request, capitalWords, status);
    if (!rules)
        return status;
    std::optional<Recoder> made;
    const RecoderSource recoder = [&]() -> const Recoder& {
        if (!made)
            made.emplace(rules->table, rules->context, RecodeOptions{capitalWords});
        return *made;
    };
    if (!request->reverse) {
        if (request->action == Request::Action::Clipboard)
            return RecodeClipboard(argc, argv, recoder());
        const std::optional<Utf8Recoder> utf8 =
            Utf8Recoder::Make(rules->table, rules->context, RecodeOptions{capitalWords});
        StreamSettings settings;
        settings.wholeWords = capitalWords || !rules->context.empty();
        settings.utf8 = utf8 ? &*utf8 : nullptr;
        return RecodeFiles(*request, recoder, settings);
    }
    const Dictionaries dictionaries;
    if (!dictionaries.russian)
        ReportWarning(QStringLiteral("--reverse"),
                      translate("miravesk-recode",
                                "no Russian dictionary (ru_RU, Debian's hunspell-ru); "
                                "words are read without it"));
    ReverseRecoder reverse(*rules, {dictionaries.russian.get(), dictionaries.english.get()});
    if (request->action == Request::Action::Clipboard)
        return ReverseClipboard(argc, argv, reverse);
    StreamSettings settings;
    settings.reverse = &reverse;
    return RecodeFiles(*request, recoder, settings);
}

void ReportQuickFailure(const QuickFailure& failure) {
    const QString input = QString::fromLocal8Bit(failure.input);
    const auto systemText = [&failure] {
        return TranslateSystemText(QString::fromLocal8Bit(std::strerror(failure.systemError)));
    };
    switch (failure.kind) {
    case QuickFailure::Kind::NotValidUtf8:
        ReportError(input, NotValidReason(failure.line, Encoding::Utf8, failure.bytes));
        return;
    case QuickFailure::Kind::ReadFailed:
        ReportError(input, systemText());
        return;
    case QuickFailure::Kind::WriteFailed:
        ReportError(translate("miravesk-recode", "standard output"), systemText());
        return;
    }
}

} // namespace
} // namespace miravesk::batch

extern "C" Q_DECL_EXPORT int MiraveskRecodeProgram(int argc, char** argv) {
    static_assert(std::is_same_v<decltype(&MiraveskRecodeProgram), miravesk::batch::ProgramEntry>);
    // Text passes byte for byte.
    miravesk::batch::PassStandardStreamsByteForByte();
    miravesk::batch::ChooseMessageLanguage();
    // Made now: once memory has run out, nothing more can be.
    const QByteArray outOfMemory =
        "miravesk-recode: " +
        miravesk::batch::translate("miravesk-recode", "out of memory").toLocal8Bit() + "\n";
    try {
        return miravesk::batch::Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // The output's new file has been removed on the way out; nothing was replaced.
        std::fputs(outOfMemory.constData(), stderr);
        return miravesk::batch::kExitFailure;
    }
}

extern "C" Q_DECL_EXPORT void MiraveskRecodeReport(const miravesk::batch::QuickFailure& failure) {
    static_assert(std::is_same_v<decltype(&MiraveskRecodeReport), miravesk::batch::ReportEntry>);
    miravesk::batch::ChooseMessageLanguage();
    miravesk::batch::ReportQuickFailure(failure);
}
