// The frame that follows a screen change: the session list of one hall, 125 sessions as on a
// 20,000-record feed, painted whole at 1080x1920 (bench_render_bench gives one fill of that
// frame). What makes later frames cheap must not make this one dearer.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Screen.h"
#include "bench/BenchMain.h"
#include "programme/ProgrammeRow.h"
#include "runtime/Log.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Wait.h"

namespace {

constexpr int kSessions = 125, kTalksPerSession = 4;

// One day, one hall: each session record followed by the records of its talks.
std::string hallFeed()
{
    auto field
        = [](const char* name, const std::string& value) { return "\"" + std::string(name) + "\":\"" + value + "\","; };
    std::string out = "[";
    int id = 5000;
    for (int s = 0; s < kSessions; ++s) {
        const int session = id;
        for (int t = 0; t <= kTalksPerSession; ++t, ++id) {
            if (id > 5000)
                out += ",";
            out += "{" + field("session_date", "12-10-2017") + field("hall_name", "Hall 1 - Conference Centre")
                + field("session_time_from", "09:00") + field("session_time_to", "09:20")
                + field("topic_name", (t == 0 ? "Session " : "Talk ") + std::to_string(id))
                + field("topic_description", "<p><b>Talk " + std::to_string(id) + "</b></p><p>A review.</p>")
                + field("chair_persons", "Dr. Priya Kowalski, Dr. Ines Moreau") + field("faculties", "Dr. Freya Rahman")
                + "\"parent_cat_id\":\"" + (t == 0 ? std::string("100") : std::to_string(session))
                + "\",\"TID\":" + std::to_string(id) + "}";
        }
    }
    return out + "]";
}

// The rows below a holder of the current screen, in drawing order.
void collectRows(const rt::Container& in, std::vector<const ProgrammeRow*>& out)
{
    for (const auto& child : in.children()) {
        if (const auto* row = dynamic_cast<const ProgrammeRow*>(child.get()))
            out.push_back(row);
        else if (const auto* c = dynamic_cast<const rt::Container*>(child.get()))
            collectRows(*c, out);
    }
}

std::vector<const ProgrammeRow*> rows(const rt::Stage& stage, const char* holder)
{
    std::vector<const ProgrammeRow*> out;
    if (auto root = std::dynamic_pointer_cast<rt::Container>(stage.findByName(holder)))
        collectRows(*root, out);
    return out;
}

// The app on the local server, which serves the hall's feed; at the hall list of its day.
struct Session {
    Session()
    {
        rt::Log::setEcho(false);
        if (!app.startServerWith({ { "programme.json", hallFeed() } }))
            return;
        app.startApp();
        if (!app.waitForScreen(Screens::HOME))
            return;
        app.main->showScreen(Screens::DAY_LIST);
        if (!waitUntil([&] { return !rows(*app.stage, "dayholder_mc").empty(); }))
            return;
        app.tapObject(*rows(*app.stage, "dayholder_mc").front()); // the day: its halls
        ready = app.main->currentScreen() == Screens::HALL_LIST;
    }
    AppFixture app;
    bool ready = false;
    rt::Renderer renderer { *app.stage };
};

std::unique_ptr<Session> session;

void BM_SessionListFirstFrame(benchmark::State& state)
{
    if (!session)
        session = std::make_unique<Session>();
    Session& s = *session;
    if (!s.ready) {
        state.SkipWithError("the hall list did not come up");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        s.app.main->showScreen(Screens::HALL_LIST);
        (void)s.renderer.frame();
        s.app.tapObject(*rows(*s.app.stage, "titleholder_mc").front()); // the hall: its sessions
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.renderer.frame().constBits());
    }
    state.counters["rows"] = static_cast<double>(rows(*s.app.stage, "detailsholder_mc").size());
    state.counters["painted"] = s.renderer.paintedLastFrame();
}
BENCHMARK(BM_SessionListFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The app's timers run on Qt's clock.
    return benchMain(argc, argv, [] { session.reset(); });
}
