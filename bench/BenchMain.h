#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>

// The main of a benchmark binary: the benchmarks run offscreen inside a QApplication. `start`
// runs once Qt stands and `end` while Qt and the clock that timers run on still live, so that
// objects holding timers end before them.
inline int benchMain(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr,
    const std::function<void()>& start = {}, const std::function<void()>& end = {})
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (start)
        start();
    benchmark::RunSpecifiedBenchmarks(reporter);
    if (end)
        end();
    benchmark::Shutdown();
    return 0;
}

// The floor of every frame: filling the whole 1080x1920 frame once with a colour.
inline void BM_FillFrame(benchmark::State& state)
{
    QImage image(1080, 1920, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(0xF2, 0xF2, 0xF2));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
