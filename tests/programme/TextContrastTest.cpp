// Every text the app draws reads against what lies under it: at least 4.5:1 (the WCAG ratio
// for body text) between the text's colour and the drawn pixels beneath its glyphs. Each
// layout is drawn twice, with its texts in a marker colour and without them; the pixels that
// differ are the glyphs, and the second drawing tells what lies under them.
#include <QDir>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

#include "runtime/Layout.h"
#include "runtime/ManualClock.h"
#include "runtime/Picture.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"
#include "tests/programme/ProgrammeScreenFixture.h"

namespace {

constexpr double kMinimum = 4.5;
constexpr std::uint32_t kScreenBackground = 0xF4F5FA;

double channel(int c)
{
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double luminance(QRgb c)
{
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool shown(const rt::DisplayObject& o)
{
    for (const rt::DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible() || p->alpha() == 0)
            return false;
    return true;
}

void collect(const rt::Container& in, std::vector<std::shared_ptr<rt::TextField>>& out)
{
    for (const auto& child : in.children()) {
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) {
            if (shown(*field) && !field->text().empty())
                out.push_back(field);
        } else if (auto c = std::dynamic_pointer_cast<rt::Container>(child)) {
            collect(*c, out);
        }
    }
}

// The texts shown on the stage whose glyphs lie, for more than a twentieth of their pixels,
// on something they do not read against; one line each.
std::string lowContrast(rt::Stage& stage, std::uint32_t background = kScreenBackground)
{
    std::vector<std::shared_ptr<rt::TextField>> fields;
    collect(stage, fields);
    const int w = static_cast<int>(rt::Stage::WIDTH), h = static_cast<int>(rt::Stage::HEIGHT);
    // The glyphs drawn in a colour that nothing else has, so that a text drawn in the colour
    // of what lies under it shows as glyphs too.
    std::vector<std::uint32_t> colours;
    for (const auto& f : fields) {
        colours.push_back(f->textColor());
        f->setTextColor(0xFF00FF);
    }
    const QImage with = rt::Renderer::render(stage, w, h, background);
    for (const auto& f : fields)
        f->setVisible(false);
    const QImage without = rt::Renderer::render(stage, w, h, background);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i]->setVisible(true);
        fields[i]->setTextColor(colours[i]);
    }

    // Each pixel belongs to the last-drawn field whose box holds it.
    std::vector<int> owner(static_cast<std::size_t>(w) * h, -1);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const rt::Rect b = fields[i]->stageBounds();
        for (int y = std::max(0, static_cast<int>(b.y)); y < std::min(h, static_cast<int>(b.y + b.height)); ++y)
            for (int x = std::max(0, static_cast<int>(b.x)); x < std::min(w, static_cast<int>(b.x + b.width)); ++x)
                owner[static_cast<std::size_t>(y) * w + x] = static_cast<int>(i);
    }
    std::vector<int> glyph(fields.size(), 0), low(fields.size(), 0);
    std::vector<QRgb> under(fields.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int o = owner[static_cast<std::size_t>(y) * w + x];
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            if (o < 0 || a == b)
                continue;
            ++glyph[o];
            if (contrast(colours[o], b) < kMinimum) {
                ++low[o];
                under[o] = b;
            }
        }
    std::ostringstream out;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (glyph[i] > 0 && low[i] * 20 > glyph[i]) {
            char line[160];
            std::snprintf(line, sizeof line, "%s (#%06X) on #%06X: %.2f:1\n", fields[i]->name().c_str(),
                fields[i]->textColor() & 0xFFFFFF, under[i] & 0xFFFFFF, contrast(fields[i]->textColor(), under[i]));
            out << line;
        }
    return out.str();
}

// Fields that the app fills are drawn empty; a sample shows where their text goes. A picture
// larger than the screen is shown by code, through a viewer that clips it; drawn whole, it
// would lie under texts it never reaches.
void fillEmpty(rt::Container& in)
{
    for (const auto& child : in.children()) {
        if (std::dynamic_pointer_cast<rt::Picture>(child) && child->width() > rt::Stage::WIDTH)
            child->setVisible(false);
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) {
            if (field->text().empty())
                field->setText("Sample 09:00 - 12-10-2017 Hall A");
        } else if (auto c = std::dynamic_pointer_cast<rt::Container>(child)) {
            fillEmpty(*c);
        }
    }
}

class LayoutContrast : public testing::TestWithParam<std::string> {
protected:
    rt::ManualClock clock;
};

TEST_P(LayoutContrast, EveryTextReadsOnWhatLiesUnderIt)
{
    auto stage = std::make_shared<rt::Stage>();
    auto object = rt::Layout::create(GetParam());
    if (auto c = std::dynamic_pointer_cast<rt::Container>(object))
        fillEmpty(*c);
    stage->addChild(object);
    EXPECT_EQ(lowContrast(*stage), "") << GetParam();
}

std::vector<std::string> symbols()
{
    std::vector<std::string> out;
    for (const QString& file : QDir(QString::fromStdString(rt::Layout::directory())).entryList({ "*.json" }))
        out.push_back(QFileInfo(file).baseName().toStdString());
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutContrast, testing::ValuesIn(symbols()), [](const auto& info) { return info.param; });

// The rows that the app tints, with the texts it puts on each tint.
struct TintedRow {
    const char* symbol;
    const char* background;
    bool startWithSecond;
};

class TintedRowContrast : public testing::TestWithParam<TintedRow> {
protected:
    rt::ManualClock clock;
};

TEST_P(TintedRowContrast, BothTintsRead)
{
    for (int index : { 0, 1 }) {
        auto stage = std::make_shared<rt::Stage>();
        auto row = std::make_shared<ListRow>(GetParam().symbol);
        fillEmpty(*row);
        row->index = index;
        row->tintBackground(GetParam().background, GetParam().startWithSecond);
        stage->addChild(row);
        EXPECT_EQ(lowContrast(*stage), "") << GetParam().symbol << " row " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TintedRowContrast,
    testing::Values(TintedRow { "Day_Comp", "day_bg", false }, TintedRow { "Header_Comp", "topic_bg", true },
        TintedRow { "Session_Comp", "topic_bg", false }, TintedRow { "Details_Comp", "details_bg", false }),
    [](const auto& info) { return std::string(info.param.symbol); });

// The personal programme's loading text shows over the dark rows while a removal is on its way.
TEST_F(ProgrammeScreens, TheLoaderReadsOverThePersonalProgrammesRows)
{
    ASSERT_TRUE(app.startServer());
    app.startApp();
    ASSERT_TRUE(app.waitForScreen(Screens::HOME));
    show(Screens::MY_SESSION);
    ASSERT_TRUE(waitUntil([&] { return rows().size() > 2 && !loaderShown(); }));
    screen().child("loader_mc")->setVisible(true);
    EXPECT_EQ(lowContrast(*app.stage), "");
}

} // namespace
