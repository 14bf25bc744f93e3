// One tick of a TouchList plus one frame's repaint, for a short and a long list, at rest and
// while gliding. The long list should cost about what the short one does: what lies outside
// the area must not count.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/RatioReporter.h"
#include "runtime/Container.h"
#include "runtime/ManualClock.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"
#include "touchlist/controls/TouchList.h"

namespace {

constexpr double LIST_Y = 200;
constexpr double ROW_HEIGHT = 100;

// A row as the screens build them: a tinted background with a child drawn on it.
std::shared_ptr<rt::Container> makeRow(int index)
{
    auto row = std::make_shared<rt::Container>();
    row->graphics().beginFill(index % 2 == 0 ? 0x3F4198 : 0x7BA100);
    row->graphics().drawRect(0, 0, 1080, ROW_HEIGHT);
    row->graphics().endFill();
    auto label = std::make_shared<rt::DisplayObject>();
    label->graphics().beginFill(0xFFFFFF);
    label->graphics().drawRect(40, 30, 600, 40);
    label->graphics().endFill();
    row->addChild(label);
    return row;
}

struct Scene {
    explicit Scene(int rows)
    {
        stage->addChild(holder);
        holder->setY(LIST_Y);
        holder->addChild(list);
        for (int i = 0; i < rows; ++i)
            list->addListItems(makeRow(i));
        renderer.setSize(540, 960);
        // Let the bar fade after the appends so that "at rest" really is at rest.
        clock.advance(33 * 20);
        renderer.frame();
    }

    // A flick from 300 pixels down: the content then glides upwards for some 30 ticks,
    // the same way in both lists (both have more than 1000 pixels below that point).
    void flick()
    {
        list->list->setY(-300);
        stage->pointerDown({ 540, LIST_Y + 600 });
        stage->pointerMove({ 540, LIST_Y + 570 });
        stage->pointerMove({ 540, LIST_Y + 540 });
        stage->pointerUp({ 540, LIST_Y + 540 });
        renderer.frame();
    }

    rt::ManualClock clock;
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<rt::Container> holder = std::make_shared<rt::Container>();
    std::shared_ptr<TouchList> list = std::make_shared<TouchList>(1080, 800, 0);
    rt::Renderer renderer { *stage };
};

void tickAndFrame(benchmark::State& state, bool gliding)
{
    Scene scene(static_cast<int>(state.range(0)));
    constexpr int TICKS_PER_FLICK = 30;
    int ticks = TICKS_PER_FLICK;
    for (auto _ : state) {
        if (gliding && ticks == TICKS_PER_FLICK) {
            state.PauseTiming();
            scene.flick();
            ticks = 0;
            state.ResumeTiming();
        }
        scene.clock.advance(33);
        benchmark::DoNotOptimize(scene.renderer.frame());
        ++ticks;
    }
    state.counters["painted"] = scene.renderer.paintedLastFrame();
}

void BM_TouchListAtRest(benchmark::State& state) { tickAndFrame(state, false); }
void BM_TouchListGliding(benchmark::State& state) { tickAndFrame(state, true); }

BENCHMARK(BM_TouchListAtRest)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchListGliding)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter({ { "BM_TouchListGliding/2000", "BM_TouchListGliding/20", "the same with 20 rows" } });
    return benchMain(argc, argv, &reporter);
}
