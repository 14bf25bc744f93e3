// The worst inputs of each reader: peak memory over the process before the read (the input
// already held) and the time of the read. Each case runs in a child process of its own, so
// that its peak is its own (the peak is reset through /proc/self/clear_refs).
//   build/bench_hostile_bench --benchmark_counters_tabular=true
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "model/ProgrammeModel.h"
#include "platform/JsonValue.h"
#include "platform/Settings.h"
#include "platform/XmlDocument.h"

namespace {

// Decimal, while the kernel counts in units of 1024 bytes, so each memory figure is multiplied by
// 1024 before it is divided by this.
constexpr std::size_t MB = 1000 * 1000;

// Whole units only, never more than the given bytes: repeat("0,", 5) gives "0,0,". The unit must
// not be empty, because the loop ends only as the text grows.
std::string repeat(const std::string& unit, std::size_t bytes)
{
    std::string out;
    // Reserved in one go, so the text is never moved while it grows.
    out.reserve(bytes + unit.size());
    while (out.size() + unit.size() <= bytes)
        out += unit;
    return out;
}

// The last 0 stands outside the repeat because each unit ends in a comma. For 16 MB that makes
// 8,000,000 zeros in 16,000,001 bytes. Needs at least 2 bytes, or the unsigned subtraction wraps.
std::string zeros(std::size_t bytes) { return "[" + repeat("0,", bytes - 2) + "0]"; }

// Reads one figure of this process from its status file. The field is given with its colon; stol
// skips the blanks after it and stops before the unit. -1 if no line starts with the field.
long kiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// Crosses the pipe as raw bytes, so it must stay trivially copyable: no strings or other owning
// members.
struct Measured {
    double seconds;
    long peakKiB; // over the resident size before the read
    long keptKiB; // the same once the read is over and what it made is gone
    std::size_t inputBytes;
};

// Makes the input and reads it in a child; the child reports what it measured.
Measured measure(const std::function<std::string()>& make, const std::function<void(const std::string&)>& read)
{
    int fds[2];
    if (pipe(fds) != 0)
        return { 0, -1, -1, 0 };
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Made in the child, so that the parent's memory does not grow from case to case.
        std::string input = make();
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
        const long before = kiB("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        read(input);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The braces evaluate from left to right, after the time was taken, so reading the status
        // file does not count as reading time.
        Measured m { seconds, kiB("VmHWM:") - before, kiB("VmRSS:") - before, input.size() };
        (void)!::write(fds[1], &m, sizeof m);
        // Leaves without exit handlers and without flushing stdio buffers copied from the parent,
        // which could otherwise print the parent's pending output twice.
        _exit(0);
    }
    // The parent must give up its own writing end, or the read below would wait forever for a
    // child that died without writing.
    close(fds[1]);
    // These values remain if the child ends before it reports: time 0 and sizes of -1.
    Measured m { 0, -1, -1, 0 };
    (void)!::read(fds[0], &m, sizeof m);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return m;
}

void report(benchmark::State& state, const std::function<std::string()>& make,
    const std::function<void(const std::string&)>& read)
{
    for (auto _ : state) {
        // A fresh child for each iteration. For example, a peak of 15,625 KiB is 16,000,000 bytes,
        // shown as 16 MB.
        const Measured m = measure(make, read);
        state.SetIterationTime(m.seconds);
        state.counters["input_MB"] = static_cast<double>(m.inputBytes) / MB;
        state.counters["peak_MB"] = static_cast<double>(m.peakKiB) * 1024 / MB;
        state.counters["times_input"] = static_cast<double>(m.peakKiB) * 1024 / static_cast<double>(m.inputBytes);
        state.counters["kept_MB"] = static_cast<double>(m.keptKiB) * 1024 / MB;
    }
}

void feed(const std::string& text)
{
    // Local, so the records are freed before the kept figure is taken.
    std::optional<std::vector<ProgrammeRecord>> records;
    benchmark::DoNotOptimize(ProgrammeModel::readFeedInto(text, records));
}

void feedWithJsonValue(const std::string& text)
{
    benchmark::DoNotOptimize(ProgrammeModel::readFeedWithJsonValue(text));
}

void json(const std::string& text) { benchmark::DoNotOptimize(platform::JsonValue::parse(text)); }

void notices(const std::string& text)
{
    auto doc = platform::XmlDocument::parse(text, { "notifications" });
    benchmark::DoNotOptimize(doc ? doc->rootChildren("notifications") : std::vector<platform::XmlElement> {});
}

// Copies the default settings to the path with the value of one key replaced, up to the end of its
// line. The default file must hold the key spelt exactly as below. The text is returned only so
// that its size is reported; the reader opens the file instead.
std::string settingsWithLongPrefix(const std::string& path)
{
    std::ifstream in(platform::Settings::defaultPath());
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string key = "user_prefix = ";
    const auto at = text.find(key) + key.size();
    text.replace(at, text.find('\n', at) - at, std::string(50000, 'M'));
    std::ofstream(path) << text;
    return text;
}

void loadSettings(const std::string& path)
{
    // A refusal is an expected outcome here and counts as a finished read. Another exception would
    // end the child before it reports.
    try {
        (void)platform::Settings::load(path);
    } catch (const platform::Settings::Error&) {
    }
}

// Both functions run in the child, and only the time and memory of read are measured.
struct Case {
    const char* name;
    std::function<std::string()> make;
    std::function<void(const std::string&)> read;
};

std::vector<Case> cases(const std::string& settingsPath)
{
    // Shared by two cases, so both readers get the same text: 842,105 records of 19 bytes, then an
    // empty one that takes up the last comma.
    const auto smallestRecords = [] { return "[" + repeat("{\"session_date\":0},", 16 * MB) + "{}]"; };
    return {
        { "FeedOfZeros", [] { return zeros(16 * MB); }, feed },
        { "FeedOfZerosPlatformReader", [] { return zeros(16 * MB); }, feedWithJsonValue },
        { "FeedOfSmallestRecords", smallestRecords, feed },
        { "FeedOfSmallestRecordsPlatformReader", smallestRecords, feedWithJsonValue },
        { "JsonOfZeros", [] { return zeros(16 * MB); }, json },
        { "JsonOfEmptyArrays", [] { return "[" + repeat("[],", 16 * MB) + "[]]"; }, json },
        { "JsonOfOneItemArrays", [] { return "[" + repeat("[0],", 16 * MB) + "[]]"; }, json },
        { "NoticesOfEmptyElements", [] { return "<r>" + repeat("<a/>", 16 * MB) + "</r>"; }, notices },
        { "NoticesOfEmptyNotices", [] { return "<r>" + repeat("<notifications/>", 16 * MB) + "</r>"; }, notices },
        // 0.4 MB referencing one 4 KB entity 100,000 times: refused at its declaration.
        { "NoticesWithAnEntity",
            [] {
                // 400,000 bytes hold 14,814 of these 27-byte elements; expanded, their bodies
                // would come to about 60 MB.
                return "<!DOCTYPE r [<!ENTITY e \"" + std::string(4096, 'x') + "\">]><r>"
                    + repeat("<notifications body=\"&e;\"/>", 4 * MB / 10) + "</r>";
            },
            notices },
        // A 50,000-character user prefix: refused by its length, in one pass.
        { "SettingsWithALongValue", [settingsPath] { return settingsWithLongPrefix(settingsPath); },
            [settingsPath](const std::string&) { loadSettings(settingsPath); } },
    };
}

} // namespace

int main(int argc, char** argv)
{
    // Must outlive the runs, since the settings case writes its file here; the directory is
    // removed when main returns.
    QTemporaryDir dir;
    // Each benchmark captures its case by value, because the list is gone once this loop ends and
    // the runs start later.
    for (const Case& c : cases(dir.filePath("app.ini").toStdString()))
        benchmark::RegisterBenchmark(
            (std::string("BM_") + c.name).c_str(), [c](benchmark::State& state) { report(state, c.make, c.read); })
            ->UseManualTime()
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
