#include <QTcpSocket>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "server/ConferenceServer.h"
#include "server/PersonalProgramme.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Wait.h"

namespace {

// One client on a socket of its own: what it sent, what came back, whether it was closed.
struct Client {
    explicit Client(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { reply += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        socket.connectToHost("127.0.0.1", port);
        EXPECT_TRUE(waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; }));
    }
    [[nodiscard]] bool answered() const { return reply.startsWith("HTTP/1.1 200") && reply.endsWith("}"); }
    QTcpSocket socket;
    QByteArray reply;
    bool closed = false;
};

const QByteArray kRequest = "GET /push/last-message HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

class ConnectionLimitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(server.load(QStringLiteral(CONF_SERVER_DATA_DIR), &error)) << error.toStdString();
        server.setConnectionLimits(4, 300);
        port = server.listen(0);
        ASSERT_NE(port, 0);
    }
    ConferenceServer server;
    quint16 port = 0;
};

} // namespace

TEST_F(ConnectionLimitsTest, AConnectionWithoutAWholeRequestIsClosedAfterTheIdleTime)
{
    Client silent(port);
    Client partial(port);
    partial.socket.write("GET /push/last-message HTTP/1.1\r\nHost:");
    Client served(port);
    served.socket.write(kRequest);
    ASSERT_TRUE(waitUntil([&] { return served.answered(); }));
    EXPECT_TRUE(waitUntil([&] { return silent.closed && partial.closed; }));
    EXPECT_TRUE(partial.reply.isEmpty());
}

TEST_F(ConnectionLimitsTest, AtTheCapTheConnectionThatWaitedLongestMakesRoom)
{
    std::vector<std::unique_ptr<Client>> waiting;
    for (int i = 0; i < 4; ++i)
        waiting.push_back(std::make_unique<Client>(port));
    waiting[0]->socket.write(kRequest); // the first is busy, so the second waited longest
    ASSERT_TRUE(waitUntil([&] { return waiting[0]->answered(); }));

    Client newcomer(port);
    newcomer.socket.write(kRequest);
    ASSERT_TRUE(waitUntil([&] { return newcomer.answered(); }));
    EXPECT_TRUE(waitUntil([&] { return waiting[1]->closed; }));
    EXPECT_FALSE(waiting[0]->closed || waiting[2]->closed || waiting[3]->closed);
}

// Many clients that connect and never send anything, from a process of their own against the
// server as it runs (at most 512 connections): a normal client is still answered.
TEST(ConnectionFloodTest, ThousandsOfSilentClientsLeaveRoomForANormalOne)
{
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlim_t wanted = 20000;
    // The soft limit may be raised up to the hard one without privileges.
    if (limit.rlim_cur < wanted + 200 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, wanted + 200);
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    }
    const std::size_t count
        = static_cast<std::size_t>(std::min(wanted, limit.rlim_cur > 200 ? limit.rlim_cur - 200 : 0));
    if (count < 1000)
        GTEST_SKIP() << "descriptor limit " << limit.rlim_cur << " too low for a flood";

    LocalServer local;
    ASSERT_TRUE(local.start()) << local.error();
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(local.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<int> silent;
    silent.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            break;
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        silent.push_back(fd);
    }
    EXPECT_GE(silent.size(), count * 9 / 10);
    // Each is connected (or already closed by the server) before the normal client comes.
    std::vector<pollfd> pending;
    for (const int fd : silent)
        pending.push_back({ fd, POLLOUT, 0 });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!pending.empty() && std::chrono::steady_clock::now() < deadline) {
        ASSERT_GE(::poll(pending.data(), pending.size(), 100), 0);
        std::erase_if(pending, [](const pollfd& p) { return p.revents != 0; });
    }
    EXPECT_TRUE(pending.empty()) << pending.size() << " of " << silent.size() << " still connecting";

    Client normal(static_cast<quint16>(local.port()));
    normal.socket.write(kRequest);
    EXPECT_TRUE(waitUntil([&] { return normal.answered(); }, 10000)) << normal.reply.left(80).data();
    for (const int fd : silent)
        ::close(fd);
}

// Requests for the 95 KB feed, pipelined by a client that reads none of the answers: the
// answers waiting for it are bounded, and then the connection goes.
TEST_F(ConnectionLimitsTest, AClientThatReadsNoAnswersIsDropped)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    QByteArray pipeline;
    for (int i = 0; i < 500; ++i)
        pipeline += "GET /web/morvil2017/api/request.php?type=cme-live HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_EQ(::send(fd, pipeline.constData(), static_cast<std::size_t>(pipeline.size()), 0), pipeline.size());
    // The server runs in this process: its event loop turns while the test reads, without
    // blocking, until the connection ends.
    std::size_t received = 0;
    std::vector<char> buffer(1 << 20);
    EXPECT_TRUE(waitUntil(
        [&] {
            const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n > 0)
                received += static_cast<std::size_t>(n);
            return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        },
        20000));
    // Far less than the 47 MB asked for: what the kernel held, and at most the server's bound.
    EXPECT_LT(received, 16U * 1024 * 1024);
    ::close(fd);
}

TEST(PersonalProgrammeTest, StateIsKeptForABoundedNumberOfDevices)
{
    QString error;
    auto programme = PersonalProgramme::load(QStringLiteral(CONF_SERVER_DATA_DIR "/myprogram.xml"), &error);
    ASSERT_TRUE(programme) << error.toStdString();
    const QByteArray catalogue = programme->document("000000000000000");
    const QString cid = QStringLiteral("1002");
    auto device = [](qsizetype n) { return QStringLiteral("%1").arg(n, 15, 10, QChar('0')); };
    for (qsizetype n = 0; n < PersonalProgramme::MAX_DEVICES; ++n)
        ASSERT_EQ(programme->change(device(n), "remove", cid), PersonalProgramme::Change::Done) << n;
    const QString oneMore = device(PersonalProgramme::MAX_DEVICES);
    EXPECT_EQ(programme->change(oneMore, "remove", cid), PersonalProgramme::Change::TooManyDevices);
    EXPECT_EQ(programme->document(oneMore), catalogue);
    // Adding back an item frees that device's place; adding to a device with nothing kept
    // keeps nothing.
    EXPECT_EQ(programme->change(device(0), "add", cid), PersonalProgramme::Change::Done);
    EXPECT_EQ(programme->change(oneMore, "add", cid), PersonalProgramme::Change::Done);
    EXPECT_EQ(programme->change(oneMore, "remove", cid), PersonalProgramme::Change::Done);
    EXPECT_EQ(programme->change(device(0), "remove", cid), PersonalProgramme::Change::TooManyDevices);
    EXPECT_TRUE(PersonalProgramme::isDeviceId("356938035643809"));
    for (const char* id :
        { "", "35693803564380", "3569380356438090", "35693803564380a", "３５６９３８０３５６４３８０" })
        EXPECT_FALSE(PersonalProgramme::isDeviceId(QString::fromUtf8(id))) << id;
}
