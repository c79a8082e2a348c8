// Typing into a source pane that holds 1 MB of Russian text, with live recoding on and off: the
// time each keystroke keeps the event loop busy, from the key press until every event it caused
// (the live recoding of the changed paragraph, the repaint of both panes) has been handled.
// Reported per keystroke: the mean as the benchmark's time, the longest as "longest_ms".
#include "RussianText.h"
#include "Unit1.h"
#include "WindowBenchMain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using miravesk::TForm1;

constexpr std::size_t kTextUnits = 512 * 1024; // 1 MB as UTF-16, as the pane holds it
constexpr std::size_t kWordsPerLine = 12;

struct Window {
    QTemporaryDir settings;
    std::unique_ptr<TForm1> form;
    QPlainTextEdit* memo1 = nullptr;

    Window() {
        form = std::make_unique<TForm1>(settings.filePath(QStringLiteral("settings")));
        form->resize(800, 600);
        form->show();
        memo1 = form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        const std::u16string text = miravesk::bench::MakeRussianText(kTextUnits, kWordsPerLine, 11);
        memo1->setPlainText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
        memo1->setFocus();
        QApplication::processEvents();
    }

    // The caret in the middle of the text, where a user edits.
    void PlaceCaret() const {
        QTextCursor caret(memo1->document());
        caret.setPosition(memo1->document()->characterCount() / 2);
        memo1->setTextCursor(caret);
        memo1->ensureCursorVisible();
        QApplication::processEvents();
    }

    void Type(const QString& letter) const {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, letter);
        QApplication::sendEvent(memo1, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, letter);
        QApplication::sendEvent(memo1, &release);
        QApplication::processEvents();
    }
};

std::unique_ptr<Window> theWindow;

void Typing(benchmark::State& state, bool wrap, bool live) {
    if (!theWindow)
        theWindow = std::make_unique<Window>();
    Window& window = *theWindow;
    window.form->SetLiveRecode(false);
    window.form->SetWordWrap(wrap);
    QApplication::processEvents();
    window.form->SetLiveRecode(live);
    window.PlaceCaret();
    const QString letters = QStringLiteral("съешь же ещё ");
    qsizetype next = 0;
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        window.Type(letters.at(next));
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds);
        next = (next + 1) % letters.size();
    }
    state.counters["longest_ms"] = longest * 1e3;
}

void BM_TypingLiveWrapOff(benchmark::State& state) {
    Typing(state, false, true);
}
void BM_TypingLiveWrapOn(benchmark::State& state) {
    Typing(state, true, true);
}
void BM_TypingWrapOff(benchmark::State& state) {
    Typing(state, false, false);
}
void BM_TypingWrapOn(benchmark::State& state) {
    Typing(state, true, false);
}

BENCHMARK(BM_TypingLiveWrapOff)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingWrapOff)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingLiveWrapOn)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingWrapOn)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return miravesk::bench::RunWindowBenchmarks(argc, argv, [] { theWindow.reset(); });
}
