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
    // Sends more of the stream without waiting, keeping what came back so far.
    void write(const QByteArray& bytes) { socket_.write(bytes); }
    [[nodiscard]] const RawReply& reply() const { return reply_; }

private:
    QTcpSocket socket_;
    RawReply reply_;
};

QByteArray get(const QByteArray& path, const QByteArray& extraHeaders = "Connection: close\r\n")
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
}

QByteArray postEcho(const QByteArray& body)
{
    return "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The statuses of the answers in a stream of them, in order, each answer read by its length.
std::vector<int> statuses(const QByteArray& stream)
{
    std::vector<int> found;
    qsizetype at = 0;
    while (stream.sliced(at).startsWith("HTTP/1.1 ")) {
        found.push_back(stream.mid(at + 9, 3).toInt());
        const qsizetype end = stream.indexOf("\r\n\r\n", at);
        if (end < 0)
            break;
        const qsizetype length = stream.indexOf("Content-Length: ", at);
        at = end + 4 + (length < 0 || length > end ? 0 : stream.mid(length + 16, 20).split('\r')[0].toLongLong());
    }
    return found;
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

// A small body that holds a header block, then a request that announces 64 MB. Split into two
// segments at every point of the second request, the gate must stay in step with the parser.
TEST_F(HostileRequestTest, APipelineSplitAnywhereIsSeenOnceAndItsLimitHolds)
{
    const QByteArray large = "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 67108864\r\n\r\n";
    const QByteArray hidden = "GET / HTTP/1.1\r\nContent-Length: " + QByteArray::number(large.size()) + "\r\n\r\n";
    const QByteArray first = postEcho("hello");
    const QByteArray second = postEcho("0123456789" + hidden);
    for (qsizetype cut = 0; cut <= second.size(); ++cut) {
        RawConnection connection(server->port());
        connection.write(first + second.first(cut));
        ASSERT_TRUE(waitUntil([&] { return connection.reply().bytes.contains("hello"); })) << cut;
        connection.write(second.sliced(cut) + large + QByteArray(256 * 1024, 'x'));
        ASSERT_TRUE(connection.waitForClose()) << cut;
        const QByteArray& stream = connection.reply().bytes;
        EXPECT_EQ(statuses(stream), (std::vector<int> { 200, 200, 413 })) << "cut at " << cut;
        EXPECT_TRUE(stream.contains(hidden)) << cut; // the second body, echoed whole
        EXPECT_LT(stream.size(), 4096) << cut;
    }
}

TEST_F(HostileRequestTest, RequestsPipelinedBeforeAClosingOrRefusedOneAreAnswered)
{
    const QByteArray kept = get("/push/last-message", "");
    const struct {
        const char* name;
        QByteArray stream;
        std::vector<int> answers;
    } cases[] = {
        { "before a close", kept + kept + get("/push/last-message"), { 200, 200, 200 } },
        { "after a close", kept + get("/push/last-message") + kept, { 200, 200 } },
        { "before a body over the limit",
            kept + postEcho("a") + "POST /echo HTTP/1.1\r\nContent-Length: 67108864\r\n\r\n", { 200, 200, 413 } },
        { "before a chunked body", kept + kept + "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
            { 200, 200, 411 } },
        { "before a header block over the limit", kept + "GET /" + QByteArray(20000, 'a'), { 200, 431 } },
    };
    for (const auto& c : cases) {
        RawConnection connection(server->port());
        connection.write(c.stream);
        ASSERT_TRUE(connection.waitForClose()) << c.name;
        EXPECT_EQ(statuses(connection.reply().bytes), c.answers) << c.name;
    }
}

TEST_F(HostileRequestTest, TheDeviceIdentifierIsFifteenDigits)
{
    const std::vector<std::pair<const char*, QByteArray>> imeis = {
        { "fourteen digits", "35693803564380" },
        { "sixteen digits", "3569380356438090" },
        { "letters", "35693803564380a" },
        { "a megabyte", QByteArray(1024 * 1024 - 64, '7') },
    };
    for (const auto& [name, imei] : imeis) {
        EXPECT_EQ(send(get("/myprogram.aspx?imei=" + imei)).status(), imei.size() > 16000 ? 431 : 400) << name;
        const QByteArray form = "action=remove&cid=1002&imei=" + imei;
        const RawReply changed = send("POST /myprogram.aspx HTTP/1.1\r\nHost: x\r\nContent-Length: "
            + QByteArray::number(form.size()) + "\r\n\r\n" + form);
        EXPECT_EQ(changed.status(), 400) << name;
    }
    // The log shows the start of a long value and how much was left out.
    EXPECT_TRUE(waitUntil([&] { return server->hasRequest("more)"); }));
    for (const std::string& line : server->requestLog())
        EXPECT_LT(line.size(), 400U) << line.substr(0, 100);
}
