/*
 * Runs BackendClient's device token call against the local server and checks its signature
 * function separately. The keys come from the server's own configuration, so both sides sign with
 * the same secret. A call returns at once and its outcome comes later through a callback object;
 * Recorder files it in a Results, which the test polls with waitUntil. The cases cover an accepted
 * token, refused credentials and a backend that cannot be reached.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "platform/BackendClient.h"
#include "platform/JsonValue.h"
#include "runtime/Log.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Wait.h"

using platform::BackendCallback;
using platform::BackendClient;
using platform::JsonValue;

namespace {

struct Keys {
    std::string apiKey;
    std::string secretKey;
};

// The file must be valid JSON with a backend object that holds both keys, as the parsed values are
// dereferenced directly.
Keys serverKeys()
{
    QFile file(QStringLiteral(CONF_SERVER_DATA_DIR "/services.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const auto config = JsonValue::parse(file.readAll().toStdString());
    const auto backend = config->member("backend");
    return { *backend->fieldText("api_key"), *backend->fieldText("secret_key") };
}

struct Results {
    std::vector<JsonValue> successes;
    std::vector<JsonValue> failures;
    [[nodiscard]] int count() const { return static_cast<int>(successes.size() + failures.size()); }
};

// The client is handed ownership of the recorder, so a test cannot count on reading from it later.
// The outcomes therefore go into a Results that the test owns, which must outlive the call.
class Recorder final : public BackendCallback {
public:
    explicit Recorder(Results& results)
        : results_(results)
    {
    }
    void onSuccess(const JsonValue& result) override { results_.successes.push_back(result); }
    void onException(const JsonValue& error) override { results_.failures.push_back(error); }

private:
    Results& results_;
};

class BackendClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()) << server.error(); }
    LocalServer server;
    Keys keys = serverKeys();
};

} // namespace

TEST_F(BackendClientTest, SignedDeviceTokenIsStoredAndTheSecretNeverTravelsOrIsLogged)
{
    rt::LogCapture log;
    BackendClient client(server.baseUrl() + "backend/", keys.apiKey, keys.secretKey);
    client.setCurrentUser("MorvilLanvale201709:41:07");
    EXPECT_EQ(client.currentUser(), "MorvilLanvale201709:41:07");
    Results results;
    client.storeDeviceToken(client.currentUser(), "reg-42", "ANDROID", std::make_unique<Recorder>(results));
    // Nothing may arrive within the call itself; the outcome needs the event loop, which waitUntil
    // runs.
    EXPECT_EQ(results.count(), 0);
    ASSERT_TRUE(waitUntil([&] { return results.count() > 0; }));
    // One more round of events gives a repeated callback the chance to arrive, so the count of one
    // below also rules out a second report.
    QCoreApplication::processEvents();

    ASSERT_EQ(results.successes.size(), 1u);
    EXPECT_TRUE(results.failures.empty());
    const auto record = results.successes[0].member("push");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->fieldText("deviceToken"), "reg-42");
    EXPECT_EQ(record->fieldText("type"), "ANDROID");
    EXPECT_TRUE(server.hasRequest("POST /backend/device-token 200 user=MorvilLanvale201709:41:07 token=reg-42"));

    EXPECT_TRUE(log.contains("BackendClient: POST")); // debug log is on by default
    // The check above proves that there are lines to search, so this loop cannot pass on an empty
    // log.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find(keys.secretKey), std::string::npos) << line;
    for (const auto& line : server.requestLog())
        EXPECT_EQ(line.find(keys.secretKey), std::string::npos) << line;
}

TEST_F(BackendClientTest, WrongSecretOrKeyIsRefusedWithAnErrorRecord)
{
    // Each case spoils one credential and keeps the other right, so the reason in the server's log
    // shows which of the two checks refused the call.
    const std::string wrongSecret(64, 'a');
    const struct {
        const char* name;
        std::string apiKey;
        std::string secret;
        const char* reason;
    } cases[] = {
        { "WrongSecret", keys.apiKey, wrongSecret, "signature mismatch" },
        { "WrongApiKey", std::string(64, 'b'), keys.secretKey, "unknown API key" },
    };
    for (const auto& c : cases) {
        BackendClient client(server.baseUrl() + "backend/", c.apiKey, c.secret);
        client.setDebugLog(false);
        Results results;
        client.storeDeviceToken("user", "reg-1", "ANDROID", std::make_unique<Recorder>(results));
        ASSERT_TRUE(waitUntil([&] { return results.count() > 0; })) << c.name;
        ASSERT_EQ(results.failures.size(), 1u) << c.name;
        EXPECT_EQ(results.failures[0].fieldText("httpErrorCode"), "401") << c.name;
        EXPECT_TRUE(server.hasRequest(std::string("401 refused: ") + c.reason)) << c.name;
    }
}

TEST_F(BackendClientTest, DebugLogOffWritesNothingAndUnreachableBackendReportsOneFailure)
{
    rt::LogCapture log;
    // Nothing is expected to listen on port 1 of this machine, so the connection fails without
    // leaving it.
    BackendClient client("http://127.0.0.1:1/backend/", keys.apiKey, keys.secretKey);
    client.setDebugLog(false);
    Results results;
    client.storeDeviceToken("user", "reg-1", "ANDROID", std::make_unique<Recorder>(results));
    ASSERT_TRUE(waitUntil([&] { return results.count() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(results.failures.size(), 1u);
    EXPECT_EQ(results.successes.size(), 0u);
    // The failure goes to the callback alone: with the debug log off, not even an error leaves a
    // line.
    EXPECT_TRUE(log.lines().empty());
}

// All inputs are passed in, none taken from the clock or a random source, so the result can be
// compared with a fixed text: 64 lower-case hex digits for the 32 bytes of the hash.
TEST(BackendSignatureTest, KnownValue)
{
    // HMAC-SHA256 over the documented message, checked against openssl's own result.
    EXPECT_EQ(BackendClient::sign(
                  "key", "POST", "/backend/device-token", "1507800000", "0123456789abcdef0123456789abcdef", "{}"),
        "29e37c70ea8e56b6c663c237b88681a21501a0c3800c00f0e4c871f75652d666");
}
