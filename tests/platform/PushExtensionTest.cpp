/*
 * Checks device registration and message fetching against a local HTTP server. Each test sets its
 * callbacks, opens the extension where reports are wanted, sends a request and waits until the
 * callback or the server's request log shows the outcome.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "platform/JsonValue.h"
#include "platform/PushExtension.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Wait.h"

using platform::PushExtension;

namespace {

// Gives the sender id that the server accepts. The file must parse and hold a "push" object with a
// "sender" field, since the results are dereferenced unchecked.
std::string serverSender()
{
    QFile file(QStringLiteral(CONF_SERVER_DATA_DIR "/services.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return *platform::JsonValue::parse(file.readAll().toStdString())->member("push")->fieldText("sender");
}

class PushExtensionTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a server.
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
    // Registering the same sender twice must give two different ids.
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
    // Both requests reach the server, the closed extension's too; being closed holds back the
    // report, not the request.
    ASSERT_TRUE(waitUntil([&] { return server.countRequests("POST /push/register") == 2; }));
    // Gives answers that have already arrived a chance to call back before the count is checked.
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
    // Declared outside the block because the callback refers to it and it is read after the
    // extension is destroyed.
    int reports = 0;
    {
        PushExtension push(server.baseUrl() + "push/");
        push.onRegistered([&](const std::string&) { ++reports; });
        push.open();
        push.registerDevice(serverSender());
    }
    // The request must still arrive although its sender no longer exists; only the answer is
    // dropped.
    ASSERT_TRUE(waitUntil([&] { return server.hasRequest("POST /push/register"); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 0);
}
