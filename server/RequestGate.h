#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <functional>

// The listening socket of the local server. It watches each connection's request stream
// before the HTTP parser reads it, so that limits hold before anything is buffered: a
// request whose header block or body is over its limit, or whose body has no announced
// length, is answered here and its connection closed; a request that asks for
// "Connection: close" (or an HTTP/1.0 one without keep-alive) has its connection closed
// once it is answered.
class RequestGate : public QTcpServer {
    Q_OBJECT
public:
    static constexpr qsizetype MAX_HEADER_BYTES = 16 * 1024;
    static constexpr qint64 MAX_BODY_BYTES = 1024 * 1024;

    // Told of each refusal: the request's method, its target as sent, and the status.
    using RefusalSink = std::function<void(const QByteArray& method, const QByteArray& target, int status)>;

    explicit RequestGate(QObject* parent = nullptr);
    // Whether a comma-separated header value (Connection) holds the token, in any case.
    [[nodiscard]] static bool hasToken(const QByteArray& value, const char* token);
    void setRefusalSink(RefusalSink sink) { refused_ = std::move(sink); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    RefusalSink refused_;
};
