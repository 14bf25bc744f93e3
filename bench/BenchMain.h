#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>

// The main of a benchmark binary: the benchmarks run offscreen inside a QApplication, then
// `end` runs while Qt and the clock that timers run on still live, so that objects holding
// timers end before them.
inline int benchMain(
    int argc, char** argv, const std::function<void()>& end = {}, benchmark::BenchmarkReporter* reporter = nullptr)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    if (end)
        end();
    return 0;
}
