/*
 * Checks device registration and message fetching over HTTP, with LocalServer standing in for the
 * push service and CannedServer supplying one prepared answer per id case. Callbacks are set
 * first, then open is called, then a request is sent; the answer comes later, so the tests wait
 * for a callback, a recorded request or a log line before judging. An extension that was not
 * opened reports nothing.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "platform/JsonValue.h"
#include "platform/PushExtension.h"
#include "runtime/Log.h"
#include "tests/myprogramme/CannedServer.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Wait.h"

using platform::PushExtension;

namespace {

// Takes the sender from the services.json in the server data folder, so the tests follow a change
// made there.
std::string serverSender()
{
    QFile file(QStringLiteral(CONF_SERVER_DATA_DIR "/services.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return *platform::JsonValue::parse(file.readAll().toStdString())->member("push")->fieldText("sender");
}

class PushExtensionTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running. The server is new for each test,
    // so its request counts begin at zero.
    void SetUp() override { ASSERT_TRUE(server.start()) << server.error(); }
    LocalServer server;
};

} // namespace

TEST_F(PushExtensionTest, RegistrationReportsTheIdTheServerGave)
{
    PushExtension push(server.baseUrl() + "push/");
    std::vector<std::string> ids;
    push.onRegistered([&](const std::string& id) { ids.push_back(id); });
    push.open();
    push.registerDevice(serverSender());
    push.registerDevice(serverSender());
    ASSERT_TRUE(waitUntil([&] { return ids.size() == 2; }));
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_TRUE(server.hasRequest("POST /push/register 200 sender=" + serverSender() + " registrationId=" + ids[0]));
}

TEST_F(PushExtensionTest, NoReportForAnUnknownSenderOrAClosedExtension)
{
    PushExtension closed(server.baseUrl() + "push/");
    PushExtension wrongSender(server.baseUrl() + "push/");
    int reports = 0;
    closed.onRegistered([&](const std::string&) { ++reports; });
    wrongSender.onRegistered([&](const std::string&) { ++reports; });
    wrongSender.open();
    closed.registerDevice(serverSender());
    wrongSender.registerDevice("1");
    // Both requests arrive, the closed extension's included; being closed holds back the report,
    // not the request.
    ASSERT_TRUE(waitUntil([&] { return server.countRequests("POST /push/register") == 2; }));
    // The server may have recorded a request before its answer is handled here, so pending events
    // run before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(server.hasRequest("POST /push/register 400 sender=1"));
}

TEST_F(PushExtensionTest, LastMessageIsFetched)
{
    PushExtension push(server.baseUrl() + "push/");
    std::string message;
    push.onMessage([&](const std::string& m) { message = m; });
    push.open();
    push.fetchLastMessage();
    ASSERT_TRUE(waitUntil([&] { return !message.empty(); }));
    EXPECT_TRUE(server.hasRequest("GET /push/last-message 200"));
}

TEST_F(PushExtensionTest, AnswerAfterTheExtensionIsGoneIsDropped)
{
    // Declared outside the block so that a late callback would still have a live counter to raise.
    int reports = 0;
    {
        PushExtension push(server.baseUrl() + "push/");
        push.onRegistered([&](const std::string&) { ++reports; });
        push.open();
        push.registerDevice(serverSender());
    }
    ASSERT_TRUE(waitUntil([&] { return server.hasRequest("POST /push/register"); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 0);
}

TEST(PushRegistrationId, OnlyASaneIdIsReported)
{
    struct Case {
        const char* name;
        std::string id;
        bool reported;
    };
    const std::string token(163, 'x'); // the length the push service's ids have
    const Case cases[] = {
        { "Token", "APA91b" + token + ":_-", true },
        { "Longest", std::string(PushExtension::MAX_REGISTRATION_ID, 'r'), true },
        { "Empty", "", false },
        { "OneTooLong", std::string(PushExtension::MAX_REGISTRATION_ID + 1, 'r'), false },
        { "FiveMegabytes", std::string(5 * 1000 * 1000, 'r'), false },
        { "LineFeed", "abc\nRegistered with registration id: forged", false },
        { "Blank", "ab cd", false },
        { "Tab", "ab\tcd", false },
        { "NonAscii", "ab\xC3\xA9", false },
    };
    for (const Case& c : cases) {
        // Building the body with toJson escapes the line feed and the tab, so the answer is valid
        // JSON and a refusal comes from the id itself.
        CannedServer server({ { 200,
            platform::JsonValue::object({ { "registrationId", platform::JsonValue::string(c.id) } }).toJson() } });
        PushExtension push(server.baseUrl() + "push/");
        std::vector<std::string> ids;
        push.onRegistered([&](const std::string& id) { ids.push_back(id); });
        push.open();
        rt::LogCapture log;
        push.registerDevice("1");
        // Either outcome ends the wait, so a refused id does not have to run into the timeout.
        ASSERT_TRUE(waitUntil([&] { return !ids.empty() || log.contains("PushExtension: registration failed"); }))
            << c.name;
        EXPECT_EQ(ids, c.reported ? std::vector<std::string> { c.id } : std::vector<std::string> {}) << c.name;
        for (const auto& line : log.lines()) {
            // The id in LineFeed would make a second, invented log entry if it were written as
            // received.
            EXPECT_EQ(line.find('\n'), std::string::npos) << c.name;
            EXPECT_LT(line.size(), 200u) << c.name;
        }
    }
}
