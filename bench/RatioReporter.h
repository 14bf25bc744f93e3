#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints the table as usual, then each named run against another of the same run, so that a
// figure reads the same on any machine.
class RatioReporter : public benchmark::ConsoleReporter {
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

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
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
        ConsoleReporter::Finalize();
        for (const auto& ratio : ratios_) {
            auto run = times_.find(ratio.run), against = times_.find(ratio.against);
            if (run == times_.end() || against == times_.end() || against->second.first <= 0)
                continue;
            std::printf("%s: %.3f %s, %.2f times %s (%.3f %s)\n", ratio.run.c_str(), run->second.first,
                run->second.second.c_str(), run->second.first / against->second.first, ratio.what.c_str(),
                against->second.first, against->second.second.c_str());
        }
    }

private:
    std::vector<Ratio> ratios_;
    std::string reference_, what_;
    std::map<std::string, std::pair<double, std::string>> times_;
};
