// The binary driven by a script against the local server: the contact links, a hotel's call
// button and map, and the back key closing the map, as the automation run records them.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/support/AppProcess.h"
#include "tests/support/LocalServer.h"

namespace {

// The first object of that name in a dumped tree, depth first.
QJsonObject find(const QJsonObject& node, const QString& name)
{
    for (const auto& c : node.value("children").toArray()) {
        const QJsonObject child = c.toObject();
        if (child.value("name").toString() == name)
            return child;
        if (QJsonObject found = find(child, name); !found.isEmpty())
            return found;
    }
    return {};
}

using testsupport::readFile;

TEST(WebScreensScript, ContactLinksHotelCallAndMapAsTheAutomationRunRecordsThem)
{
    LocalServer server;
    ASSERT_TRUE(server.start()) << server.error();
    QTemporaryDir dir;
    const std::string config = dir.filePath("app.ini").toStdString();
    ASSERT_TRUE(testsupport::writeConfig(config, server.baseUrl()));
    const std::string opened = dir.filePath("opened.txt").toStdString();
    const QString dump = dir.filePath("map.json");

    auto run = testsupport::runApp(
        { "waitlog HOME", "tap contact_btn", "waitlog SUB TOPIC", "tap email_txt", "tap website_txt", "key back",
            "waitlog HOME", "tap accomodation_btn", "tap call_btn#2", "tap name_mc#1", "waitlog Map Loaded", "key back",
            "dump " + dump.toStdString(), "opened " + opened, "quit" },
        config, { "--arch", "ARM" });
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string expected
        = "mailto:secretariat@morvil2017.example\n" + server.baseUrl() + "\ntel:+44-20-7946-0103\n";
    EXPECT_EQ(readFile(QString::fromStdString(opened)), expected);
    const auto iframe = std::find_if(run.logLines.begin(), run.logLines.end(),
        [](const std::string& line) { return line.rfind("iframe_txt:  <iframe src=", 0) == 0; });
    ASSERT_NE(iframe, run.logLines.end());
    EXPECT_NE(iframe->find("The+Linden+Court"), std::string::npos) << *iframe;
    // The back key closed the map and stayed on the hotel list.
    const QJsonObject tree = QJsonDocument::fromJson(QByteArray::fromStdString(readFile(dump))).object();
    EXPECT_EQ(tree.value("screen").toInt(), 13);
    const QJsonObject panel = find(tree, "map_mc");
    ASSERT_FALSE(panel.isEmpty());
    EXPECT_FALSE(panel.value("visible").toBool(true));
}

} // namespace
