// The programme browser on a large feed: 20,000 records, about 10 MB. Each figure is set
// against simdjson's parse of the same bytes, the fastest JSON parser on these machines.
#include <benchmark/benchmark.h>
#include <string>

#include "BenchSupport.h"
#include "host/ListRow.h"
#include "model/ProgrammeModel.h"
#include "platform/JsonValue.h"
#include "programme/Programme.h"
#include "runtime/Renderer.h"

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

struct Drill {
    BenchApp& app = *theApp;
    // Shows the day list and gives it the whole feed.
    void dayList() const
    {
        app.host->showScreen(Screens::DAY_LIST);
        Programme::fetchProgrammeData(std::static_pointer_cast<Programme>(app.host->screen()), feedText());
    }
    void tapFirstRow() const
    {
        ListRow* row = BenchApp::find<ListRow>(*app.host->screen());
        rt::Rect b = row->stageBounds();
        rt::Point p { b.x + b.width / 2, b.y + std::min(b.height / 2, 40.0) };
        app.stage->pointerDown(p);
        app.stage->pointerUp(p);
    }
    // From the day list down to the screen with that number, tapping the first row each time.
    void reach(ScreenId to) const
    {
        dayList();
        for (ScreenId id = Screens::DAY_LIST; id < to; ++id)
            tapFirstRow();
    }
};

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
        theApp->host->showScreen(Screens::DAY_LIST);
        auto screen = std::static_pointer_cast<Programme>(theApp->host->screen());
        state.ResumeTiming();
        Programme::fetchProgrammeData(screen, feedText());
    }
}
BENCHMARK(BM_ReplyToDayRows)->Unit(benchmark::kMillisecond);

// The same reply when no feed was held before: every record is made anew.
void BM_FirstReplyToDayRows(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Globals::PROGRAMME_JSON_DATA.reset();
        theApp->host->showScreen(Screens::DAY_LIST);
        auto screen = std::static_pointer_cast<Programme>(theApp->host->screen());
        state.ResumeTiming();
        Programme::fetchProgrammeData(screen, feedText());
    }
}
BENCHMARK(BM_FirstReplyToDayRows)->Unit(benchmark::kMillisecond);

// One tap at each level: the filter over the whole feed and the next screen with its rows.
void BM_Tap(benchmark::State& state)
{
    const ScreenId from = static_cast<ScreenId>(state.range(0));
    const Drill drill;
    drill.reach(from);
    for (auto _ : state) {
        state.PauseTiming();
        theApp->host->showScreen(from);
        if (from == Screens::DAY_LIST)
            Programme::fetchProgrammeData(std::static_pointer_cast<Programme>(theApp->host->screen()), feedText());
        state.ResumeTiming();
        drill.tapFirstRow();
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

// The first whole frame of the session list of 125 rows, just built: the texts of the rows
// that show are laid out and drawn for the first time here.
void BM_FirstFrameOfSessionList(benchmark::State& state)
{
    const Drill drill;
    drill.reach(Screens::SESSION_LIST);
    rt::Renderer renderer(*theApp->stage);
    for (auto _ : state) {
        state.PauseTiming();
        theApp->host->showScreen(Screens::SESSION_LIST);
        renderer.invalidateAll();
        state.ResumeTiming();
        benchmark::DoNotOptimize(renderer.frame().constBits());
    }
    state.counters["painted"] = renderer.paintedLastFrame();
}
BENCHMARK(BM_FirstFrameOfSessionList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, "BM_SimdjsonParse", "simdjson's parse of the feed");
}
