// The Recode command on a text of several MB in the real main window (headless), beside its
// floor: putting the same final result into the result pane directly. With word wrap on, the
// floor also lays out the whole source pane, since the rows it shows are the lines recoded.
#include "PaneText.h"
#include "RussianText.h"
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using miravesk::TForm1;

constexpr std::size_t kTextUnits = 3 * 1024 * 1024; // about 3 million characters
constexpr std::size_t kWordsPerLine = 12;

struct Window {
    QTemporaryDir settings;
    std::unique_ptr<TForm1> form;
    QPlainTextEdit* memo1 = nullptr;
    QPlainTextEdit* memo2 = nullptr;
    QAction* recode = nullptr;
    QString resultUnwrapped;
    QString resultWrapped;

    Window() {
        form = std::make_unique<TForm1>(settings.filePath(QStringLiteral("settings")));
        form->show();
        memo1 = form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        memo2 = form->findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
        recode = form->findChild<QAction*>(QStringLiteral("Recode2"));
        const std::u16string text = miravesk::bench::MakeRussianText(kTextUnits, kWordsPerLine, 7);
        memo1->setPlainText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
        QApplication::processEvents();
        form->SetWordWrap(false);
        recode->trigger();
        resultUnwrapped = miravesk::PaneText(*memo2);
        form->SetWordWrap(true);
        QApplication::processEvents();
        recode->trigger();
        resultWrapped = miravesk::PaneText(*memo2);
    }

    // Puts both panes back to where a fresh run starts: the result pane empty and, with word wrap
    // on, the source pane's rows not laid out beyond what it shows.
    void Reset(bool wrap) {
        memo2->clear();
        form->SetWordWrap(!wrap);
        form->SetWordWrap(wrap);
        QApplication::processEvents();
    }

    void LayOutSource() const {
        auto* layout = qobject_cast<QPlainTextDocumentLayout*>(memo1->document()->documentLayout());
        for (QTextBlock block = memo1->document()->begin(); block.isValid(); block = block.next())
            layout->ensureBlockLayout(block);
    }
};

// Made on first use and destroyed by main while the application object still exists.
std::unique_ptr<Window> theWindow;

Window& TheWindow() {
    if (!theWindow)
        theWindow = std::make_unique<Window>();
    return *theWindow;
}

void Recode(benchmark::State& state, bool wrap) {
    Window& window = TheWindow();
    for (auto _ : state) {
        state.PauseTiming();
        window.Reset(wrap);
        state.ResumeTiming();
        window.recode->trigger();
    }
    const QString& expected = wrap ? window.resultWrapped : window.resultUnwrapped;
    if (miravesk::PaneText(*window.memo2) != expected)
        state.SkipWithError("the recoded text differs from the expected result");
    state.counters["lines"] = static_cast<double>(expected.count(QLatin1Char('\n')));
    state.counters["chars"] = static_cast<double>(window.memo1->document()->characterCount());
}

void Floor(benchmark::State& state, bool wrap) {
    Window& window = TheWindow();
    const QString& result = wrap ? window.resultWrapped : window.resultUnwrapped;
    for (auto _ : state) {
        state.PauseTiming();
        window.Reset(wrap);
        state.ResumeTiming();
        if (wrap)
            window.LayOutSource();
        window.memo2->setPlainText(result);
    }
}

// Loading the same text from a UTF-8 file into the source pane, as one step that Undo takes back.
void BM_OpenFile(benchmark::State& state) {
    Window& window = TheWindow();
    const QString path = window.settings.filePath(QStringLiteral("source.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(miravesk::PaneText(*window.memo1).toUtf8()) < 0) {
            state.SkipWithError("cannot write the source file");
            return;
        }
    }
    const QString original = miravesk::PaneText(*window.memo1);
    miravesk::SystemDialogs dialogs;
    dialogs.openFile = [path](QWidget*, const QString&) { return std::optional<QString>(path); };
    window.form->SetSystemDialogs(dialogs);
    QAction* open = window.form->findChild<QAction*>(QStringLiteral("Open1"));
    for (auto _ : state) {
        state.PauseTiming();
        window.memo1->clear();
        QApplication::processEvents();
        state.ResumeTiming();
        open->trigger();
    }
    if (miravesk::PaneText(*window.memo1) != original)
        state.SkipWithError("the loaded text differs from the file's");
}

void BM_RecodeWrapOff(benchmark::State& state) {
    Recode(state, false);
}
void BM_FloorWrapOff(benchmark::State& state) {
    Floor(state, false);
}
void BM_RecodeWrapOn(benchmark::State& state) {
    Recode(state, true);
}
void BM_FloorWrapOnWithSourceLayout(benchmark::State& state) {
    Floor(state, true);
}

BENCHMARK(BM_RecodeWrapOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FloorWrapOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RecodeWrapOn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FloorWrapOnWithSourceLayout)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theWindow.reset();
    return 0;
}
