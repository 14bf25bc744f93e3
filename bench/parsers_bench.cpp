/*
 * Times the JSON and XML parsers, and field lookup on parsed JSON, over files from the directory
 * set at build time by CONF_SERVER_DATA_DIR. Each benchmark reads its file before the timed loop,
 * so disk access stays out of the figures.
 */
#include <QFile>
#include <benchmark/benchmark.h>

#include "platform/JsonValue.h"
#include "platform/XmlDocument.h"

// The day list parses the whole programme feed each time it is shown, and the splash the
// notices; these measure both on the shipped sample data.
namespace {

std::string sample(const char* name)
{
    // The macro has to be a string literal, as it is joined to "/" by the compiler.
    QFile file(QString(CONF_SERVER_DATA_DIR "/") + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

void BM_ParseProgrammeFeed(benchmark::State& state)
{
    const std::string feed = sample("programme.json");
    for (auto _ : state) {
        auto value = platform::JsonValue::parse(feed);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_ParseProgrammeFeed);

// Parsing happens once outside the loop, so this times lookup alone. Summing the sizes gives the
// loop a result that the compiler must keep.
void BM_FieldTextsOfEveryRecord(benchmark::State& state)
{
    const auto feed = platform::JsonValue::parse(sample("programme.json"));
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& record : feed->items())
            total += record.fieldText("session_date")->size() + record.fieldText("TID")->size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_FieldTextsOfEveryRecord);

void BM_ParseNotices(benchmark::State& state)
{
    const std::string notices = sample("Notification.xml");
    for (auto _ : state) {
        auto doc = platform::XmlDocument::parse(notices);
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ParseNotices);

} // namespace

BENCHMARK_MAIN();
