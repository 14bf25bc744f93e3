/*
 * Runs the app against a local server whose notices reply holds no element and checks that it
 * still reaches the home screen. Each case copies the server data into a temporary directory,
 * overwrites one reply there before the server starts, and passes the server's address to the app
 * through a written config. Working on a copy leaves the source data directory unchanged for other
 * tests.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/AppProcess.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Wait.h"

namespace {

// A notices reply that holds no element is an empty list of notices: the splash goes on to
// the home screen as with any other list.
struct EmptyNotices {
    const char* name;
    const char* reply;
};

class NoticesWithoutElements : public testing::TestWithParam<EmptyNotices> { };

bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + "/" + entry.fileName();
        // QFile::copy does not overwrite, so a file already at the target fails the whole copy, as
        // does a failure in a subdirectory.
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

} // namespace

TEST_P(NoticesWithoutElements, SplashGoesOnToHome)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    ASSERT_TRUE(copyTree(CONF_SERVER_DATA_DIR, data));
    QFile notices(data + "/Notification.xml");
    ASSERT_TRUE(notices.open(QIODevice::WriteOnly | QIODevice::Truncate));
    notices.write(GetParam().reply);
    // Closing flushes the reply to disk before the server starts.
    notices.close();

    LocalServer server(data.toStdString());
    ASSERT_TRUE(server.start()) << server.error();
    const std::string config = dir.filePath("app.ini").toStdString();
    ASSERT_TRUE(testsupport::writeConfig(config, server.baseUrl()));
    auto run = testsupport::runApp({ "waitlog HOME 20000" }, config);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Without this check, a run that reached home without asking for notices would pass too.
    EXPECT_TRUE(waitUntil([&] { return server.hasRequest("GET /Notification.aspx"); }));
}

INSTANTIATE_TEST_SUITE_P(Replies, NoticesWithoutElements,
    testing::Values(EmptyNotices { "DeclarationOnly", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" },
        EmptyNotices { "CommentOnly", "<!-- no notices yet -->" },
        EmptyNotices { "DeclarationAndComment", "<?xml version=\"1.0\"?>\n<!-- none -->\n" }),
    [](const auto& info) { return std::string(info.param.name); });
