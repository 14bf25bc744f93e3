// Push registration against the local server's push and backend endpoints, with a store in a
// temporary folder: each "start" is a fresh Dev on fresh Globals, as a new run would have.
#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "host/Globals.h"
#include "notices/AppConstants.h"
#include "notices/Dev.h"
#include "platform/Application.h"
#include "platform/BackendClient.h"
#include "platform/JsonValue.h"
#include "platform/KeyValueStore.h"
#include "platform/PushExtension.h"
#include "platform/Settings.h"
#include "runtime/Log.h"
#include "runtime/ManualClock.h"
#include "tests/myprogramme/CannedServer.h"
#include "tests/support/AppProcess.h"
#include "tests/support/LocalServer.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/Wait.h"

using platform::JsonValue;

namespace {

const char* const RESPONSE = "response  ";
const char* const TOKEN_REQUEST = "POST /backend/device-token";
const char* const REGISTER_REQUEST = "POST /push/register";
const char* const LAST_MESSAGE_REQUEST = "GET /push/last-message";

// The file is read and parsed anew at each call. The results are dereferenced unchecked here and
// by the callers, so services.json must hold the backend and push objects with the fields the
// tests name.
JsonValue services()
{
    QFile file(QStringLiteral(CONF_SERVER_DATA_DIR "/services.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return *JsonValue::parse(file.readAll().toStdString());
}

// Finds the managers parented, at whatever depth, under the application object, then the replies
// each manager owns as children. A finished reply that still awaits deletion does not count as
// open.
bool repliesOpen()
{
    for (auto* manager : QCoreApplication::instance()->findChildren<QNetworkAccessManager*>())
        for (auto* reply : manager->findChildren<QNetworkReply*>())
            if (!reply->isFinished())
                return true;
    return false;
}

class PushRegistration : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.error();
        platform::Application::instance().reset();
        const JsonValue keys = *services().member("backend");
        settings = platform::Settings::load(platform::Settings::defaultPath());
        // SetUp only prepares the settings; start() hands them to Globals. A test can therefore
        // change an address or a key first and have it take effect at its next start().
        settings.pushUrl = server.baseUrl() + "push/";
        settings.backendUrl = server.baseUrl() + "backend/";
        settings.apiKey = *keys.fieldText("api_key");
        settings.secretKey = *keys.fieldText("secret_key");
        sender = *services().member("push")->fieldText("sender");
    }
    void TearDown() override
    {
        dev.reset();
        Globals::reset();
        platform::Application::instance().reset();
    }

    // A new run: fresh Globals, the store opened again, a new Dev.
    Dev& start()
    {
        // The old Dev goes before Globals is reset under it. Without this line make_unique would
        // also build the new Dev while the old one still lived. The server's request log, the
        // captured log and the data folder carry over, so counts add up over several starts in one
        // test.
        dev.reset();
        Globals::reset();
        Globals::configure(settings);
        dev = std::make_unique<Dev>();
        return *dev;
    }
    // Runs until every request is answered and handled.
    [[nodiscard]] static bool settled()
    {
        // True at once when no request has gone out yet, so a test first waits for a request it
        // expects and then calls this.
        return waitUntil([] { return !repliesOpen(); });
    }
    [[nodiscard]] bool responses(int count) const
    {
        // Accepts more lines than asked for, hence the separate checks of the exact count in the
        // tests. The second condition keeps the wait going while another reply is still open.
        return waitUntil([&] { return log.count(RESPONSE) >= count && !repliesOpen(); });
    }
    // The answer written by the nth "response " line, read back.
    [[nodiscard]] JsonValue response(int n = 0) const
    {
        // Counts from 0 and takes lines that begin with the prefix, not those that merely contain
        // it. With too few lines EXPECT_LT records the failure and at() then throws, which ends
        // the test instead of reading past the end.
        std::vector<std::string> found;
        for (const auto& line : log.lines())
            if (line.rfind(RESPONSE, 0) == 0)
                found.push_back(line.substr(std::string(RESPONSE).size()));
        EXPECT_LT(n, static_cast<int>(found.size()));
        auto json = JsonValue::parse(found.at(static_cast<std::size_t>(n)));
        EXPECT_TRUE(json) << found.at(static_cast<std::size_t>(n));
        return json ? *json : JsonValue();
    }
    // The registration ids the push endpoint gave, in order.
    [[nodiscard]] std::vector<std::string> registeredIds() const
    {
        std::vector<std::string> ids;
        const std::string marker = "registrationId=";
        // The id is taken as the rest of the line, so it must be the last thing logged: a line
        // ending in "registrationId=abc" gives "abc". Register lines without the marker are
        // skipped.
        for (const auto& line : server.requestLog())
            if (auto at = line.find(marker); line.rfind(REGISTER_REQUEST, 0) == 0 && at != std::string::npos)
                ids.push_back(line.substr(at + marker.size()));
        return ids;
    }
    [[nodiscard]] std::optional<std::string> storedOnDisk() const
    {
        // A second store object on the same folder reads what was really written, not what Globals
        // holds in memory. No value means that no id was stored, which differs from a stored empty
        // id.
        return platform::KeyValueStore(dataDir.path().toStdString(), "pellora").get("registeredID");
    }
    void expectNoSecretAnywhere() const
    {
        // Both keys are looked for because a test may have replaced settings.secretKey; the one
        // from services.json must stay out of the logs as well.
        for (const std::string& secret :
            { settings.secretKey, *services().member("backend")->fieldText("secret_key") }) {
            for (const auto& line : log.lines())
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
            for (const auto& line : server.requestLog())
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }

    LocalServer server;
    QTemporaryDir dataDir;
    // Must stay below dataDir: members are initialised in the order of declaration, and this one
    // reads its path.
    testsupport::ScopedDataFolder dataFolder { dataDir.path().toStdString() };
    platform::Settings settings;
    std::string sender;
    rt::LogCapture log;
    std::unique_ptr<Dev> dev;
};

TEST_F(PushRegistration, FirstStartRegistersStoresTheIdAndSendsOneDeviceToken)
{
    Dev& first = start();
    auto& application = platform::Application::instance();
    EXPECT_EQ(application.scaleMode(), platform::Application::ScaleMode::ExactFit);
    EXPECT_TRUE(application.backgroundExecution());
    EXPECT_TRUE(first.pushExtension().isOpen());
    EXPECT_FALSE(first.backend().debugLog());
    EXPECT_EQ(first.backend().currentUser(), Globals::BACKEND_USER_ID);
    // Just the fixed front is compared, since the rest of the name is the time of this run.
    EXPECT_EQ(Globals::BACKEND_USER_ID.rfind("MorvilLanvale2017", 0), 0u);

    ASSERT_TRUE(responses(1));
    const auto ids = registeredIds();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(server.hasRequest(std::string(REGISTER_REQUEST) + " 200 sender=" + sender));
    // The one id the endpoint gave must turn up in the log, in Globals, on disk and in the token
    // request below.
    EXPECT_EQ(log.count("Registered with registration id: " + ids[0]), 1);
    EXPECT_EQ(Globals::getRegisterID(), ids[0]);
    EXPECT_EQ(storedOnDisk(), ids[0]);

    EXPECT_EQ(server.countRequests(TOKEN_REQUEST), 1);
    EXPECT_TRUE(server.hasRequest(
        std::string(TOKEN_REQUEST) + " 200 user=" + Globals::BACKEND_USER_ID + " token=" + ids[0] + " type=ANDROID"));
    EXPECT_EQ(log.count(RESPONSE), 1);
    const auto record = response().member("push");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->fieldText("deviceToken"), ids[0]);
    EXPECT_EQ(record->fieldText("userName"), Globals::BACKEND_USER_ID);

    // Asking for the last message belongs to a start that finds an id in the store; here the store
    // was empty.
    EXPECT_EQ(server.countRequests(LAST_MESSAGE_REQUEST), 0);
    EXPECT_FALSE(log.contains("BackendClient:"));
    expectNoSecretAnywhere();
}

struct StoredCase {
    const char* name;
    bool fromAFirstStart; // else the store holds an empty id
};

// Both cases run the same body: an empty stored id must count as registered, just as a real one
// does.
class LaterStart : public PushRegistration, public testing::WithParamInterface<StoredCase> { };

TEST_P(LaterStart, AsksForTheLastMessageAndSendsNothing)
{
    if (GetParam().fromAFirstStart) {
        start();
        ASSERT_TRUE(responses(1));
    } else {
        // No Dev has been made at this point, so nothing has been sent and both counts below start
        // from 0. In the other case they start from 1.
        Globals::saveRegisterID("");
    }
    const int registrations = server.countRequests(REGISTER_REQUEST);
    const int tokens = server.countRequests(TOKEN_REQUEST);
    const auto stored = storedOnDisk();
    // Tests that a value is present, not that it has text: the empty id passes.
    ASSERT_TRUE(stored);

    start();
    // The request has to be seen first, as settled() alone could return before it was sent.
    // Settling then gives a wrongly sent registration or token time to show in the counts.
    ASSERT_TRUE(waitUntil([&] { return server.hasRequest(std::string(LAST_MESSAGE_REQUEST) + " 200"); }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(server.countRequests(REGISTER_REQUEST), registrations);
    EXPECT_EQ(server.countRequests(TOKEN_REQUEST), tokens);
    EXPECT_EQ(storedOnDisk(), stored);
}

// The last argument names each test after its case. googletest requires such names to be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, LaterStart,
    testing::Values(StoredCase { "IdFromAFirstStart", true }, StoredCase { "EmptyIdStored", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PushRegistration, TwoReportsInOneRunAreBothStoredAndSent)
{
    Dev& run = start();
    // The first report is finished before the second begins, so ids[0] and sent[0] belong together
    // in the loop below.
    ASSERT_TRUE(responses(1));
    // The extension reports again by itself, as after the push service renewed the id.
    run.pushExtension().registerDevice(AppConstants::ProjectNo());
    ASSERT_TRUE(responses(2));

    const auto ids = registeredIds();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    std::vector<std::string> sent;
    for (const auto& line : server.requestLog())
        if (line.rfind(TOKEN_REQUEST, 0) == 0)
            sent.push_back(line);
    ASSERT_EQ(sent.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The text after the id makes the whole token match, not just its beginning.
        EXPECT_NE(sent[i].find("token=" + ids[i] + " type=ANDROID"), std::string::npos) << sent[i];
        EXPECT_EQ(log.count("Registered with registration id: " + ids[i]), 1);
    }
    EXPECT_EQ(storedOnDisk(), ids[1]);
}

TEST_F(PushRegistration, TheUserNamesTimeHasTwoDigitParts)
{
    std::tm morning {};
    const std::time_t today = std::time(nullptr);
    localtime_r(&today, &morning);
    morning.tm_hour = 9;
    morning.tm_min = 5;
    morning.tm_sec = 7;
    // Lets mktime work out whether daylight saving applies at that hour, so that the result is
    // 09:05:07 local time.
    morning.tm_isdst = -1;
    // Seconds become milliseconds. The clock is in place before start(), because the user name is
    // already checked right after it. Hour, minute and second are all below ten, so a missing zero
    // would show as "9:5:7".
    rt::ManualClock clock(static_cast<double>(std::mktime(&morning)) * 1000);

    start();
    EXPECT_EQ(Globals::BACKEND_USER_ID, "MorvilLanvale201709:05:07");
    ASSERT_TRUE(responses(1));
    EXPECT_TRUE(server.hasRequest(std::string(TOKEN_REQUEST) + " 200 user=MorvilLanvale201709:05:07 "));
}

TEST_F(PushRegistration, AFailedTokenRequestIsLoggedAndNotRetried)
{
    // Only the backend address changes. The push endpoint still answers, so an id is registered
    // and stored although the token request fails.
    settings.backendUrl = "http://127.0.0.1:9/backend/";
    start();
    ASSERT_TRUE(responses(1));
    ASSERT_EQ(registeredIds().size(), 1u);
    EXPECT_EQ(storedOnDisk(), registeredIds()[0]);
    EXPECT_TRUE(response().fieldText("message"));
    EXPECT_FALSE(response().member("push"));

    // The next start, with the backend back, neither registers nor sends the token again.
    settings.backendUrl = server.baseUrl() + "backend/";
    start();
    ASSERT_TRUE(waitUntil([&] { return server.hasRequest(LAST_MESSAGE_REQUEST); }));
    ASSERT_TRUE(settled());
    // Zero over both starts: the failed request went to the other address and did not reach this
    // server.
    EXPECT_EQ(server.countRequests(TOKEN_REQUEST), 0);
    EXPECT_EQ(registeredIds().size(), 1u);
    // Still the line from the first start; the second one adds none.
    EXPECT_EQ(log.count(RESPONSE), 1);
}

TEST_F(PushRegistration, ABadSignatureIsRefusedAndLoggedAsAFailure)
{
    // Replaced before start(), so the request is signed with a key the server does not share.
    settings.secretKey = std::string(64, 'a');
    start();
    ASSERT_TRUE(responses(1));
    EXPECT_TRUE(server.hasRequest(std::string(TOKEN_REQUEST) + " 401 refused: signature mismatch"));
    EXPECT_EQ(response().fieldText("httpErrorCode"), "401");
    EXPECT_EQ(log.count(RESPONSE), 1);
    // The id is kept all the same: the device did register with the push service.
    EXPECT_EQ(storedOnDisk(), registeredIds().at(0));
    expectNoSecretAnywhere();
}

TEST_F(PushRegistration, AHugeBackendAnswerIsLoggedInOneCutLine)
{
    // The doubled backslash leaves a JSON escape in the body. Once decoded it is a line break
    // followed by the response prefix, which would count as a second answer if it were logged as
    // it is.
    const std::string answer = "{\"message\":\"" + std::string(300000, 'x') + "\\nresponse  forged\"}";
    CannedServer backend({ { 500, answer } });
    settings.backendUrl = backend.baseUrl() + "backend/";
    start();
    ASSERT_TRUE(responses(1));
    EXPECT_EQ(log.count(RESPONSE), 1);
    for (const auto& line : log.lines()) {
        if (line.rfind(RESPONSE, 0) != 0)
            continue;
        // 300000 characters must shrink to a line of less than 2100 bytes, with the note on what
        // was left out included.
        EXPECT_LT(line.size(), 2100u);
        EXPECT_NE(line.find(" more bytes left out)"), std::string::npos) << line.substr(0, 100);
    }
}

// The binary makes its Dev at start, beside the splash: a first run registers and sends the
// token, a second run with the same data folder only asks for the last message.
TEST_F(PushRegistration, TheAppRegistersOnItsFirstRunOnly)
{
    QTemporaryDir dir;
    const std::string config = dir.filePath("app.ini").toStdString();
    ASSERT_TRUE(testsupport::writeConfig(config, server.baseUrl()));
    {
        // The local server's keys in place of the shipped placeholders.
        QFile file(QString::fromStdString(config));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        // Both placeholders become "@" first, then each step below fills the first "@" left. So
        // the API key must come before the secret key in the config, with no other "@" ahead of
        // them and none in the API key itself.
        text.replace(QString(64, '0'), "@");
        text.replace(text.indexOf('@'), 1, QString::fromStdString(settings.apiKey));
        text.replace(text.indexOf('@'), 1, QString::fromStdString(settings.secretKey));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    // Both runs get this same folder, which is how the second finds the id stored by the first.
    // The fixture's own Dev is not started in this test.
    const std::vector<std::string> dataArgs { "--data-dir", dir.filePath("data").toStdString() };

    // Quitting waits for the response line, so the token request is answered before the process
    // ends.
    auto first = testsupport::runApp({ "waitlog response", "quit" }, config, dataArgs);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // The server's log arrives on its own channel; the app has quit by now.
    ASSERT_TRUE(waitUntil([&] { return server.countRequests(TOKEN_REQUEST) == 1; }));
    ASSERT_EQ(registeredIds().size(), 1u);
    const std::string id = registeredIds()[0];
    EXPECT_TRUE(server.hasRequest(" 200 user=MorvilLanvale2017")) << first.output;
    EXPECT_TRUE(server.hasRequest(" token=" + id + " type=ANDROID"));
    int responseLines = 0;
    for (const auto& line : first.logLines) {
        responseLines += line.rfind(RESPONSE, 0) == 0 ? 1 : 0;
        EXPECT_EQ(line.find(settings.secretKey), std::string::npos) << line;
    }
    EXPECT_EQ(responseLines, 1);
    EXPECT_NE(first.output.find("Registered with registration id: " + id), std::string::npos);

    // The pause after the home screen leaves time for the request to go out before the app quits.
    auto second = testsupport::runApp({ "waitlog HOME", "wait 500", "quit" }, config, dataArgs);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(waitUntil([&] { return server.hasRequest(LAST_MESSAGE_REQUEST); }));
    EXPECT_EQ(registeredIds().size(), 1u);
    // The server has served both runs, so a count of 1 means that the second sent no token.
    EXPECT_EQ(server.countRequests(TOKEN_REQUEST), 1);
}

} // namespace
