// A frame of the venue map dragged at each zoom the buttons reach, beside one fill of the frame.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include <cstdlib>

#include "info/PanZoomMap.h"
#include "runtime/Picture.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"

namespace {

constexpr rt::Point CENTRE { 20 + 520, 620 + 286 };

// Milliseconds of one fill of the 1080x1920 frame with a colour, the floor of any frame.
double fillFrameMs()
{
    QImage image(1080, 1920, QImage::Format_ARGB32_Premultiplied);
    constexpr int fills = 50;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < fills; ++i) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(0xF4, 0xF5, 0xFA));
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6 / fills;
}

// The shipped map in a viewer where the venue screen puts it, zoomed in range(0) times,
// while a finger drags it to and fro: each iteration is one pointer move and the frame after it.
void BM_VenueDragFrame(benchmark::State& state)
{
    auto stage = std::make_shared<rt::Stage>();
    auto screen = std::make_shared<rt::Container>();
    screen->graphics().beginFill(0xF4F5FA);
    screen->graphics().drawRect(0, 0, 1080, 1920);
    screen->graphics().endFill();
    stage->addChild(screen);
    auto map = std::make_shared<PanZoomMap>(rt::Picture::fromAsset("pictures/venue_map.png"), 1040, 572);
    map->setPosition(20, 620);
    screen->addChild(map);
    double zoom = map->minZoom;
    for (int i = 0; i < state.range(0); ++i)
        zoom *= 1.5;
    map->zoomTo(zoom);
    rt::Renderer renderer(*stage);
    renderer.frame();

    stage->pointerDown(CENTRE);
    double x = CENTRE.x, dx = 3;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        x += dx;
        if (x > CENTRE.x + 150 || x < CENTRE.x - 150)
            dx = -dx;
        stage->pointerMove({ x, CENTRE.y });
        benchmark::DoNotOptimize(renderer.frame().constBits());
    }
    double frameMs = static_cast<double>(timer.nsecsElapsed()) / 1e6 / static_cast<double>(state.iterations());
    stage->pointerUp({ x, CENTRE.y });
    state.counters["zoom"] = zoom;
    state.counters["fills"] = frameMs / fillFrameMs();
}
BENCHMARK(BM_VenueDragFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The whole screen painted afresh at the largest zoom, for comparison with the drag frame.
void BM_VenueFullFrame(benchmark::State& state)
{
    auto stage = std::make_shared<rt::Stage>();
    auto map = std::make_shared<PanZoomMap>(rt::Picture::fromAsset("pictures/venue_map.png"), 1040, 572);
    map->setPosition(20, 620);
    stage->addChild(map);
    map->zoomTo(map->minZoom * 3.375);
    rt::Renderer renderer(*stage);
    for (auto _ : state) {
        renderer.invalidateAll();
        benchmark::DoNotOptimize(renderer.frame().constBits());
    }
}
BENCHMARK(BM_VenueFullFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return benchMain(argc, argv); }
