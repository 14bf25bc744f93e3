// Texts a server may send without a break point: one word of n characters laid out in a
// word-wrapped field as wide as a row (plain and as HTML), on the talk-details screen, and in a
// single-line field; prose of the same length for the time ordinary text takes. Each figure
// is a text set, measured and drawn once (one 1080x1920 frame), against one fill of the frame.
// Peak memory: run one case under /usr/bin/time -v (--benchmark_filter=...).
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <string>

#include "BenchSupport.h"
#include "runtime/Renderer.h"
#include "runtime/TextField.h"

namespace {

std::string word(std::int64_t length) { return std::string(static_cast<std::size_t>(length), 'x'); }

std::string prose(std::int64_t length)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    const std::string piece = "a review of the evidence and what it means for the clinic ";
    while (out.size() < static_cast<std::size_t>(length))
        out += piece;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

void drawOnce(const rt::TextField& field)
{
    QImage frame(1080, 1920, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    // As the renderer draws: clipped to the frame.
    painter.setClipRect(frame.rect());
    field.paintContent(painter);
    painter.end();
    benchmark::DoNotOptimize(frame.constBits());
}

// A row's description field: 940 wide, 35 pixels, word-wrapped, its height following the text.
void layOutInRow(benchmark::State& state, const std::string& text, bool html)
{
    for (auto _ : state) {
        rt::TextField field;
        rt::TextFormat format;
        format.size = 35;
        field.setDefaultTextFormat(format);
        field.setWidth(940);
        field.setWordWrap(true);
        field.setAutoSize(rt::TextField::AutoSize::Left);
        if (html)
            field.setHtmlText(text);
        else
            field.setText(text);
        benchmark::DoNotOptimize(field.height());
        drawOnce(field);
        state.counters["lines"] = field.numLines();
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}

void BM_WordInRow(benchmark::State& state) { layOutInRow(state, word(state.range(0)), false); }
BENCHMARK(BM_WordInRow)->Arg(50'000)->Arg(200'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_WordInRowAsHtml(benchmark::State& state) { layOutInRow(state, "<b>" + word(state.range(0)) + "</b>", true); }
BENCHMARK(BM_WordInRowAsHtml)
    ->Arg(50'000)
    ->Arg(200'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);

void BM_ProseInRow(benchmark::State& state) { layOutInRow(state, prose(state.range(0)), false); }
BENCHMARK(BM_ProseInRow)->Arg(200'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A field of one line that does not wrap, as the date and time of a notice.
void BM_WordInOneLine(benchmark::State& state)
{
    const std::string text = word(state.range(0));
    for (auto _ : state) {
        rt::TextField field;
        field.setWidth(570);
        field.setHeight(50);
        field.setText(text);
        benchmark::DoNotOptimize(field.textWidth());
        drawOnce(field);
    }
}
BENCHMARK(BM_WordInOneLine)->Arg(200'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// The talk-details screen opened on a description of one word, and its first frame.
void BM_TalkDetailsWord(benchmark::State& state)
{
    Globals::TITLETEXT = "Keynote";
    Globals::CDATE = "12-10-2017";
    Globals::HALLTEXT = "Hall 1";
    Globals::FULL_TIME = "09:00 - 09:20";
    Globals::CHAIR_PERSON = "Dr. Priya Kowalski";
    Globals::DETAILS = word(state.range(0));
    rt::Renderer renderer(*theApp->stage);
    for (auto _ : state) {
        theApp->host->showScreen(Screens::TALK_DETAILS);
        benchmark::DoNotOptimize(renderer.frame().constBits());
    }
}
BENCHMARK(BM_TalkDetailsWord)->Arg(200'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FillFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv, "BM_FillFrame", "one fill of the frame"); }
