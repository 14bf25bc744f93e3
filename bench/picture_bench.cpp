// Pictures a layout may name: the shipped venue map read and decoded, against a file whose
// header gives 50000x50000 pixels, which is refused from its header. Peak memory: run one case
// under /usr/bin/time -v (--benchmark_filter=...).
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>

#include "bench/BenchMain.h"
#include "bench/RatioReporter.h"
#include "runtime/LayoutError.h"
#include "runtime/Picture.h"

namespace {

void BM_VenueMap(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::Picture::fromAsset("pictures/venue_map.png"));
}
BENCHMARK(BM_VenueMap)->Unit(benchmark::kMillisecond);

// A PNG whose header gives 50000x50000 pixels (10 GB decoded), with one small data chunk.
void BM_RefusedFromItsHeader(benchmark::State& state)
{
    static const char huge[]
        = "\x89PNG\r\n\x1a\n"
          "\x00\x00\x00\x0dIHDR\x00\x00\xc3\x50\x00\x00\xc3\x50\x08\x06\x00\x00\x00\x4b\xaf\x3d\xca"
          "\x00\x00\x00\x0bIDAT\x78\x9c\x63\x60\x40\x05\x00\x00\x10\x00\x01\x39\xbd\x8f\x65"
          "\x00\x00\x00\x00IEND\xae\x42\x60\x82";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(huge, sizeof huge - 1) != sizeof huge - 1) {
        state.SkipWithError("cannot write the picture");
        return;
    }
    file.close();
    int refused = 0;
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(rt::Picture::fromAsset(path.toStdString()));
        } catch (const rt::LayoutError&) {
            ++refused;
        }
    }
    state.counters["refused"] = refused == state.iterations() ? 1 : 0;
}
BENCHMARK(BM_RefusedFromItsHeader)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter({ { "BM_RefusedFromItsHeader", "BM_VenueMap", "reading the venue map" } });
    return benchMain(argc, argv, &reporter);
}
