#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Shows the runs as the library's own flags say (--benchmark_format, --benchmark_color, ...), then
// each named run against another of the same run, so that a figure reads the same on any machine.
// The ratios follow the console table on standard output; with another format they go to standard
// error, so that standard output stays the JSON or CSV that tools read.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    struct Ratio {
        std::string run;
        std::string against;
        std::string what; // the other run in words: "one fill of the frame"
    };
    explicit RatioReporter(std::vector<Ratio> ratios)
        : ratios_(std::move(ratios))
    {
    }
    // Every run of the binary against one reference run.
    RatioReporter(std::string reference, std::string what)
        : reference_(std::move(reference))
        , what_(std::move(what))
    {
    }

    bool ReportContext(const Context& context) override
    {
        // The library reads its flags in benchmark::Initialize, after this object was made.
        display_ = benchmark::CreateDefaultDisplayReporter();
        return display_->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        display_->ReportRuns(runs);
        // With repetitions, the median stands for the run.
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                const std::string name = run.run_name.str();
                if (!times_.count(name) && !reference_.empty() && name != reference_)
                    ratios_.push_back({ name, reference_, what_ });
                times_[name] = { run.GetAdjustedRealTime(), benchmark::GetTimeUnitString(run.time_unit) };
            }
    }
    void Finalize() override
    {
        if (!display_)
            return;
        display_->Finalize();
        std::ostream& out = dynamic_cast<benchmark::ConsoleReporter*>(display_) ? display_->GetOutputStream()
                                                                                : display_->GetErrorStream();
        for (const auto& ratio : ratios_) {
            auto run = times_.find(ratio.run), against = times_.find(ratio.against);
            if (run == times_.end() || against == times_.end() || against->second.first <= 0)
                continue;
            char line[512];
            std::snprintf(line, sizeof line, "%s: %.3f %s, %.2f times %s (%.3f %s)\n", ratio.run.c_str(),
                run->second.first, run->second.second.c_str(), run->second.first / against->second.first,
                ratio.what.c_str(), against->second.first, against->second.second.c_str());
            out << line;
        }
    }

private:
    benchmark::BenchmarkReporter* display_ = nullptr; // the library's own, which it keeps
    std::vector<Ratio> ratios_;
    std::string reference_, what_;
    std::map<std::string, std::pair<double, std::string>> times_;
};
