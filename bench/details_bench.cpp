// The talk-details screen: opening it with descriptions of n, 4n and 16n formatting runs (the
// screen built and its first frame drawn; 0 runs: what opening costs whatever the
// description), and one tick and frame of a glide over a 1 MB description. Each figure is
// set against one fill of the frame.
#include <benchmark/benchmark.h>
#include <string>

#include "BenchSupport.h"
#include "runtime/Renderer.h"
#include "touchlist/controls/TouchList.h"

namespace {

constexpr int RUNS = 250;

// A speaker list of bold names, one formatting run each.
std::string speakers(int runs)
{
    std::string out;
    for (int i = 0; i < runs; ++i)
        out += "Dr. <b>Name " + std::to_string(i) + "</b>, ";
    return out;
}

// Paragraphs of formatted text, a million bytes and more.
const std::string& megabyte()
{
    static const std::string text = [] {
        std::string out;
        for (int i = 0; out.size() < 1000000; ++i)
            out += "<p><b>Part " + std::to_string(i)
                + "</b>: a review of the evidence of the last five years and what it means for the clinic, with "
                  "<i>cases</i> from the regional network and a discussion of the open questions that remain.</p>";
        return out;
    }();
    return text;
}

void openWith(const std::string& description)
{
    Globals::TITLETEXT = "Keynote";
    Globals::CDATE = "12-10-2017";
    Globals::HALLTEXT = "Hall 1";
    Globals::FULL_TIME = "09:00 - 09:20";
    Globals::CHAIR_PERSON = "Dr. Priya Kowalski";
    Globals::DETAILS = description;
    theApp->host->showScreen(Screens::TALK_DETAILS);
}

void BM_OpenTalkDetails(benchmark::State& state)
{
    const std::string description = speakers(static_cast<int>(state.range(0)));
    rt::Renderer renderer(*theApp->stage);
    for (auto _ : state) {
        openWith(description);
        benchmark::DoNotOptimize(renderer.frame().constBits());
    }
    state.SetLabel(std::to_string(state.range(0)) + " runs");
}
BENCHMARK(BM_OpenTalkDetails)->Arg(0)->Arg(RUNS)->Arg(4 * RUNS)->Arg(16 * RUNS)->Unit(benchmark::kMillisecond);

// A flick in the middle of the description, then its glide, one tick and frame at a time.
void BM_GlideFrameOverAMegabyte(benchmark::State& state)
{
    rt::Renderer renderer(*theApp->stage);
    openWith(megabyte());
    renderer.frame();
    TouchList* list = BenchApp::find<TouchList>(*theApp->host->screen());
    const rt::Rect area = list->stageBounds();
    const double x = area.x + area.width / 2, y = area.y + area.height / 2;
    constexpr int TICKS_PER_FLICK = 30;
    int ticks = TICKS_PER_FLICK;
    for (auto _ : state) {
        if (ticks == TICKS_PER_FLICK) {
            state.PauseTiming();
            list->list->setY(-list->list->height() / 2);
            theApp->stage->pointerDown({ x, y + 60 });
            theApp->stage->pointerMove({ x, y + 30 });
            theApp->stage->pointerMove({ x, y });
            theApp->stage->pointerUp({ x, y });
            renderer.frame();
            ticks = 0;
            state.ResumeTiming();
        }
        theApp->clock.advance(33);
        benchmark::DoNotOptimize(renderer.frame().constBits());
        ++ticks;
    }
    state.counters["painted"] = renderer.paintedLastFrame();
}
BENCHMARK(BM_GlideFrameOverAMegabyte)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FillFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv, "BM_FillFrame", "one fill of the frame"); }
