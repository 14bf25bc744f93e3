#pragma once

// What the app's screen benchmarks share: the real host on a stage, made once Qt stands and
// gone before it, with every figure set against one reference benchmark of the same run.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchMain.h"
#include "bench/RatioReporter.h"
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

// The app of the benchmark that runs: made in runBenchmarks, null outside it.
inline BenchApp* theApp = nullptr;

// Runs the benchmarks offscreen with the app made first and gone before Qt's application
// object, each figure set against the reference's.
inline int runBenchmarks(int argc, char** argv, const char* reference, const char* what)
{
    std::unique_ptr<BenchApp> app;
    RatioReporter reporter(reference, what);
    return benchMain(
        argc, argv, &reporter,
        [&] {
            app = std::make_unique<BenchApp>();
            theApp = app.get();
        },
        [&] {
            theApp = nullptr;
            app.reset();
        });
}
