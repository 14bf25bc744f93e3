/*
 * Runs the app as a separate process with scripted commands and judges it from outside, by its
 * exit code, output, log lines, a dumped state file and the requests the local server saw.
 */
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/AppProcess.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Wait.h"

namespace {

TEST(AppBinary, ReachesHomeAgainstTheLocalServer)
{
    LocalServer server;
    ASSERT_TRUE(server.start()) << server.error();
    QTemporaryDir dir;
    std::string config = dir.filePath("app.ini").toStdString();
    ASSERT_TRUE(testsupport::writeConfig(config, server.baseUrl()));
    std::string dump = dir.filePath("dump.json").toStdString();
    // The dump is taken after HOME is logged and before the back key ends the run, so the file
    // shows the home screen.
    auto run = testsupport::runApp({ "waitlog HOME", "dump " + dump, "key back" }, config);
    // On this desktop the back key keeps its default and closes the app.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The push start-up runs beside the splash and writes its own lines in between.
    std::vector<std::string> lines;
    // rfind with position 0 matches only at the start of the line, so lines that merely contain
    // these words further on are kept.
    for (const auto& line : run.logLines)
        if (line.rfind("Registered with registration id:", 0) != 0 && line.rfind("response ", 0) != 0)
            lines.push_back(line);
    ASSERT_GE(lines.size(), 2u) << run.output;
    EXPECT_EQ(lines[0], "SPLASH");
    EXPECT_EQ(lines[1], "HOME");
    QFile file(QString::fromStdString(dump));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value("screen").toInt(), 2);
    EXPECT_TRUE(waitUntil([&] { return server.hasRequest("GET /Notification.aspx"); }));
}

TEST(AppBinary, AMissingSettingsFileStopsWithALineNamingIt)
{
    auto run = testsupport::runApp({ "quit" }, "/nonexistent/app.ini");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("/nonexistent/app.ini"), std::string::npos) << run.output;
}

} // namespace
