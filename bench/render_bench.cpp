/*
 * Measures what a repaint costs when a 500-row list scrolls and when a single row changes, each
 * set against one plain fill of the frame. Both benchmarks build their own stage and draw a first
 * frame untimed, then change the scene and render again on every pass. The counters describe the
 * last frame only.
 */
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "bench/BenchMain.h"
#include "bench/RatioReporter.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {

// A stage holding a list of 500 rows of text, each row a drawn background and a field.
std::shared_ptr<rt::Container> buildList(rt::Stage& stage)
{
    auto list = std::make_shared<rt::Container>();
    for (int i = 0; i < 500; ++i) {
        auto row = std::make_shared<rt::Container>();
        row->graphics().beginFill(i % 2 ? 0xFFFFFF : 0xF2F2F2);
        row->graphics().drawRect(0, 0, 1080, 120);
        row->graphics().endFill();
        auto text = std::make_shared<rt::TextField>();
        text->setPosition(30, 20);
        text->setWidth(1000);
        text->setHeight(80);
        text->setHtmlText("<b>Session " + std::to_string(i) + "</b><br>Hall A, 09:00 - 10:30, with a longer line");
        row->addChild(text);
        // Rows are 120 high and touch each other: row 5 covers 600 to 720, and row 499 ends at
        // 60000.
        row->setY(i * 120);
        list->addChild(row);
    }
    stage.addChild(list);
    return list;
}

// One frame of the list moving by a few pixels: the dirty area is repainted, and only the rows
// on screen are painted.
void BM_ScrollFrame(benchmark::State& state)
{
    auto stage = std::make_shared<rt::Stage>();
    auto list = buildList(*stage);
    rt::Renderer renderer(*stage);
    // The first frame has the whole scene to paint; drawing it here keeps that cost out of the
    // loop.
    renderer.frame();
    double dy = -3;
    for (auto _ : state) {
        list->setY(list->y() + dy);
        // Turns the list round at either end so that it keeps moving however many passes run. From
        // 0 it reaches -2001 after 667 passes, then climbs by 3 until it passes 0.
        if (list->y() < -2000 || list->y() > 0)
            dy = -dy;
        benchmark::DoNotOptimize(renderer.frame().constBits());
    }
    state.counters["painted"] = renderer.paintedLastFrame();
    state.counters["pixels"] = static_cast<double>(renderer.paintedPixelsLastFrame());
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

// One row changing: only its area is repainted.
void BM_OneRowFrame(benchmark::State& state)
{
    auto stage = std::make_shared<rt::Stage>();
    auto list = buildList(*stage);
    rt::Renderer renderer(*stage);
    renderer.frame();
    bool faded = false;
    for (auto _ : state) {
        // Alternates between two alpha values so that every pass has a real change to repaint.
        faded = !faded;
        list->childAt(5)->setAlpha(faded ? 0.5 : 1);
        benchmark::DoNotOptimize(renderer.frame().constBits());
    }
    state.counters["painted"] = renderer.paintedLastFrame();
    state.counters["pixels"] = static_cast<double>(renderer.paintedPixelsLastFrame());
}
BENCHMARK(BM_OneRowFrame)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FillFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Names must match the registered runs exactly. If a filter leaves out either run of a pair,
    // its ratio line is not printed.
    RatioReporter reporter({ { "BM_ScrollFrame", "BM_FillFrame", "one fill of the frame" },
        { "BM_OneRowFrame", "BM_FillFrame", "one fill of the frame" } });
    return benchMain(argc, argv, &reporter);
}
