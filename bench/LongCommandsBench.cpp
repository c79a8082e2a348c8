// The window's long commands on a big text (100 MB of UTF-8 by default; the size in MB may be
// given as the first argument): for Open, Recode with word wrap off and on, Save, Copy result and
// "Из латиницы" (on that text recoded into Latin letters), the whole time, the processor time, the
// longest time the event loop went unserved, and when the progress dialog showed. A timer asks for
// a turn of the event loop every few milliseconds; the gaps between its turns are the times the
// window could not repaint.
#include "RussianText.h"
#include "SystemDialogs.h"
#include "Unit1.h"
#include "miravesk/WholeText.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

namespace {

using miravesk::TForm1;

struct Figures {
    qint64 totalMs = 0;
    qint64 processorMs = 0; // of all the process's threads
    qint64 longestGapMs = 0;
    qint64 progressShownMs = -1; // -1: never shown
};

// Runs `command` with a timer asking for a turn of the event loop every 5 ms.
Figures Measure(const std::function<void()>& command) {
    Figures figures;
    QElapsedTimer clock;
    qint64 lastTurn = 0;
    QTimer turns;
    turns.setInterval(5);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        figures.longestGapMs = std::max(figures.longestGapMs, now - lastTurn);
        lastTurn = now;
        if (figures.progressShownMs < 0) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (qobject_cast<QProgressDialog*>(widget) && widget->isVisible())
                    figures.progressShownMs = now;
            }
        }
    });
    const std::clock_t processorStart = std::clock();
    clock.start();
    turns.start();
    command();
    const qint64 end = clock.elapsed();
    figures.processorMs = (std::clock() - processorStart) * 1000 / CLOCKS_PER_SEC;
    figures.longestGapMs = std::max(figures.longestGapMs, end - lastTurn);
    figures.totalMs = end;
    return figures;
}

void Report(const char* what, const Figures& figures) {
    std::printf("%-28s total %7lld ms   processor %7lld ms   longest gap %7lld ms   progress "
                "shown ",
                what, static_cast<long long>(figures.totalMs),
                static_cast<long long>(figures.processorMs),
                static_cast<long long>(figures.longestGapMs));
    if (figures.progressShownMs < 0)
        std::printf("never\n");
    else
        std::printf("after %lld ms\n", static_cast<long long>(figures.progressShownMs));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A smoke run only checks that the benchmark runs.
    const long fallback = qEnvironmentVariableIsSet("MIRAVESK_BENCH_SMOKE") ? 1 : 100;
    const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : fallback;
    if (megabytes <= 0) {
        std::fprintf(stderr, "usage: bench_long_commands [MEGABYTES]\n");
        return 2;
    }

    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("big.txt"));
    const QString latin = folder.filePath(QStringLiteral("latin.txt"));
    const QString saved = folder.filePath(QStringLiteral("saved.txt"));
    // Russian text is about 1.8 bytes of UTF-8 per character.
    const auto units = static_cast<std::size_t>(megabytes) * 1000 * 1000 * 10 / 18;
    std::u16string text = miravesk::bench::MakeRussianText(units, 12, 11);
    const auto write = [](const QString& path, const std::u16string& written) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QString::fromStdU16String(written).toUtf8()) < 0)
            return false;
        std::printf("text: %lld bytes of UTF-8, %zu characters\n",
                    static_cast<long long>(file.size()), written.size());
        return true;
    };
    if (!write(source, text))
        return 1;

    TForm1 form(folder.filePath(QStringLiteral("settings")));
    // The Latin text is the Russian one recoded by the window's rules.
    text = miravesk::RecodeWholeText(text, miravesk::ActiveRecoder());
    if (!write(latin, text))
        return 1;
    text = {};
    form.SetSystemDialogs({
        [](QWidget*, const QString&) { return std::optional<miravesk::OpenChoice>(); },
        [&](QWidget*, const QString&, miravesk::SaveFormat) {
            return std::optional<miravesk::SaveChoice>(
                miravesk::SaveChoice{saved, miravesk::SaveFormat::Utf8Lf});
        },
        [](QWidget*, const miravesk::PaneFontChoice&) {
            return std::optional<miravesk::PaneFontChoice>();
        },
    });
    form.show();
    QApplication::processEvents();
    const auto action = [&](const char* name) {
        return form.findChild<QAction*>(QString::fromLatin1(name));
    };

    Report("Open", Measure([&] { form.OpenFile(source); }));
    form.SetWordWrap(false);
    QApplication::processEvents();
    Report("Recode, word wrap off", Measure([&] { action("Recode2")->trigger(); }));
    Report("Save", Measure([&] { action("Save2")->trigger(); }));
    Report("Copy result", Measure([&] { action("Clipboard2")->trigger(); }));
    form.SetWordWrap(true);
    QApplication::processEvents();
    Report("Recode, word wrap on", Measure([&] { action("Recode2")->trigger(); }));
    form.SetWordWrap(false);
    form.OpenFile(latin);
    QApplication::processEvents();
    Report("From Latin, word wrap off", Measure([&] { action("FromLatin1")->trigger(); }));
    return 0;
}
