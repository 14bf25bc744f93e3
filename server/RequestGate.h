#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

// The listening socket of the local server. It watches each connection's request stream
// before the HTTP parser reads it, so that limits hold before anything is buffered: a
// request whose header block or body is over its limit, or whose body has no announced
// length, is answered here and its connection closed; a request that asks for
// "Connection: close" (or an HTTP/1.0 one without keep-alive) has its connection closed
// once it is answered. Requests pipelined before a refused or closing one are answered
// first. A connection is closed when no whole request arrives on it for the idle time, and
// when the connections are at their cap, the one that has waited longest for a request goes;
// so does one whose client leaves its answers unread.
class RequestGate : public QTcpServer {
    Q_OBJECT
public:
    static constexpr qsizetype MAX_HEADER_BYTES = 16 * 1024;
    static constexpr qint64 MAX_BODY_BYTES = 1024 * 1024;
    // Answers not yet taken by a client that pipelines requests and reads nothing are kept up
    // to this size; past it the connection is dropped.
    static constexpr qint64 MAX_UNSENT_BYTES = 2 * 1024 * 1024;
    static constexpr int DEFAULT_MAX_CONNECTIONS = 512;
    static constexpr int DEFAULT_IDLE_TIMEOUT_MS = 30000;

    // Told of each refusal: the request's method, its target as sent, and the status.
    using RefusalSink = std::function<void(const QByteArray& method, const QByteArray& target, int status)>;

    explicit RequestGate(QObject* parent = nullptr);
    // Whether a comma-separated header value (Connection) holds the token, in any case.
    [[nodiscard]] static bool hasToken(const QByteArray& value, const char* token);
    void setRefusalSink(RefusalSink sink) { refused_ = std::move(sink); }
    // For connections made from then on; set before listening.
    void setLimits(int maxConnections, int idleTimeoutMs)
    {
        maxConnections_ = qMax(1, maxConnections);
        idleTimeoutMs_ = qMax(1, idleTimeoutMs);
        // A flood of connections waits in the kernel's queue rather than losing a newcomer's
        // first packet to it (which would cost the newcomer seconds of retrying).
        setListenBacklogSize(maxConnections_);
    }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void makeRoom();

    RefusalSink refused_;
    int maxConnections_ = DEFAULT_MAX_CONNECTIONS;
    int idleTimeoutMs_ = DEFAULT_IDLE_TIMEOUT_MS;
    // Open connections, with when a whole request last arrived on each (a running count).
    QHash<QTcpSocket*, quint64> lastActive_;
    quint64 activity_ = 0;
};
