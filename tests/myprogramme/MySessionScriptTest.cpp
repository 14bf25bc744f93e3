// The app binary driven by a script against the local server: the side menu's entry opens
// the personal programme, a tap on a remove control takes an item off, and the list is
// fetched and built again without it.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/AppFixture.h"
#include "tests/support/AppProcess.h"
#include "tests/support/Wait.h"

namespace {

using Strings = std::vector<std::string>;

// Alerts that no other line repeats, so that the script can wait for the last row of a build.
const char* const kDocument = R"(<MyProgram>
  <calender date="12/10/2017"><topic name="T">
    <subtopic StartTime="09:00" EndTime="09:30" SubTitle="Opening lecture" Hall="Hall A" Details="d1" CID="501" Date="12/10/2017" Alert="first alert"/>
    <subtopic StartTime="10:00" EndTime="10:30" SubTitle="Second talk" Hall="Hall A" Details="d2" CID="502" Date="12/10/2017" Alert="second alert"/>
  </topic></calender>
  <calender date="13/10/2017"><topic name="U">
    <subtopic StartTime="11:00" EndTime="11:45" SubTitle="Closing panel" Hall="Hall B" Details="d3" CID="503" Date="13/10/2017" Alert="last alert"/>
  </topic></calender>
</MyProgram>)";

// The shown objects of one dump named `name`, depth first.
std::vector<QJsonObject> shown(const QJsonObject& in, const QString& name)
{
    std::vector<QJsonObject> found;
    for (const auto& value : in.value("children").toArray()) {
        const QJsonObject child = value.toObject();
        if (!child.value("visible").toBool())
            continue;
        if (child.value("name").toString() == name || child.value("symbol").toString() == name)
            found.push_back(child);
        auto deeper = shown(child, name);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

QJsonObject readDump(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The text of `field` in each shown row.
Strings rowTexts(const QJsonObject& dump, const QString& field)
{
    Strings texts;
    for (const auto& row : shown(dump, "Details_Comp")) {
        auto fields = shown(row, field);
        texts.push_back(fields.empty() ? "<hidden>" : fields[0].value("text").toString().toStdString());
    }
    return texts;
}

TEST(MySessionScript, RemovesAnItemAndShowsTheRebuiltList)
{
    AppFixture server; // only for its local server, on a copy of the data with this list
    ASSERT_TRUE(server.startServerWith({ { "myprogram.xml", kDocument } }));
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString() + "/";
    ASSERT_TRUE(testsupport::writeConfig(d + "app.ini", server.server().baseUrl()));

    // The side menu slides away in half a second; the taps wait until it is out of the way.
    const auto run = testsupport::runApp(
        { "waitlog HOME", "tap menu_btn", "wait 700", "tap menu_mysession_btn", "waitlog DATA:  last alert", "wait 700",
            "dump " + d + "before.json", "tap wish_mc2", "dump " + d + "tapped.json", "waitlog DATA:  last alert",
            "dump " + d + "after.json", "quit" },
        d + "app.ini");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const QJsonObject before = readDump(QString::fromStdString(d + "before.json"));
    EXPECT_EQ(before.value("screen").toInt(), 11);
    EXPECT_EQ(rowTexts(before, "subtitle_txt"), (Strings { "Opening lecture", "Second talk", "Closing panel" }));
    EXPECT_EQ(rowTexts(before, "time_txt"), (Strings { "09:00 - 09:30", "10:00 - 10:30", "11:00 - 11:45" }));
    EXPECT_EQ(shown(before, "wish_mc2").size(), 3u);
    EXPECT_TRUE(shown(before, "wish_mc1").empty());
    EXPECT_TRUE(shown(before, "loader_mc").empty());

    const QJsonObject tapped = readDump(QString::fromStdString(d + "tapped.json"));
    EXPECT_EQ(shown(tapped, "wish_mc1").size(), 1u) << "the removed row offers to add it back";
    EXPECT_EQ(shown(tapped, "loader_mc").size(), 1u);

    const QJsonObject after = readDump(QString::fromStdString(d + "after.json"));
    EXPECT_EQ(after.value("screen").toInt(), 11);
    EXPECT_EQ(rowTexts(after, "subtitle_txt"), (Strings { "Second talk", "Closing panel" }));
    EXPECT_EQ(rowTexts(after, "date_txt"), (Strings { "12/10/2017", "13/10/2017" }));
    EXPECT_EQ(shown(after, "wish_mc2").size(), 2u);
    EXPECT_TRUE(shown(after, "wish_mc1").empty());
    EXPECT_TRUE(shown(after, "loader_mc").empty());

    const std::string imei = server.settings().imei;
    EXPECT_TRUE(waitUntil([&] { return server.server().countRequests("GET /myprogram.aspx?imei=" + imei) == 2; }));
    EXPECT_TRUE(server.server().hasRequest("POST /myprogram.aspx 200 action=remove cid=501 imei=" + imei));
    EXPECT_NE(std::find(run.logLines.begin(), run.logLines.end(), "SESSION XML :  "), run.logLines.end());
}

} // namespace
