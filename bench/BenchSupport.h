#pragma once

// What the app's benchmarks share: the real host on a stage, and a reporter that sets every
// figure against one reference benchmark of the same run.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bin/ScreenTable.h"
#include "host/Globals.h"
#include "host/Main.h"
#include "host/Screen.h"
#include "platform/Settings.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/ManualClock.h"
#include "runtime/Stage.h"

// The real app's host on a stage, its feed URL refusing at once (the benchmarks hand the
// replies over themselves). Time moves only when a benchmark advances the clock, which is
// made first so that it ends last: every timer of the host and its screens ends before it.
// Made in main() and gone before the application object is.
struct BenchApp {
    BenchApp()
    {
        rt::Log::setEcho(false);
        platform::Settings s = platform::Settings::load(platform::Settings::defaultPath());
        s.feedUrl = "http://127.0.0.1:9/web/morvil2017/api/request.php?type=cme-live";
        Globals::reset();
        Globals::configure(s);
        stage->addChild(host);
    }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    // The first object of type T below the container, depth first, or null.
    template <typename T>
    static T* find(const rt::Container& in)
    {
        for (const auto& child : in.children()) {
            if (auto* found = dynamic_cast<T*>(child.get()))
                return found;
            if (auto* c = dynamic_cast<const rt::Container*>(child.get()))
                if (T* deeper = find<T>(*c))
                    return deeper;
        }
        return nullptr;
    }

    rt::ManualClock clock;
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<Main> host = std::make_shared<Main>(conferenceScreens());
};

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

// Prints the table as usual, then each figure as a multiple of the reference's.
class AgainstReporter : public benchmark::ConsoleReporter {
public:
    AgainstReporter(std::string reference, std::string what)
        : reference_(std::move(reference))
        , what_(std::move(what))
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            figures_.push_back({ run.benchmark_name() + (run.report_label.empty() ? "" : " " + run.report_label),
                run.GetAdjustedRealTime(), run.time_unit });
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const Figure* ref = nullptr;
        for (const auto& f : figures_)
            if (f.name == reference_)
                ref = &f;
        if (!ref || ref->time <= 0)
            return;
        for (const auto& f : figures_)
            if (&f != ref)
                std::printf(
                    "%-48s %10.3f ms  %6.2f x %s\n", f.name.c_str(), inMs(f), inMs(f) / inMs(*ref), what_.c_str());
    }

private:
    struct Figure {
        std::string name;
        double time;
        benchmark::TimeUnit unit;
    };
    static double inMs(const Figure& f) { return f.time * 1000.0 / benchmark::GetTimeUnitMultiplier(f.unit); }
    std::string reference_, what_;
    std::vector<Figure> figures_;
};

// The app of the benchmark that runs: made in runBenchmarks, null outside it.
inline BenchApp* theApp = nullptr;

// Runs the benchmarks offscreen with the app made first and gone before Qt's application
// object, each figure set against the reference's.
inline int runBenchmarks(int argc, char** argv, const char* reference, const char* what)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        BenchApp app;
        theApp = &app;
        AgainstReporter reporter(reference, what);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        theApp = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
