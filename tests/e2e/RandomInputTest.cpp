#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <set>

#include "runtime/Layout.h"
#include "tests/support/AppProcess.h"
#include "tests/support/LocalServer.h"

namespace {

// Random taps, drags and keys over every screen of the real binary, under the sanitizers,
// against the local server. The run is one long script; the app is started again wherever it
// stops early (the back key on the home screen closes it, a tap on a name that is not shown
// ends the script), so the whole script is played. One run plays against a server whose
// feed and notices are padded with elements that are not records and with long values.
//
// The test command plays a fixed set of seeds, so that a red run is red again on replay.
// RANDOM_INPUT_SEED=N plays the runs from base N (the seed each run prints), =clock from the
// time of day; RANDOM_INPUT_ACTIONS sets the actions per run. The longer clock-seeded run is
// the CTest label "random" (ctest -L random), outside the default run.

constexpr std::uint64_t FIXED_BASE_SEED = 20171012;
constexpr int DEFAULT_ACTIONS_PER_RUN = 600;

std::uint64_t baseSeed()
{
    const char* given = std::getenv("RANDOM_INPUT_SEED");
    if (!given || !*given)
        return FIXED_BASE_SEED;
    if (std::string(given) == "clock")
        return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007u;
    return std::strtoull(given, nullptr, 10);
}

int actionsPerRun()
{
    const char* given = std::getenv("RANDOM_INPUT_ACTIONS");
    const int actions = given ? std::atoi(given) : 0;
    return actions > 0 ? actions : DEFAULT_ACTIONS_PER_RUN;
}

std::string repeated(const std::string& unit, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

// The sample data with its feed and notices padded: every other element of the feed is no
// record (numbers, arrays, empty objects), a long run of zeros ends it, and the notices
// document holds thousands of elements that are not notices and one notice of 2,000
// characters. The app must read them all within its bounds and still show every screen.
bool writeHostileData(const QString& folder)
{
    const QDir sample(QStringLiteral(CONF_SERVER_DATA_DIR));
    for (const QString& name : sample.entryList(QDir::Files))
        if (!QFile::copy(sample.filePath(name), folder + "/" + name))
            return false;
    if (!QDir().mkpath(folder + "/site/map")
        || !QFile::copy(sample.filePath("site/map/Morvil_Contact.html"), folder + "/site/map/Morvil_Contact.html"))
        return false;
    auto rewrite = [&](const QString& name, const std::function<QByteArray(QByteArray)>& change) {
        QFile file(folder + "/" + name);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray changed = change(file.readAll());
        file.close();
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(changed) == changed.size();
    };
    const bool feed = rewrite("programme.json", [](QByteArray text) {
        text.replace("\n },", "\n }, 0, [[]], {}, \"x\", null, [0,[0]],");
        const qsizetype end = text.lastIndexOf(']');
        return text.left(end) + QByteArray::fromStdString(", " + repeated("0,", 200000) + "[]]");
    });
    const bool notices = rewrite("Notification.xml", [](QByteArray text) {
        const QByteArray padding = QByteArray::fromStdString(repeated("<a/><b x=\"1\"><notifications/></b>", 5000)
            + "<notifications body=\"" + repeated("Long notice text ", 118) + "\" Pdate=\"10/11/2017 7:30:00 AM\" />");
        return text.replace("</NewDataSet>", padding + "</NewDataSet>");
    });
    return feed && notices;
}

// What a random tap can aim at by name: the buttons of every layout and the list items.
std::vector<std::string> tapTargets()
{
    std::set<std::string> names;
    const QDir dir(QString::fromStdString(rt::Layout::directory()));
    const QRegularExpression button("\"name\"\\s*:\\s*\"(\\w+_btn)\"");
    for (const QString& entry : dir.entryList({ "*.json" })) {
        if (entry.endsWith("_Comp.json"))
            names.insert(entry.chopped(5).toStdString());
        QFile file(dir.filePath(entry));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto matches = button.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext())
            names.insert(matches.next().captured(1).toStdString());
    }
    return { names.begin(), names.end() };
}

// A seeded script of count actions, each followed by a short wait. Before each back key the
// script marks how far it got (`opened` writes a file), so that a run the key closed can go on
// after it.
std::vector<std::string> randomScript(
    std::uint64_t seed, int count, const std::vector<std::string>& targets, const std::string& marks)
{
    std::mt19937_64 random(seed);
    auto below = [&](std::uint64_t n) { return static_cast<int>(random() % n); };
    auto point = [&] { return std::to_string(below(1080)) + " " + std::to_string(below(1920)); };
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const int kind = below(100);
        if (kind < 50) { // a tap at a random point
            const std::string at = point();
            lines.push_back("press " + at);
            lines.push_back("release " + at);
        } else if (kind < 80) { // a drag, mostly along one axis, as lists are scrolled
            int x = below(1080), y = below(1920);
            const int dx = below(3) == 0 ? below(201) - 100 : 0, dy = below(201) - 100;
            lines.push_back("press " + std::to_string(x) + " " + std::to_string(y));
            for (int step = below(8); step >= 0; --step) {
                x += dx;
                y += dy;
                lines.push_back("move " + std::to_string(x) + " " + std::to_string(y));
            }
            lines.push_back("release " + std::to_string(x) + " " + std::to_string(y));
        } else if (kind < 85) { // a press or a release alone
            lines.push_back((below(2) ? "press " : "release ") + point());
        } else if (kind < 90) {
            lines.push_back("tap " + targets[static_cast<std::size_t>(below(targets.size()))]
                + (below(3) == 0 ? "#" + std::to_string(below(4)) : ""));
        } else if (kind < 97) {
            lines.push_back("opened " + marks + "/" + std::to_string(lines.size() + 1));
            lines.push_back("key back");
        } else {
            static const char* keys[] = { "menu", "enter", "escape", "a", "space" };
            lines.push_back(std::string("key ") + keys[below(5)]);
        }
        // Mostly quick, now and then long enough for a load or an animation to finish.
        lines.push_back("wait " + std::to_string(below(20) == 0 ? 200 + below(400) : below(40)));
    }
    return lines;
}

// The line of the last mark written, 0 when none was.
std::size_t lastMark(const std::string& marks)
{
    std::size_t last = 0;
    for (const QString& name : QDir(QString::fromStdString(marks)).entryList(QDir::Files))
        last = std::max<std::size_t>(last, name.toULongLong());
    return last;
}

bool sanitizerReport(const std::string& output)
{
    return output.find("Sanitizer") != std::string::npos || output.find("runtime error:") != std::string::npos;
}

struct RandomRun {
    const char* name;
    int offset; // the run's seed is the base seed plus this
    bool hostileData;
};

void PrintTo(const RandomRun& run, std::ostream* out) { *out << run.name; }

class RandomInput : public testing::TestWithParam<RandomRun> { };

} // namespace

TEST_P(RandomInput, TapsDragsAndKeysNeverCrashTheApp)
{
    const RandomRun& params = GetParam();
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    if (params.hostileData) {
        ASSERT_TRUE(QDir().mkpath(data) && writeHostileData(data));
    }
    LocalServer server(params.hostileData ? data.toStdString() : std::string());
    ASSERT_TRUE(server.start()) << server.error();
    const std::string config = dir.filePath("app.ini").toStdString();
    ASSERT_TRUE(testsupport::writeConfig(config, server.baseUrl()));
    const std::string marks = dir.filePath("marks").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(marks)));

    const std::uint64_t base = baseSeed();
    const std::uint64_t seed = base + static_cast<std::uint64_t>(params.offset);
    const int actions = actionsPerRun();
    std::cout << "random input: seed " << seed << " (RANDOM_INPUT_SEED=" << base << " RANDOM_INPUT_ACTIONS=" << actions
              << " --gtest_filter='*RandomInput*" << params.name << "')" << std::endl;
    const auto script = randomScript(seed, actions, tapTargets(), marks);
    const QRegularExpression failedLine("script line (\\d+): (.*)");

    std::size_t from = 0; // where the next start begins in the script
    int starts = 0, closedByBack = 0, missedTaps = 0;
    std::set<std::string> seen; // the development log's distinct lines, a rough measure of the ground covered
    while (from < script.size()) {
        ASSERT_LT(++starts, 400) << "seed " << seed << ": the app keeps stopping";
        std::vector<std::string> lines { "waitlog HOME 30000" };
        lines.insert(lines.end(), script.begin() + static_cast<std::ptrdiff_t>(from), script.end());
        lines.push_back("opened " + marks + "/done");
        QDir(QString::fromStdString(marks)).removeRecursively();
        QDir().mkpath(QString::fromStdString(marks));
        const auto run = testsupport::runApp(lines, config, { "--arch", "ARM" }, 120000);
        const std::string context = "seed " + std::to_string(seed) + ", start " + std::to_string(starts)
            + " at script line " + std::to_string(from + 1) + ":\n" + run.output;
        ASSERT_FALSE(sanitizerReport(run.output)) << context;
        seen.insert(run.logLines.begin(), run.logLines.end());
        if (run.exitCode == 0) {
            if (QFile::exists(QString::fromStdString(marks + "/done")))
                break;
            // The back key after the last mark closed the app; the run goes on after that key.
            const std::size_t mark = lastMark(marks); // the mark's line in the script, from 1
            ASSERT_GT(mark, from) << "the app closed without a back key; " << context;
            from = mark + 1;
            ++closedByBack;
            continue;
        }
        // A tap on a name that is not shown ends the script; anything else is a fault.
        const auto failure = failedLine.match(QString::fromStdString(run.output));
        ASSERT_EQ(run.exitCode, 1) << context;
        ASSERT_TRUE(failure.hasMatch()) << context;
        const std::size_t line = failure.captured(1).toULongLong();
        ASSERT_TRUE(failure.captured(2).startsWith("tap ") && line > 1) << context;
        from += line - 1;
        ++missedTaps;
    }
    std::cout << "random input: " << actions << " actions in " << starts << " starts (" << closedByBack
              << " closed by the back key, " << missedTaps << " after a tap on a name not shown); " << seen.size()
              << " distinct log lines" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput,
    testing::Values(RandomRun { "First", 0, false }, RandomRun { "Second", 1, false }, RandomRun { "Third", 2, false },
        RandomRun { "HostileData", 3, true }),
    [](const auto& info) { return std::string(info.param.name); });
