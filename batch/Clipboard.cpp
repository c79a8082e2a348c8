#include "Clipboard.h"

#include "ClipboardModule.h"
#include "CommandLine.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <cstdio>

namespace miravesk::batch {
namespace {

void RecodeWithRecoder(const char16_t* text, std::size_t size, std::u16string& out,
                       const void* context) {
    static_cast<const Recoder*>(context)->AppendTo(std::u16string_view(text, size), out);
}

void ReadBackWithReverseRecoder(const char16_t* text, std::size_t size, std::u16string& out,
                                const void* context) {
    // The context is the ReverseRecoder that ReverseClipboard was given to use.
    auto* reverse = static_cast<ReverseRecoder*>(const_cast<void*>(context));
    reverse->AppendLine(std::u16string_view(text, size), out); // line breaks pass as they are
}

void Report(const QString& reason) {
    std::fprintf(stderr, "miravesk-recode: %s\n", reason.toLocal8Bit().constData());
}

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

int TransformClipboard(int& argc, char** argv, RecodeTextFunction transform, const void* context) {
    for (const QString& candidate : ModuleCandidates(argc, argv)) {
        if (!QFileInfo::exists(candidate))
            continue;
        QLibrary module(candidate);
        const auto entry = reinterpret_cast<ClipboardEntry>(module.resolve(kClipboardEntryName));
        if (!entry) {
            Report(module.errorString());
            return kExitFailure;
        }
        switch (static_cast<ClipboardOutcome>(entry(&argc, argv, transform, context))) {
        case ClipboardOutcome::Recoded:
            return kExitOk;
        case ClipboardOutcome::NoDisplay:
            Report(translate("miravesk-recode", "clipboard: no display"));
            return kExitFailure;
        case ClipboardOutcome::NoText:
            Report(translate("miravesk-recode", "clipboard: no text"));
            return kExitFailure;
        }
        return kExitFailure;
    }
    Report(translate("miravesk-recode", "clipboard: the clipboard module is not installed"));
    return kExitFailure;
}

} // namespace

int RecodeClipboard(int& argc, char** argv, const Recoder& recoder) {
    return TransformClipboard(argc, argv, RecodeWithRecoder, &recoder);
}

int ReverseClipboard(int& argc, char** argv, ReverseRecoder& reverse) {
    return TransformClipboard(argc, argv, ReadBackWithReverseRecoder, &reverse);
}

} // namespace miravesk::batch
