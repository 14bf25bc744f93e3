// The programme browser on a large feed: 20,000 records, about 10 MB. Each figure is set
// against simdjson's parse of the same bytes, the fastest JSON parser on these machines.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Globals.h"
#include "app/Main.h"
#include "bench/BenchMain.h"
#include "platform/JsonValue.h"
#include "platform/Settings.h"
#include "programme/Programme.h"
#include "programme/ProgrammeModel.h"
#include "programme/ProgrammeRow.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"

#ifdef CONF_HAVE_SIMDJSON
#include <simdjson.h>
#endif

namespace {

constexpr int kDays = 4, kHalls = 8, kTalksPerSession = 4;
constexpr int kRecords = 20000;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Days of halls of sessions, each session followed by its talks, as the feed lists them.
const std::string& feedText()
{
    static const std::string text = [] {
        std::string out = "[";
        int tid = 1000, written = 0;
        const int perHall = kRecords / (kDays * kHalls);
        for (int d = 0; d < kDays; ++d) {
            for (int h = 0; h < kHalls; ++h) {
                const std::string date = quoted(std::to_string(12 + d) + "-10-2017");
                const std::string hall = quoted("Hall " + std::to_string(h + 1) + " - Conference Centre");
                const std::string pid = quoted(std::to_string(100 + h));
                int session = 0;
                for (int i = 0; i < perHall; ++i) {
                    const bool isSession = i % (kTalksPerSession + 1) == 0;
                    if (isSession)
                        session = tid;
                    out += written++ ? ",\n" : "\n";
                    out += "{\"session_date\":" + date + ",\"hall_name\":" + hall
                        + ",\"session_time_from\":\"09:00\",\"session_time_to\":\"09:20\",\"topic_name\":"
                        + quoted((isSession ? "Session " : "Talk ") + std::to_string(tid))
                        + ",\"topic_description\":\"<p><b>Talk " + std::to_string(tid)
                        + "</b></p><p>A review of the evidence of the last five years and what it means for the "
                          "clinic, with <i>cases</i> from the regional network and a discussion of the open "
                          "questions.</p><p><font color=\\\"#3F4198\\\">Learning objectives:</font> recognise, "
                          "assess, and refer.</p>\",\"chair_persons\":\"Dr. Priya Kowalski, Dr. Ines Moreau\","
                          "\"panel_members\":null,\"faculties\":\"Dr. Freya Rahman\",\"parent_cat_id\":"
                        + (isSession ? pid : quoted(std::to_string(session))) + ",\"TID\":" + std::to_string(tid) + "}";
                    ++tid;
                }
            }
        }
        return out + "\n]";
    }();
    return text;
}

// The real app's host on a stage, its feed URL refusing at once (the benchmarks hand the
// reply over themselves).
struct App {
    App()
    {
        rt::Log::setEcho(false);
        platform::Settings s = platform::Settings::load(platform::Settings::defaultPath());
        s.feedUrl = "http://127.0.0.1:9/web/morvil2017/api/request.php?type=cme-live";
        Globals::reset();
        Globals::configure(s);
        stage->addChild(host);
    }
    // Shows the day list and gives it the whole feed.
    void dayList()
    {
        host->showScreen(Screens::DAY_LIST);
        Programme::fetchProgrammeData(std::static_pointer_cast<Programme>(host->screen()), feedText());
    }
    void tapFirstRow()
    {
        ProgrammeRow* row = nullptr;
        find(*host->screen(), row);
        rt::Rect b = row->stageBounds();
        rt::Point p { b.x + b.width / 2, b.y + std::min(b.height / 2, 40.0) };
        stage->pointerDown(p);
        stage->pointerUp(p);
    }
    static void find(const rt::Container& in, ProgrammeRow*& row)
    {
        for (const auto& child : in.children()) {
            if (row)
                return;
            if (auto* r = dynamic_cast<ProgrammeRow*>(child.get()))
                row = r;
            else if (auto* c = dynamic_cast<rt::Container*>(child.get()))
                find(*c, row);
        }
    }
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<Main> host = std::make_shared<Main>();
};

// Made on first use and ended by main while Qt and the clock its timers run on still live.
std::unique_ptr<App>& appHolder()
{
    static std::unique_ptr<App> a;
    return a;
}

App& app()
{
    if (!appHolder())
        appHolder() = std::make_unique<App>();
    return *appHolder();
}

#ifdef CONF_HAVE_SIMDJSON
void BM_SimdjsonParse(benchmark::State& state)
{
    simdjson::dom::parser parser;
    const simdjson::padded_string bytes(feedText());
    for (auto _ : state) {
        simdjson::dom::element doc;
        auto error = parser.parse(bytes).get(doc);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * feedText().size()));
}
BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMillisecond);
#endif

// The platform's JSON reader alone, without making records.
void BM_JsonValueParse(benchmark::State& state)
{
    for (auto _ : state) {
        auto value = platform::JsonValue::parse(feedText());
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * feedText().size()));
}
BENCHMARK(BM_JsonValueParse)->Unit(benchmark::kMillisecond);

// The feed as the day list parses it: JSON text to records of field texts.
void BM_FeedParse(benchmark::State& state)
{
    for (auto _ : state) {
        auto records = ProgrammeModel::parseFeed(feedText());
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * feedText().size()));
}
BENCHMARK(BM_FeedParse)->Unit(benchmark::kMillisecond);

// The whole reply on the day list: parse, store, distinct days and their rows.
void BM_ReplyToDayRows(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        app().host->showScreen(Screens::DAY_LIST);
        auto screen = std::static_pointer_cast<Programme>(app().host->screen());
        state.ResumeTiming();
        Programme::fetchProgrammeData(screen, feedText());
    }
}
BENCHMARK(BM_ReplyToDayRows)->Unit(benchmark::kMillisecond);

// One tap at each level: the filter over the whole feed and the next screen with its rows.
void BM_Tap(benchmark::State& state)
{
    const ScreenId from = static_cast<ScreenId>(state.range(0));
    app().dayList();
    for (ScreenId id = Screens::DAY_LIST; id < from; ++id)
        app().tapFirstRow();
    for (auto _ : state) {
        state.PauseTiming();
        app().host->showScreen(from);
        if (from == Screens::DAY_LIST)
            Programme::fetchProgrammeData(std::static_pointer_cast<Programme>(app().host->screen()), feedText());
        state.ResumeTiming();
        app().tapFirstRow();
    }
    state.SetLabel(from == Screens::DAY_LIST ? "day (HALL_ARR)"
            : from == Screens::HALL_LIST     ? "hall (SESSION_ARR)"
            : from == Screens::SESSION_LIST  ? "session (DETAILS_ARR)"
                                             : "talk (details screen)");
}
BENCHMARK(BM_Tap)
    ->Arg(Screens::DAY_LIST)
    ->Arg(Screens::HALL_LIST)
    ->Arg(Screens::SESSION_LIST)
    ->Arg(Screens::TALK_LIST)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchMain(argc, argv, [] { appHolder().reset(); });
}
