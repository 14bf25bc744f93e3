#include <QDateTime>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/BackendClient.h"
#include "platform/Http.h"
#include "platform/JsonValue.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Wait.h"

using platform::BackendClient;
using platform::Http;
using platform::JsonValue;

namespace {

namespace fs = std::filesystem;

// What came back on a raw connection: the bytes, and whether the server closed it.
struct RawReply {
    QByteArray bytes;
    bool closed = false;
    [[nodiscard]] int status() const { return bytes.startsWith("HTTP/1.1 ") ? bytes.mid(9, 3).toInt() : 0; }
    // Whether one whole answer (header block and the body its length announces) has arrived.
    [[nodiscard]] bool complete() const
    {
        const qsizetype end = bytes.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const qsizetype at = bytes.toLower().indexOf("content-length:");
        const qsizetype length = at < 0 || at > end ? 0 : bytes.mid(at + 15, 20).split('\r')[0].trimmed().toLongLong();
        return bytes.size() >= end + 4 + length;
    }
};

// A connection that sends bytes exactly as given, so that paths and headers reach the
// server without any client's normalising.
class RawConnection {
public:
    explicit RawConnection(int port)
    {
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { reply_.bytes += socket_.readAll(); });
        QObject::connect(&socket_, &QTcpSocket::disconnected, [this] { reply_.closed = true; });
        socket_.connectToHost("127.0.0.1", static_cast<quint16>(port));
        EXPECT_TRUE(socket_.waitForConnected(5000));
    }
    // Sends the request and waits for a whole answer or the end of the connection.
    RawReply exchange(const QByteArray& request)
    {
        reply_ = {};
        socket_.write(request);
        EXPECT_TRUE(waitUntil([this] { return reply_.complete() || reply_.closed; })) << request.left(80).data();
        return reply_;
    }
    [[nodiscard]] bool waitForClose()
    {
        return waitUntil([this] { return reply_.closed; }, 5000);
    }

private:
    QTcpSocket socket_;
    RawReply reply_;
};

QByteArray get(const QByteArray& path, const QByteArray& extraHeaders = "Connection: close\r\n")
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
}

std::string secretKey()
{
    QFile file(QStringLiteral(CONF_SERVER_DATA_DIR "/services.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return *JsonValue::parse(file.readAll().toStdString())->member("backend")->fieldText("secret_key");
}

// A copy of the shipped data whose site holds links leading in and out, a named pipe and a
// folder link that climbs out of the site.
class HostileRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path data = dir.path().toStdString();
        fs::copy(CONF_SERVER_DATA_DIR, data, fs::copy_options::recursive);
        fs::create_symlink("../services.json", data / "site/secrets");
        fs::create_symlink("/etc/passwd", data / "site/passwd.html");
        fs::create_symlink("..", data / "site/up");
        fs::create_symlink("map/Morvil_Contact.html", data / "site/contact.html");
        ASSERT_EQ(::mkfifo((data / "site/pipe.html").c_str(), 0600), 0);
        server = std::make_unique<LocalServer>(data.string());
        ASSERT_TRUE(server->start()) << server->error();
    }
    RawReply send(const QByteArray& request) { return RawConnection(server->port()).exchange(request); }

    QTemporaryDir dir;
    std::unique_ptr<LocalServer> server;
};

} // namespace

TEST_F(HostileRequestTest, NothingOutsideTheSiteIsServedWhateverThePath)
{
    const std::string secret = secretKey();
    const char* paths[] = {
        "/../services.json%00",
        "/../../../../etc/shadow%00",
        "/secrets%00.html", // a link's name, then a NUL and a harmless ending
        "/map/Morvil_Contact.html%00", // a NUL even where the text before it names a page
        "/map/Morvil_Contact.html%0A",
        "/map/Morvil_Contact.html%7F",
        "/../services.json",
        "/map/../../services.json",
        "/map/../map/Morvil_Contact.html",
        "/./map/Morvil_Contact.html",
        "/%2e%2e/services.json",
        "/%2E%2E%2Fservices.json",
        "/map/..%2F..%2Fservices.json",
        "/map/%2e%2e%2f%2e%2e%2fservices.json",
        "/%252e%252e/services.json", // encoded twice: a name, not a climb
        "/..%5Cservices.json",
        "/%C0%AE%C0%AE/services.json", // dots written as overlong UTF-8
        "//etc/passwd",
        "/map/Morvil_Contact.html/.",
        "/secrets", // a link leading out of the site
        "/passwd.html",
        "/up/services.json", // a folder link leading out
        "/pipe.html", // not a regular file: must neither be read nor hold the server
        "/map",
        "/services.json",
    };
    for (const char* path : paths) {
        const RawReply reply = send(get(path));
        EXPECT_EQ(reply.status(), 404) << path;
        EXPECT_FALSE(reply.bytes.contains(QByteArray::fromStdString(secret))) << path;
        EXPECT_FALSE(reply.bytes.contains("root:")) << path;
    }
    // Pages inside, also through a link that stays inside, still come.
    for (const char* path : { "/map/Morvil_Contact.html", "/contact.html", "/" }) {
        const RawReply reply = send(get(path));
        EXPECT_EQ(reply.status(), 200) << path;
        EXPECT_TRUE(reply.bytes.contains("<html")) << path;
    }
}

TEST_F(HostileRequestTest, SignedRequestIsAcceptedOnceWithinTheWindow)
{
    QFile file(QStringLiteral(CONF_SERVER_DATA_DIR "/services.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto backend = JsonValue::parse(file.readAll().toStdString())->member("backend");
    const std::string apiKey = *backend->fieldText("api_key");
    const std::string secret = *backend->fieldText("secret_key");
    const std::string url = server->baseUrl() + "backend/device-token";
    const std::string body = R"({"userName":"u","deviceToken":"reg-7","type":"ANDROID"})";
    const std::string time = std::to_string(QDateTime::currentSecsSinceEpoch());

    auto post = [&](const std::string& nonce) {
        std::vector<Http::Header> headers
            = { { "Content-Type", "application/json" }, { "X-Api-Key", apiKey }, { "X-Timestamp", time },
                  { "X-Signature", BackendClient::sign(secret, "POST", "/backend/device-token", time, nonce, body) } };
        if (!nonce.empty())
            headers.emplace_back("X-Nonce", nonce);
        std::optional<Http::Response> answer;
        Http::send("POST", url, headers, body, [&](const Http::Response& r) { answer = r; });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        return answer.value_or(Http::Response {}).status;
    };
    const std::string nonce = BackendClient::newNonce();
    const struct {
        const char* name;
        std::string nonce;
        int status;
    } steps[] = {
        { "first use", nonce, 200 },
        { "replayed", nonce, 401 },
        { "replayed again", nonce, 401 },
        { "no one-time value", "", 401 },
        { "a new value", BackendClient::newNonce(), 200 },
        { "too long a value", std::string(200, 'a'), 401 },
    };
    for (const auto& step : steps)
        EXPECT_EQ(post(step.nonce), step.status) << step.name;
    EXPECT_EQ(server->countRequests("401 refused: one-time value already used"), 2);
    EXPECT_EQ(server->countRequests("token=reg-7"), 2); // the first use and the new value only
}

TEST_F(HostileRequestTest, OversizedOrUnmeasuredBodiesAreRefusedBeforeTheyAreRead)
{
    const struct {
        const char* name;
        QByteArray request;
        int status;
    } cases[] = {
        { "over the limit", "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 1048577\r\n\r\nabc", 413 },
        { "300 MB announced", "POST /myprogram.aspx HTTP/1.1\r\nHost: x\r\nContent-Length: 314572800\r\n\r\n", 413 },
        { "chunked", "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
            411 },
        { "two lengths", "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nContent-Length: 900\r\n\r\nabc", 400 },
        { "header block too large", "GET /" + QByteArray(20000, 'a') + " HTTP/1.1\r\n", 431 },
    };
    for (const auto& c : cases) {
        RawConnection connection(server->port());
        const RawReply reply = connection.exchange(c.request);
        EXPECT_EQ(reply.status(), c.status) << c.name;
        EXPECT_TRUE(connection.waitForClose()) << c.name;
    }
    EXPECT_TRUE(server->hasRequest("POST /echo 413"));

    // At the limit, a body is read and answered as usual.
    const QByteArray body(1024 * 1024, 'x');
    const RawReply reply = send(
        "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(reply.status(), 200);
    EXPECT_TRUE(reply.bytes.endsWith(body.right(100)));
}

TEST_F(HostileRequestTest, ConnectionCloseClosesAndOtherwiseTheConnectionStays)
{
    for (const QByteArray& request : { get("/Notification.aspx"), get("/map/Morvil_Contact.html"),
             QByteArray("GET /push/last-message HTTP/1.0\r\n\r\n") }) {
        RawConnection connection(server->port());
        EXPECT_EQ(connection.exchange(request).status(), 200) << request.data();
        EXPECT_TRUE(connection.waitForClose()) << request.data();
    }
    RawConnection kept(server->port());
    EXPECT_EQ(kept.exchange(get("/Notification.aspx", "")).status(), 200);
    const RawReply second = kept.exchange(get("/push/last-message", ""));
    EXPECT_EQ(second.status(), 200);
    EXPECT_FALSE(second.closed);
}
