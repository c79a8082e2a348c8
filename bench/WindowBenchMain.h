#pragma once

#include <QApplication>
#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <functional>

namespace miravesk::bench {

// The main() of a benchmark that needs the main window: the offscreen platform unless one is set,
// an application object, then the benchmarks; releaseWindows runs while the application object
// still exists, so windows kept between benchmarks are destroyed before it.
inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& releaseWindows) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    releaseWindows();
    return 0;
}

} // namespace miravesk::bench
