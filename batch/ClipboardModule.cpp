// The --clipboard part of miravesk-recode, a module of its own: only it needs Qt Gui.
#include "ClipboardModule.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>
#include <string>
#include <type_traits>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;

void Report(const char* reason) {
    std::fprintf(stderr, "miravesk-recode: clipboard: %s\n", reason);
}

// Under X11 and Wayland the text lives in the process that set it.
bool ClipboardDiesWithOwner() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1StringView("xcb") || platform.startsWith(u"wayland");
}

} // namespace

extern "C" Q_DECL_EXPORT int MiraveskRecodeClipboard(int* argc, char** argv,
                                                     miravesk::batch::RecodeTextFunction recode,
                                                     const void* context) {
    static_assert(
        std::is_same_v<decltype(&MiraveskRecodeClipboard), miravesk::batch::ClipboardEntry>);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt would abort without a display to talk to.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        Report("no display");
        return kExitFailure;
    }
#endif
    QGuiApplication app(*argc, argv);
    QClipboard* const clipboard = QGuiApplication::clipboard();
    const QString text = clipboard->text();
    if (text.isEmpty()) {
        Report("no text");
        return kExitFailure;
    }
    std::u16string recoded;
    recode(QStringView(text).utf16(), static_cast<std::size_t>(text.size()), recoded, context);
    clipboard->setText(QString::fromStdU16String(recoded));
    if (!ClipboardDiesWithOwner())
        return kExitOk;
    // Serve the text until another program takes the clipboard over, as clipboard tools do.
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard] {
        if (!clipboard->ownsClipboard())
            QGuiApplication::quit();
    });
    return QGuiApplication::exec();
}
