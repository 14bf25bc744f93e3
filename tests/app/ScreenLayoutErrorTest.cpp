#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "host/Main.h"
#include "host/Screen.h"
#include "runtime/Layout.h"
#include "runtime/Log.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ScopedOverride.h"

namespace {

// The shipped layouts copied into a temporary folder, with a picture of its own beside them,
// which is the layout folder (one for the whole process) while the object lives.
class LayoutFolder {
public:
    LayoutFolder()
        : override_(copyShipped())
    {
    }

    [[nodiscard]] std::string write(const std::string& name, const std::string& bytes) const
    {
        const QString path = dir_.filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path.toStdString();
    }
    // Replaces the first place where the symbol's file holds `from`.
    void change(const std::string& symbol, const std::string& from, const std::string& to) const
    {
        QFile file(dir_.filePath(QString::fromStdString(symbol + ".json")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        std::string text = file.readAll().toStdString();
        file.close();
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << symbol << " holds no " << from;
        (void)write(symbol + ".json", text.replace(at, from.size(), to));
    }

private:
    std::string copyShipped() const
    {
        const QDir shipped(QString::fromStdString(rt::Layout::directory()));
        for (const QString& name : shipped.entryList({ QStringLiteral("*.json") }, QDir::Files))
            QFile::copy(shipped.filePath(name), dir_.filePath(name));
        return dir_.path().toStdString();
    }

    QTemporaryDir dir_; // made before the override and gone after it
    testsupport::ScopedLayoutDirectory override_;
};

// A PNG whose header gives 50000x50000 pixels (10 GB decoded), with one small data chunk.
const std::string HUGE_PNG("\x89PNG\r\n\x1a\n"
                           "\x00\x00\x00\x0dIHDR\x00\x00\xc3\x50\x00\x00\xc3\x50\x08\x06\x00\x00\x00\x4b\xaf\x3d\xca"
                           "\x00\x00\x00\x0bIDAT\x78\x9c\x63\x60\x40\x05\x00\x00\x10\x00\x01\x39\xbd\x8f\x65"
                           "\x00\x00\x00\x00IEND\xae\x42\x60\x82",
    68);

struct BadVenue {
    const char* name;
    std::optional<std::string> picture; // the map's bytes, or none: the shipped map
    const char* from; // a change to Venue.json, or null
    const char* to;
    const char* logged; // what the one line says
};

class BadVenueLayout : public testing::TestWithParam<BadVenue> { };

// A screen whose layout fails writes one line, and the screen it was asked from stays and
// still answers: the app goes on.
TEST_P(BadVenueLayout, WritesOneLineAndHomeStays)
{
    const BadVenue& c = GetParam();
    LayoutFolder layouts;
    if (c.picture) {
        const std::string map = layouts.write("map.png", *c.picture);
        layouts.change("Venue", "\"pictures/venue_map.png\"", "\"" + map + "\"");
    }
    if (c.from)
        layouts.change("Venue", c.from, c.to);
    AppFixture app;
    ASSERT_TRUE(app.startServer());
    Main& host = app.startApp();
    ASSERT_TRUE(app.waitForScreen(Screens::HOME));
    const auto home = host.screen();

    rt::LogCapture log;
    app.tap("venue_btn");
    EXPECT_EQ(host.currentScreen(), Screens::HOME);
    EXPECT_EQ(host.screen(), home);
    EXPECT_TRUE(home->stage()) << "home is on the stage";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("showScreen 3: ", 0), 0u) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];

    app.tap("about_btn");
    EXPECT_EQ(host.currentScreen(), Screens::ABOUT);
}

INSTANTIATE_TEST_SUITE_P(Venue, BadVenueLayout,
    testing::Values(BadVenue { "EmptyPicture", std::string(), nullptr, nullptr, "cannot read" },
        BadVenue { "CorruptPicture", "\x89PNG not a picture at all", nullptr, nullptr, "cannot read" },
        BadVenue { "HugePictureRefusedBeforeDecoding", HUGE_PNG, nullptr, nullptr, "50000x50000 pixels" },
        BadVenue { "BadColour", std::nullopt, "\"color\": \"#F4F5FA\"", "\"color\": \"#F4F5FZ\"", "a colour is" },
        BadVenue { "ChildTheScreenNeedsIsMissing", std::nullopt, "\"zoomin_btn\"", "\"zoom_in\"", "zoomin_btn" }),
    [](const testing::TestParamInfo<BadVenue>& info) { return info.param.name; });

} // namespace
