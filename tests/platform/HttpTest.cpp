/*
 * Exercises Http::get and Http::post against servers on the loopback interface and against files
 * in an assets directory. Outcomes come from the event loop, so a test starts its loads, waits
 * with waitUntil and then inspects the Outcome objects that its handlers filled. LocalServer plays
 * the ordinary site, while ScriptedServer sends raw replies that an ordinary server would not
 * give. The recurring rule is that a load ends in one completion or one error, and that a request
 * is sent once.
 */
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <map>
#include <zlib.h>

#include "platform/Http.h"
#include "platform/XmlDocument.h"
#include "tests/support/LocalServer.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/Wait.h"

using platform::Http;

namespace {

// Collects what one load reports. It counts calls instead of setting a flag, so that a handler
// called twice, or a completion followed by an error, shows up. Both handlers capture this
// object's address, so it must not be moved or copied while a load is running and has to outlive
// that load.
struct Outcome {
    int completions = 0;
    int errors = 0;
    std::string body;
    std::string error;
    Http::CompleteHandler onComplete()
    {
        return [this](const std::string& b) {
            ++completions;
            body = b;
        };
    }
    Http::ErrorHandler onError()
    {
        return [this](const std::string& e) {
            ++errors;
            error = e;
        };
    }
    // Turns true at the first callback, so waiting on it alone does not show that no second one
    // follows; tests that care process events once more.
    [[nodiscard]] bool done() const { return completions + errors > 0; }
};

// A port on which nothing listens: bound once, then released.
int freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a port that is free at that moment.
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// Builds the path from this source file's own, so "tests/platform/HttpTest.cpp" leads to
// "tests/platform/fixtures/" plus the name. If the compiler was given a relative path, the result
// is relative as well and depends on the working directory.
std::string fixture(const std::string& name)
{
    const std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/fixtures/" + name;
}

class HttpTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // server that did not start.
    void SetUp() override { ASSERT_TRUE(server.start()) << server.error(); }
    LocalServer server;
};

} // namespace

TEST_F(HttpTest, TwoGetsInFlightEachReachTheirOwnHandler)
{
    Outcome notices, feed;
    Http::get(server.baseUrl() + "Notification.aspx", notices.onComplete(), notices.onError());
    Http::get(server.baseUrl() + "web/morvil2017/api/request.php?type=cme-live", feed.onComplete(), feed.onError());
    // Neither load can report before this wait runs the event loop, so both are pending together
    // and a mix-up of their handlers would show in the bodies.
    ASSERT_TRUE(waitUntil([&] { return notices.done() && feed.done(); }));

    EXPECT_EQ(notices.completions, 1);
    EXPECT_EQ(feed.completions, 1);
    EXPECT_NE(notices.body.find("<notifications"), std::string::npos);
    EXPECT_EQ(feed.body.front(), '[');
}

TEST_F(HttpTest, OutcomesArriveFromTheEventLoopNeverWithinTheCall)
{
    Outcome network, file, bad;
    Http::get(server.baseUrl() + "Notification.aspx", network.onComplete(), network.onError());
    Http::get("config/app.ini", file.onComplete(), file.onError());
    Http::get("ftp://127.0.0.1/x", bad.onComplete(), bad.onError());
    // The event loop has not run since the calls, so even outcomes that are known at once, such as
    // the unsupported scheme, must have been queued. A caller can therefore rely on its code after
    // the call running before its handlers.
    EXPECT_FALSE(network.done() || file.done() || bad.done());
    ASSERT_TRUE(waitUntil([&] { return network.done() && file.done() && bad.done(); }));
    EXPECT_EQ(bad.errors, 1);
}

TEST_F(HttpTest, UnreachableServerGivesOneIoErrorAndNoCompletion)
{
    Outcome outcome;
    Http::get("http://127.0.0.1:" + std::to_string(freePort()) + "/Notification.aspx", outcome.onComplete(),
        outcome.onError());
    ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
    // Gives a surplus callback that is already queued a chance to arrive before the counts are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_FALSE(outcome.error.empty());
}

TEST_F(HttpTest, ErrorStatusIsAnIoError)
{
    Outcome outcome;
    Http::get(server.baseUrl() + "no/such/page.html", outcome.onComplete(), outcome.onError());
    ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.completions, 0);
}

TEST_F(HttpTest, PostBodyHoldsExactlyTheGivenFields)
{
    // The "note" value holds characters that mean something in a form body. An unescaped "&" would
    // split it in two and give six items instead of five, and the empty value checks that a field
    // is not dropped for having no content.
    const std::vector<Http::Field> fields = {
        { "action", "remove" },
        { "cid", "1002" },
        { "imei", "356938035643809" },
        { "note", "a b&c=d+e/é" },
        { "empty", "" },
    };
    Outcome outcome;
    Http::post(server.baseUrl() + "echo", fields, outcome.onComplete(), outcome.onError());
    ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
    ASSERT_EQ(outcome.completions, 1) << outcome.error;

    const QUrlQuery received(QString::fromStdString(outcome.body));
    // QUrlQuery undoes percent escapes but leaves "+" as it is, so the comparison below holds only
    // if a space was sent as %20 and a literal plus sign as %2B.
    const auto items = received.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), static_cast<qsizetype>(fields.size())) << outcome.body;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(items[i].first.toStdString(), fields[i].first);
        EXPECT_EQ(items[i].second.toStdString(), fields[i].second);
    }
}

TEST_F(HttpTest, PostChangesThePersonalProgramme)
{
    const std::string imei = "111111111111111";
    // Fetches the programme anew at each call and counts the opening "<subtopic" tags in the raw
    // text, so it sees what the server holds now and not a copy kept by the client.
    auto countItems = [&] {
        Outcome got;
        Http::get(server.baseUrl() + "myprogram.aspx?imei=" + imei, got.onComplete(), got.onError());
        EXPECT_TRUE(waitUntil([&] { return got.done(); }));
        std::size_t n = 0;
        for (auto at = got.body.find("<subtopic"); at != std::string::npos; at = got.body.find("<subtopic", at + 1))
            ++n;
        return n;
    };
    const std::size_t before = countItems();
    Outcome posted;
    Http::post(server.baseUrl() + "myprogram.aspx", { { "action", "remove" }, { "cid", "1002" }, { "imei", imei } },
        posted.onComplete(), posted.onError());
    ASSERT_TRUE(waitUntil([&] { return posted.done(); }));
    // With an empty programme at the start, before - 1 would wrap round to the largest size_t, so
    // the test would fail and not pass by accident.
    EXPECT_EQ(countItems(), before - 1);
    EXPECT_TRUE(server.hasRequest("POST /myprogram.aspx 200 action=remove cid=1002 imei=" + imei));
}

TEST(HttpFileTest, RelativeNameReadsTheShippedFileAsUtf8WithoutNetwork)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("hotels.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file starts with a UTF-8 byte order mark, which the body below must no longer contain,
    // while the two bytes of "é" must come through unchanged.
    file.write("\xEF\xBB\xBF<hotels><option name=\"Caf\xC3\xA9\"/></hotels>");
    // Closing flushes the buffered bytes, so that the load finds the complete file.
    file.close();
    testsupport::ScopedAssetsDir assets(dir.path().toStdString());

    Outcome found, missing;
    Http::get("hotels.xml", found.onComplete(), found.onError());
    // Resolved in the same temporary directory, where no such file exists; a missing file has to
    // end in an error like a failed request.
    Http::get("missing.xml", missing.onComplete(), missing.onError());
    EXPECT_TRUE(waitUntil([&] { return found.done() && missing.done(); }));

    EXPECT_EQ(found.body, "<hotels><option name=\"Caf\xC3\xA9\"/></hotels>");
    EXPECT_EQ(missing.errors, 1);
}

// A TLS server with a certificate that nobody vouches for must be refused, not ignored.
TEST(HttpsTest, SelfSignedServerIsRefused)
{
    QFile certFile(QString::fromStdString(fixture("selfsigned.crt")));
    QFile keyFile(QString::fromStdString(fixture("selfsigned.key")));
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate certificate(certFile.readAll(), QSsl::Pem);
    const QSslKey key(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);

    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificate);
    config.setPrivateKey(key);
    QSslServer tls;
    tls.setSslConfiguration(config);
    // Counts connections whose handshake finished on the server's side. Which clients get that far
    // is not fixed in advance, so the check at the end is only a lower bound.
    int handshakes = 0;
    QObject::connect(&tls, &QSslServer::pendingConnectionAvailable, [&] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = tls.nextPendingConnection()) {
            ++handshakes;
            // The socket is also the context object, so the connection ends with it and the
            // captured pointer is not used after its destruction.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                socket->disconnectFromHost();
            });
        }
    });
    ASSERT_TRUE(tls.listen(QHostAddress::LocalHost, 0));
    const std::string url = "https://127.0.0.1:" + std::to_string(tls.serverPort()) + "/";

    Outcome outcome;
    Http::get(url, outcome.onComplete(), outcome.onError());
    ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.completions, 0);

    // Control: a client that trusts this certificate gets the page, so the refusal above
    // was the certificate check and not a broken server.
    QSslSocket trusting;
    QSslConfiguration trust = QSslConfiguration::defaultConfiguration();
    // Replaces the whole list of authorities for this socket only, so the self-signed certificate
    // is the one thing it trusts; the default configuration used by other clients stays as it was.
    trust.setCaCertificates({ certificate });
    trusting.setSslConfiguration(trust);
    QByteArray answer;
    // The request waits for the encrypted signal, so it goes out only after the certificate has
    // been accepted.
    QObject::connect(&trusting, &QSslSocket::encrypted, [&] { trusting.write("GET / HTTP/1.1\r\n\r\n"); });
    QObject::connect(&trusting, &QSslSocket::readyRead, [&] { answer += trusting.readAll(); });
    trusting.connectToHostEncrypted("127.0.0.1", tls.serverPort());
    EXPECT_TRUE(waitUntil([&] { return answer.contains("ok"); }));
    EXPECT_GE(handshakes, 1);
}

namespace {

// A server that answers each request with canned bytes chosen by its path, so that replies
// no real server would give (cut short, looping, oversized) can be served.
class ScriptedServer {
public:
    using Script = std::function<void(QTcpSocket* socket, const QByteArray& path)>;
    // Starts listening at once and then works only while the event loop runs. The slots capture
    // this object, so it must stay in place. The script is called once for each complete request
    // and decides by itself whether to answer, to close the connection or to do neither.
    explicit ScriptedServer(Script script)
        : script_(std::move(script))
    {
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // Each connection has its own buffer, shared with the slot because a request may
                // arrive over several reads. It is freed when the slot goes away with the socket.
                auto request = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    // Each request is taken whole, its body too, so that none is left unread
                    // when the script closes the connection (which would reset it).
                    while (request->contains("\r\n\r\n")) {
                        // Includes the four bytes of the blank line, so it is both the length of
                        // the header and the position where the body starts.
                        const qsizetype end = request->indexOf("\r\n\r\n") + 4;
                        const QByteArray header = request->first(end);
                        const qsizetype at = header.toLower().indexOf("content-length:");
                        // The 15 is the length of "content-length:". From "Content-Length: 21\r\n"
                        // this takes " 21", trims it and gives 21; a request without the header,
                        // such as a GET, counts as having no body.
                        const qsizetype length = at < 0 ? 0 : header.mid(at + 15).split('\r')[0].trimmed().toLongLong();
                        // The body is still incomplete: the buffer is kept as it is and examined
                        // again from the start at the next read.
                        if (request->size() < end + length)
                            break;
                        // Removed before the script runs, so that the loop goes on with the next
                        // request if one read brought several.
                        request->remove(0, end + length);
                        // The path is the second word of the request line: "GET /ok HTTP/1.1"
                        // gives "/ok". value(1) gives an empty array if there is no second word,
                        // where an index would be out of range.
                        script_(socket, header.split(' ').value(1));
                    }
                });
            }
        });
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failure to
        // listen is recorded and the test goes on.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    }
    [[nodiscard]] std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }

private:
    Script script_;
    // Declared after the script and so destroyed before it, together with the sockets it owns; no
    // slot can then call a script that is already gone.
    QTcpServer server_;
};

QByteArray gzip(const QByteArray& data)
{
    z_stream stream {};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
    // format, as "Content-Encoding: gzip" requires.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the largest possible output for this input, so the single deflate call
    // below can finish in one go and return Z_STREAM_END.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))) + 64, '\0');
    // zlib declares its input pointer without const but only reads through it, so dropping const
    // here changes no data.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer to what was written; the unused rest would otherwise be sent as zero bytes
    // after the stream.
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Adds the length itself, so the headers passed in must not contain one and must each end in \r\n.
// For no headers and the body "ok" the reply is "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
// and the connection stays open.
QByteArray answer(const QByteArray& headers, const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

TEST_F(HttpTest, NoRequestIsSentTwiceWhenTheConnectionClosesWithoutAnAnswer)
{
    // Counts requests as the server sees them, since a silent resend would not show in the
    // client's outcome. Each case has its own path, so the counts do not mix.
    std::map<QByteArray, int> received;
    ScriptedServer scripted([&](QTcpSocket* socket, const QByteArray& path) {
        ++received[path];
        if (path == "/ok")
            socket->write(answer("", "ok"));
        else
            socket->disconnectFromHost();
    });
    const struct {
        const char* name;
        const char* path;
        bool form;
        bool onAKeptConnection; // one answered before, so that the client keeps its connection
    } cases[] = {
        { "fetch on a new connection", "/fetch-new", false, false },
        { "form on a new connection", "/form-new", true, false },
        { "fetch on a kept connection", "/fetch-kept", false, true },
        { "form on a kept connection", "/form-kept", true, true },
    };
    for (const auto& c : cases) {
        // The "/ok" reply leaves the connection open for the request under test. A client may take
        // the loss of a reused connection for an idle timeout and send again, which for a form
        // could carry out the action twice.
        if (c.onAKeptConnection) {
            Outcome first;
            Http::get(scripted.url("/ok"), first.onComplete(), first.onError());
            ASSERT_TRUE(waitUntil([&] { return first.done(); })) << c.name;
            ASSERT_EQ(first.body, "ok") << c.name << ": " << first.error;
        }
        Outcome outcome;
        if (c.form)
            Http::post(scripted.url(c.path), { { "action", "remove" }, { "cid", "1002" } }, outcome.onComplete(),
                outcome.onError());
        else
            Http::get(scripted.url(c.path), outcome.onComplete(), outcome.onError());
        ASSERT_TRUE(waitUntil([&] { return outcome.done(); })) << c.name;
        EXPECT_EQ(outcome.errors, 1) << c.name;
        EXPECT_FALSE(outcome.error.empty()) << c.name;
        // A resend would have come before the outcome: the load ends only after the last try.
        EXPECT_EQ(received[c.path], 1) << c.name;
    }
}

TEST_F(HttpTest, TextInAnyKnownEncodingIsDecodedOnce)
{
    // "Café – Raum für Vorträge" in windows-1252, declared in the header and in the document.
    const QByteArray cp1252 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                              "<notices><notifications body=\"Caf\xE9 \x96 Raum f\xFCr Vortr\xE4ge\"/></notices>";
    ScriptedServer scripted([&](QTcpSocket* socket, const QByteArray& path) {
        if (path == "/notices")
            socket->write(answer("Content-Type: text/xml; charset=windows-1252\r\n", cp1252));
        else if (path == "/gzip")
            socket->write(
                answer("Content-Encoding: gzip\r\nContent-Type: text/xml; charset=windows-1252\r\n", gzip(cp1252)));
    });
    // Both paths deliver the same document. The compressed one also fixes the order: the body has
    // to be decompressed before the charset is applied to it.
    for (const char* path : { "/notices", "/gzip" }) {
        Outcome outcome;
        Http::get(scripted.url(path), outcome.onComplete(), outcome.onError());
        ASSERT_TRUE(waitUntil([&] { return outcome.done(); })) << path;
        ASSERT_EQ(outcome.completions, 1) << path << ": " << outcome.error;
        // The body is UTF-8 by now although its declaration still says windows-1252, so this also
        // covers the hand-over from the loader to the reader.
        const auto document = platform::XmlDocument::parse(outcome.body);
        ASSERT_TRUE(document) << path;
        const auto notices = document->rootChildren("notifications");
        ASSERT_EQ(notices.size(), 1U) << path;
        EXPECT_EQ(notices[0].attributeText("body"), "Caf\u00E9 \u2013 Raum f\u00FCr Vortr\u00E4ge") << path;
    }
}

TEST_F(HttpTest, EveryLoadThatGivesNoWholeAnswerIsAnIoError)
{
    // One byte over the limit, the smallest body that must be refused; it serves the announced,
    // the streamed and the compressed case.
    const QByteArray overLimit(static_cast<qsizetype>(Http::MAX_BODY_BYTES) + 1, 'x');
    std::map<QByteArray, int> received;
    ScriptedServer scripted([&](QTcpSocket* socket, const QByteArray& path) {
        ++received[path];
        if (path == "/cut") { // the connection closes before the announced length
            // Sends 9 of the 1000 announced bytes. The status is 200, so only the missing bytes
            // tell the client that the answer is not whole.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<notices>");
            socket->disconnectFromHost();
        } else if (path == "/loop") {
            socket->write("HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n");
        } else if (path == "/moved") { // a redirect with nowhere to go
            socket->write("HTTP/1.1 301 Moved Permanently\r\nContent-Length: 0\r\n\r\n");
        } else if (path == "/choices") { // a redirect the client does not follow by itself
            socket->write("HTTP/1.1 300 Multiple Choices\r\nLocation: /streamed\r\nContent-Length: 2\r\n\r\nok");
        } else if (path == "/failed") {
            socket->write("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n\r\nerror");
        } else if (path == "/announced-large") { // the length alone is refused, nothing more is read
            // Two bytes follow and the connection stays open, so a client that waited for the rest
            // would never get to its outcome.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(overLimit.size()) + "\r\n\r\nxx");
        } else if (path == "/streamed-large") { // no length: the body ends when the connection does
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            socket->write(overLimit);
            socket->disconnectFromHost();
        } else if (path == "/not-gzip") { // announced as compressed, sent as it is
            socket->write(answer("Content-Encoding: gzip\r\n", "<notices><notifications body=\"x\"/></notices>"));
        } else if (path == "/cut-gzip") {
            // A gzip stream ends in an 8-byte trailer of checksum and length. Cutting 4 bytes
            // leaves the compressed text complete, so the load must notice the unfinished trailer
            // and not settle for the text it already has.
            socket->write(answer("Content-Encoding: gzip\r\n", gzip("<notices/>").chopped(4)));
        } else if (path == "/gzip-bomb") { // 16 KB that would decompress to over the limit
            socket->write(answer("Content-Encoding: gzip\r\n", gzip(overLimit)));
        } else if (path == "/brotli") {
            socket->write(answer("Content-Encoding: br\r\n", "<notices/>"));
        } else if (path == "/klingon") {
            socket->write(answer("Content-Type: text/xml; charset=x-klingon\r\n", "<notices/>"));
        } else if (path == "/to-ftp") {
            socket->write("HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/notices\r\nContent-Length: 0\r\n\r\n");
        } else if (path == "/found") { // a redirect that leads to an answer
            socket->write("HTTP/1.1 302 Found\r\nLocation: /target\r\nContent-Length: 0\r\n\r\n");
        } else if (path == "/temporary") { // a redirect that keeps the method and the body
            socket->write("HTTP/1.1 307 Temporary Redirect\r\nLocation: /target\r\nContent-Length: 0\r\n\r\n");
        } else if (path == "/target") {
            // The reply is the same for any method, so it suits a client that turns a redirected
            // form into a GET after a 302 as well as one that repeats the POST after a 307.
            socket->write(answer("", "<notices/>"));
        } else if (path == "/streamed") {
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n<notices/>");
            socket->disconnectFromHost();
        }
    });
    const std::string tooLarge = "Body larger than the limit of " + std::to_string(Http::MAX_BODY_BYTES) + " bytes";
    const struct {
        const char* name;
        std::string url;
        std::string error; // a part of the description, when it is the client's own
    } cases[] = {
        { "refused", "http://127.0.0.1:" + std::to_string(freePort()) + "/", "" },
        { "not found", server.baseUrl() + "no/such/page.html", "404" },
        { "server error", scripted.url("/failed"), "500" },
        { "body cut short", scripted.url("/cut"), "" },
        { "redirect loop", scripted.url("/loop"), "" },
        { "redirect without a target", scripted.url("/moved"), "" },
        { "redirect left over", scripted.url("/choices"), "300" },
        { "redirect to another scheme", scripted.url("/to-ftp"), "less safe" },
        { "announced body over the limit", scripted.url("/announced-large"), tooLarge },
        { "streamed body over the limit", scripted.url("/streamed-large"), tooLarge },
        { "body that does not decompress", scripted.url("/not-gzip"), "does not decompress" },
        { "compressed body cut short", scripted.url("/cut-gzip"), "does not decompress" },
        { "body that decompresses over the limit", scripted.url("/gzip-bomb"), "larger than the limit" },
        { "compression not asked for", scripted.url("/brotli"), "not supported" },
        { "unknown text encoding", scripted.url("/klingon"), "Unknown text encoding \"x-klingon\"" },
    };
    for (const auto& c : cases) {
        Outcome outcome;
        Http::get(c.url, outcome.onComplete(), outcome.onError());
        ASSERT_TRUE(waitUntil([&] { return outcome.done(); })) << c.name;
        // Lets a second callback that is already queued arrive, so that the exact counts below
        // would catch it.
        QCoreApplication::processEvents();
        EXPECT_EQ(outcome.errors, 1) << c.name;
        // Only the start of an unexpected body is printed, as some of these replies run to the
        // size limit.
        EXPECT_EQ(outcome.completions, 0) << c.name << ": " << outcome.body.substr(0, 40);
        EXPECT_FALSE(outcome.error.empty()) << c.name;
        EXPECT_NE(outcome.error.find(c.error), std::string::npos) << c.name << ": " << outcome.error;
    }

    // A body that ends with its connection is whole, and arrives as it was sent.
    Outcome streamed;
    Http::get(scripted.url("/streamed"), streamed.onComplete(), streamed.onError());
    ASSERT_TRUE(waitUntil([&] { return streamed.done(); }));
    EXPECT_EQ(streamed.body, "<notices/>") << streamed.error;

    // A redirect is followed to its answer, for a fetch and for a form, each sent once.
    for (const char* path : { "/found", "/temporary" }) {
        // Both loads to a path run at the same time, and their requests add up in a single count,
        // checked at the end of the loop.
        Outcome fetched, posted;
        Http::get(scripted.url(path), fetched.onComplete(), fetched.onError());
        Http::post(scripted.url(path), { { "action", "add" } }, posted.onComplete(), posted.onError());
        ASSERT_TRUE(waitUntil([&] { return fetched.done() && posted.done(); })) << path;
        EXPECT_EQ(fetched.body, "<notices/>") << path << ": " << fetched.error;
        EXPECT_EQ(posted.body, "<notices/>") << path << ": " << posted.error;
        // No case in the table above asks for these two paths, so their counts start from zero
        // here.
        EXPECT_EQ(received[path], 2) << path; // one fetch and one form, each sent once
    }
}

TEST(HttpFileTest, ShippedFileOverTheLimitIsAnIoError)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("large.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Growing the empty file sets its size without writing any content, which is enough to put it
    // one byte over the limit.
    ASSERT_TRUE(file.resize(static_cast<qint64>(Http::MAX_BODY_BYTES) + 1));
    file.close();
    testsupport::ScopedAssetsDir assets(dir.path().toStdString());
    Outcome outcome;
    Http::get("large.xml", outcome.onComplete(), outcome.onError());
    EXPECT_TRUE(waitUntil([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_NE(outcome.error.find("Body larger than the limit"), std::string::npos) << outcome.error;
}
