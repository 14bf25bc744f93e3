// Opening each screen as its button on home does: the host takes home off, builds the screen
// on the sample data, and the first frame shows it. Each figure is set beside opening the about
// screen, one layout and one text. The venue's run also gives the memory that stays held for
// it once it has been left, its first opening of the run, which decodes the map's overview, and
// the first tap on zoom-in with its frame, which decodes the map itself.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <string>
#include <unistd.h>

#include "BenchSupport.h"
#include "platform/XmlDocument.h"
#include "programme/Programme.h"
#include "runtime/Paths.h"
#include "runtime/Renderer.h"

namespace {

std::string fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The first shown object drawn from that layout symbol, depth first, or null.
rt::DisplayObject* firstOf(const rt::Container& in, const std::string& symbol)
{
    for (const auto& child : in.children()) {
        if (!child->visible())
            continue;
        if (child->symbol() == symbol)
            return child.get();
        if (auto* c = dynamic_cast<const rt::Container*>(child.get()))
            if (rt::DisplayObject* deeper = firstOf(*c, symbol))
                return deeper;
    }
    return nullptr;
}

void tapFirst(const std::string& symbol)
{
    rt::DisplayObject* row = firstOf(*theApp->host->screen(), symbol);
    if (!row) {
        std::fprintf(stderr, "screens_bench: no %s shown\n", symbol.c_str());
        std::exit(1);
    }
    const rt::Rect b = row->stageBounds();
    const rt::Point p { b.x + b.width / 2, b.y + std::min(b.height / 2, 40.0) };
    theApp->stage->pointerDown(p);
    theApp->stage->pointerUp(p);
}

// What the screens read, as a run holds it: the shipped hotels, the local server's sample
// notices and programme, and the first row tapped at each level of the drill-down.
void loadSampleData()
{
    // Loads that the screens start are refused at once, on loopback.
    Globals::SERVER_URL = "http://127.0.0.1:9/";
    const QString data = CONF_SERVER_DATA_DIR;
    Globals::HOTEL_XMLLIST
        = platform::XmlDocument::parse(fileText(QString::fromStdString(rt::Paths::assets()) + "/hotels.xml"))
              ->rootChildren("option");
    Globals::NOTIFICATION_XMLLIST
        = platform::XmlDocument::parse(fileText(data + "/Notification.xml"))->rootChildren("notifications");
    theApp->host->showScreen(Screens::DAY_LIST);
    Programme::fetchProgrammeData(
        std::static_pointer_cast<Programme>(theApp->host->screen()), fileText(data + "/programme.json"));
    for (const char* row : { "Day_Comp", "Header_Comp", "Session_Comp", "Details_Comp" })
        tapFirst(row);
    theApp->host->showScreen(Screens::NOTICES);
    tapFirst("Notification_Comp");
}

double residentMB()
{
    // What the allocator still holds of freed blocks is given back first: only what is in use
    // counts.
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Shows a screen and draws its first frame.
void open(ScreenId id, rt::Renderer& renderer)
{
    theApp->host->showScreen(id);
    benchmark::DoNotOptimize(renderer.frame().constBits());
}

// Lets the loads that a screen started end, refused.
void settle() { QCoreApplication::processEvents(); }

void BM_OpenScreen(benchmark::State& state)
{
    static const bool loaded = (loadSampleData(), true);
    (void)loaded;
    const auto id = static_cast<ScreenId>(state.range(0));
    const ScreenId from = id == Screens::HOME ? Screens::ABOUT : Screens::HOME;
    rt::Renderer renderer(*theApp->stage);
    // Memory before the venue was first shown, with the about screen up, the first opening of
    // the run and its first zoom-in.
    static double beforeVenue = 0, firstVenueMs = 0, firstZoomInMs = 0;
    if (id == Screens::VENUE && beforeVenue == 0) {
        open(Screens::ABOUT, renderer);
        settle();
        beforeVenue = residentMB();
        QElapsedTimer first;
        first.start();
        open(Screens::VENUE, renderer);
        firstVenueMs = static_cast<double>(first.nsecsElapsed()) / 1e6;
        const rt::Rect zoomIn = theApp->stage->findByName("zoomin_btn")->stageBounds();
        const rt::Point p { zoomIn.x + zoomIn.width / 2, zoomIn.y + zoomIn.height / 2 };
        first.restart();
        theApp->stage->pointerDown(p);
        theApp->stage->pointerUp(p);
        benchmark::DoNotOptimize(renderer.frame().constBits());
        firstZoomInMs = static_cast<double>(first.nsecsElapsed()) / 1e6;
    }
    for (auto _ : state) {
        state.PauseTiming();
        open(from, renderer);
        settle();
        state.ResumeTiming();
        open(id, renderer);
    }
    state.SetLabel(theApp->host->screen()->symbol());
    // The contact screen's view goes with it, as its own buttons release it.
    Globals::releaseWebView(Globals::WEBVIEW);
    settle();
    if (id == Screens::VENUE) {
        open(Screens::ABOUT, renderer);
        settle();
        state.counters["heldMB"] = residentMB() - beforeVenue;
        state.counters["firstMs"] = firstVenueMs;
        state.counters["firstZoomInMs"] = firstZoomInMs;
    }
}
// The about screen first: the others are set beside it.
BENCHMARK(BM_OpenScreen)
    ->Arg(Screens::ABOUT)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (ScreenId id = Screens::HOME; id <= Screens::LAST; ++id)
            if (id != Screens::ABOUT)
                b->Arg(id);
    })
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv, "BM_OpenScreen/12", "opening the about screen"); }
