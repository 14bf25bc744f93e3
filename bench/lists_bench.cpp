// Opening the notice list with n notices of about a kilobyte each (0.7 MB for 700): the screen
// built and its first frame drawn. Rows are made for the first 200 notices only, so beyond
// that the cost stays what 200 rows cost. Each figure is set against one fill of the frame.
#include <benchmark/benchmark.h>
#include <string>

#include "BenchSupport.h"
#include "platform/XmlDocument.h"
#include "runtime/Renderer.h"

namespace {

std::vector<platform::XmlElement> notices(int count)
{
    std::string body;
    while (body.size() < 1000)
        body += "The session planned in Hall B moves to the Garden Pavilion, and its coffee break starts later. ";
    std::string xml = "<NewDataSet>";
    for (int i = 0; i < count; ++i)
        xml += "<notifications body=\"" + std::to_string(i) + " " + body + "\" Pdate=\"10/13/2017 8:15:00 AM\"/>";
    xml += "</NewDataSet>";
    return platform::XmlDocument::parse(xml)->rootChildren("notifications");
}

void BM_OpenNoticeList(benchmark::State& state)
{
    Globals::NOTIFICATION_XMLLIST = notices(static_cast<int>(state.range(0)));
    rt::Renderer renderer(*theApp->stage);
    for (auto _ : state) {
        theApp->host->showScreen(Screens::NOTICES);
        benchmark::DoNotOptimize(renderer.frame().constBits());
        state.PauseTiming();
        theApp->host->showScreen(Screens::HOME);
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(state.range(0)) + " notices");
}
BENCHMARK(BM_OpenNoticeList)->Arg(20)->Arg(200)->Arg(700)->Arg(7000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FillFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv, "BM_FillFrame", "one fill of the frame"); }
