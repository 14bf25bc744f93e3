// The app binary driven by an automation script: the venue map zoomed and dragged, then each
// content screen and the back key, checked in the tree dumps.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/AppProcess.h"
#include "tests/support/LocalServer.h"

namespace {

// Runs the app once through a whole script and afterwards judges it by the JSON trees it wrote on
// the way. readDump() loads a tree and find() searches it by name or symbol; both give an empty
// object on failure, so a missing file or node shows up as zeros or a failed emptiness check. The
// temporary directory has to last until the final dump is read.
QJsonObject readDump(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The first object of that name or symbol, depth first, or an empty object.
QJsonObject find(const QJsonObject& in, const QString& key)
{
    // A node without children yields an empty array, which ends the recursion. The object passed
    // in is not itself compared.
    for (const auto& c : in.value("children").toArray()) {
        QJsonObject child = c.toObject();
        if (child.value("name").toString() == key || child.value("symbol").toString() == key)
            return child;
        if (QJsonObject found = find(child, key); !found.isEmpty())
            return found;
    }
    return {};
}

double boundsX(const QJsonObject& o) { return o.value("bounds").toObject().value("x").toDouble(); }

TEST(InfoScript, TheVenueMapZoomsAndFollowsADragThenEachContentScreenLeadsHome)
{
    testsupport::LocalServer server;
    ASSERT_TRUE(server.start()) << server.error();
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString() + "/";
    ASSERT_TRUE(testsupport::writeConfig(d + "app.ini", server.baseUrl()));

    // The drag starts at the viewport's centre and moves 100 layout pixels to the right.
    std::vector<std::string> script { "waitlog HOME", "tap venue_btn", "dump " + d + "venue0.json", "tap zoomin_btn",
        "tap zoomin_btn", "press 540 906", "move 590 906", "move 640 906", "release 640 906",
        "dump " + d + "venue2.json", "key back", "waitlog HOME" };
    // Each button with the screen number its dump should report; the number also names the dump
    // file.
    const std::vector<std::pair<std::string, int>> content { { "welcome_btn", 5 }, { "about_btn", 12 },
        { "faculty_btn", 16 }, { "highlight_btn", 17 } };
    for (const auto& [button, id] : content) {
        script.push_back("tap " + button);
        script.push_back("dump " + d + std::to_string(id) + ".json");
        script.push_back("key back");
        // Waiting for the home screen keeps the next tap from coming before its button is there.
        script.push_back("waitlog HOME");
    }
    script.push_back("dump " + d + "home.json");
    script.push_back("quit");
    auto run = testsupport::runApp(script, d + "app.ini", { "--arch", "ARM" });
    // Fatal, because after a failed run the dumps may be absent or incomplete.
    ASSERT_EQ(run.exitCode, 0) << run.output;

    QJsonObject venue0 = readDump(QString::fromStdString(d + "venue0.json"));
    EXPECT_EQ(venue0.value("screen").toInt(), 3);
    QJsonObject map0 = find(venue0, "mapImg");
    ASSERT_FALSE(map0.isEmpty());
    QJsonObject shown0 = map0.value("bounds").toObject();
    EXPECT_NEAR(shown0.value("x").toDouble(), 20, 0.01);
    EXPECT_NEAR(shown0.value("width").toDouble(), 1040, 0.01);
    // The map's middle is at 906, the height at which the script presses.
    EXPECT_NEAR(shown0.value("y").toDouble() + shown0.value("height").toDouble() / 2, 620 + 286, 0.01);

    QJsonObject venue2 = readDump(QString::fromStdString(d + "venue2.json"));
    QJsonObject map2 = find(venue2, "mapImg");
    QJsonObject shown2 = map2.value("bounds").toObject();
    // Two taps multiply the zoom by 1.5 each, 2.25 in all, so the width becomes 2340.
    EXPECT_NEAR(shown2.value("width").toDouble(), 1040 * 2.25, 0.01);
    // Zoomed about the centre, then moved one to one with the finger.
    EXPECT_NEAR(boundsX(map2), 540 - 1040 * 2.25 / 2 + 100, 0.01);
    // The container lies inside the scaled one, so its offset is in unscaled units: the scale is
    // 2340 / 3510, or 2/3, and 100 on the stage becomes 150.
    EXPECT_NEAR(find(venue2, "panContainer").value("x").toDouble(), 100 / (2.25 * 1040 / 3510), 0.01);

    for (const auto& [button, id] : content) {
        SCOPED_TRACE(button);
        QJsonObject dump = readDump(QString::fromStdString(d + std::to_string(id) + ".json"));
        EXPECT_EQ(dump.value("screen").toInt(), id);
        QJsonObject holder = find(dump, "scroller_mc");
        ASSERT_FALSE(holder.isEmpty());
        // Searching below the placeholder proves the content is inside it. Screens 12 and 17 hold
        // a text field and the other two a drawn component.
        EXPECT_FALSE(find(holder, id == 5 ? "Welcome_Comp" : id == 16 ? "Faculty_Comp" : "scroller_txt").isEmpty());
    }
    QJsonObject about = readDump(QString::fromStdString(d + "12.json"));
    // The named node is a container, and its first child carries the font and colour.
    QJsonObject aboutText = find(about, "scroller_txt").value("children").toArray().at(0).toObject();
    EXPECT_EQ(aboutText.value("fontSize").toDouble(), 35);
    EXPECT_EQ(aboutText.value("textColor").toString(), "#4A4A4A");
    EXPECT_EQ(readDump(QString::fromStdString(d + "home.json")).value("screen").toInt(), 2);
}

} // namespace
