// The --clipboard part of miravesk-recode, a module of its own: only it needs Qt Gui.
#include "ClipboardModule.h"

#include <QClipboard>
#include <QGuiApplication>

#include <string>
#include <type_traits>

namespace {

using miravesk::batch::ClipboardOutcome;

int Outcome(ClipboardOutcome outcome) {
    return static_cast<int>(outcome);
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
        return Outcome(ClipboardOutcome::NoDisplay);
    }
#endif
    QGuiApplication app(*argc, argv);
    QClipboard* const clipboard = QGuiApplication::clipboard();
    const QString text = clipboard->text();
    if (text.isEmpty()) {
        return Outcome(ClipboardOutcome::NoText);
    }
    std::u16string recoded;
    recode(QStringView(text).utf16(), static_cast<std::size_t>(text.size()), recoded, context);
    clipboard->setText(QString::fromStdU16String(recoded));
    if (!ClipboardDiesWithOwner())
        return Outcome(ClipboardOutcome::Recoded);
    // Serve the text until another program takes the clipboard over, as clipboard tools do.
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard] {
        if (!clipboard->ownsClipboard())
            QGuiApplication::quit();
    });
    QGuiApplication::exec();
    return Outcome(ClipboardOutcome::Recoded);
}
