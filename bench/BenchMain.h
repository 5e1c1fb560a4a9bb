#pragma once
// The main of a benchmark that needs windows: an application on the offscreen platform (unless
// another is asked for), then the benchmarks, then `teardown` (when given) while the
// application still exists.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

inline int runWithWindows(int argc, char **argv, const std::function<void()> &teardown = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (teardown)
        teardown();
    return 0;
}
