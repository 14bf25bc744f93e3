#include "server/RequestGate.h"

#include <QList>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace {

// Where one connection's request stream stands. The gate's first slot runs before the HTTP
// server's and its second one after it, so it knows how much of the unread data it has
// already looked at: each byte is seen once, however much the server leaves unread.
struct Stream {
    enum class State { Header, Body, Closing };
    State state = State::Header;
    QByteArray header; // the header block read so far
    qint64 bodyLeft = 0;
    bool closeAfter = false; // the request being read asked for the connection to close
    qint64 consumed = 0; // bytes the HTTP server has read out of the connection
    qint64 seen = 0; // of the unread bytes, how many at their front the gate has looked at
    qint64 unreadAfterGate = 0; // the unread bytes when the gate last looked
    qint64 requestStart = 0; // where the request being read begins in the stream
    // Where the server must stop reading: the end of a request that closes the connection,
    // or the start of a refused one (then with its status), once the requests before it are
    // answered. -1 while there is none.
    qint64 stopAt = -1;
    int refusal = 0;
};

struct HeaderFacts {
    QByteArray method;
    QByteArray target;
    qint64 contentLength = 0;
    bool lengthInvalid = false;
    bool transferEncoded = false;
    bool close = false;
};

HeaderFacts readHeader(const QByteArray& block)
{
    HeaderFacts facts;
    QList<QByteArray> lines = block.split('\n');
    // trimmed() drops the carriage return left by splitting on line feeds, and value() gives an
    // empty part where the request line is too short.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    facts.method = requestLine.value(0);
    facts.target = requestLine.value(1);
    const bool http10 = requestLine.value(2) == "HTTP/1.0";
    bool keepAlive = false;
    bool lengthSeen = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.first(colon).trimmed().toLower();
        const QByteArray value = line.sliced(colon + 1).trimmed();
        if (name == "content-length") {
            bool ok = false;
            // Repeated equal lengths pass: 5 and 5 is accepted, 5 and 6 is not, nor is the list
            // "5, 5", which does not parse as a number.
            const qint64 length = value.toLongLong(&ok);
            // Two lengths, or one that is not a plain number, leave the body's end in doubt.
            if (!ok || length < 0 || (lengthSeen && length != facts.contentLength) || value.startsWith('+'))
                facts.lengthInvalid = true;
            facts.contentLength = length;
            lengthSeen = true;
        } else if (name == "transfer-encoding") {
            facts.transferEncoded = true;
        } else if (name == "connection") {
            facts.close = facts.close || RequestGate::hasToken(value, "close");
            keepAlive = keepAlive || RequestGate::hasToken(value, "keep-alive");
        }
    }
    facts.close = facts.close || (http10 && !keepAlive);
    return facts;
}

// The end of the header block (just past its blank line), or -1 while it is incomplete.
qsizetype headerEnd(const QByteArray& bytes)
{
    // Either line ending may finish the block; the earlier match wins, so that a blank line inside
    // a body is not taken for the end.
    const qsizetype crlf = bytes.indexOf("\r\n\r\n");
    const qsizetype lf = bytes.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        return crlf + 4;
    return lf >= 0 ? lf + 2 : -1;
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    default:
        return "Request Header Fields Too Large";
    }
}

} // namespace

bool RequestGate::hasToken(const QByteArray& value, const char* token)
{
    for (const QByteArray& part : value.split(','))
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

RequestGate::RequestGate(QObject* parent)
    : QTcpServer(parent)
{
}

void RequestGate::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    makeRoom();
    auto stream = std::make_shared<Stream>();
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    auto touch = [this, socket, idle] {
        lastActive_[socket] = ++activity_;
        idle->start(idleTimeoutMs_);
    };
    touch();
    connect(socket, &QObject::destroyed, this, [this, socket] { lastActive_.remove(socket); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { lastActive_.remove(socket); });

    auto refuse = [this, socket](const HeaderFacts& facts, int status) {
        // The HTTP server must not read this request: its slot is cut off before it runs.
        QObject::disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
        const QByteArray body = reasonOf(status).toLower() + "\n";
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " " + reasonOf(status)
            + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
        if (refused_)
            refused_(facts.method, facts.target, status);
    };
    auto refusedFacts = std::make_shared<HeaderFacts>();

    // Looks at the bytes that arrived since it last looked, request by request.
    connect(socket, &QIODevice::readyRead, socket, [socket, stream, refuse, refusedFacts, touch] {
        const qint64 arrived = socket->bytesAvailable();
        stream->unreadAfterGate = arrived;
        qint64 seen = stream->seen;
        // A refusal or a close found earlier waits for the server to read up to it.
        while (seen < arrived && stream->stopAt < 0) {
            if (stream->state == Stream::State::Body) {
                const qint64 taken = qMin(stream->bodyLeft, arrived - seen);
                stream->bodyLeft -= taken;
                seen += taken;
            } else {
                if (stream->header.isEmpty())
                    stream->requestStart = stream->consumed + seen;
                const qint64 room = MAX_HEADER_BYTES + 4 - stream->header.size();
                const QByteArray bytes = socket->peek(seen + qMin(room, arrived - seen)).sliced(seen);
                const qsizetype before = stream->header.size();
                stream->header += bytes;
                const qsizetype end = headerEnd(stream->header);
                int status = 0;
                HeaderFacts facts;
                if (end < 0) {
                    seen += bytes.size();
                    if (stream->header.size() > MAX_HEADER_BYTES) {
                        facts = readHeader(stream->header);
                        status = 431;
                    }
                } else {
                    seen += end - before;
                    facts = readHeader(stream->header.first(end));
                    stream->header.clear();
                    if (facts.lengthInvalid)
                        status = 400;
                    else if (facts.transferEncoded)
                        status = 411;
                    else if (facts.contentLength > MAX_BODY_BYTES)
                        status = 413;
                    stream->bodyLeft = facts.contentLength;
                    stream->closeAfter = facts.close;
                    stream->state = Stream::State::Body;
                }
                if (status != 0) {
                    // Requests before the refused one are answered first; with none, at once.
                    if (stream->requestStart <= stream->consumed) {
                        refuse(facts, status);
                        return;
                    }
                    *refusedFacts = facts;
                    stream->refusal = status;
                    stream->stopAt = stream->requestStart;
                    stream->state = Stream::State::Closing;
                    break;
                }
            }
            if (stream->state == Stream::State::Body && stream->bodyLeft == 0) {
                touch();
                stream->state = stream->closeAfter ? Stream::State::Closing : Stream::State::Header;
                if (stream->closeAfter)
                    stream->stopAt = stream->consumed + seen;
            }
        }
        stream->seen = seen;
    });
    addPendingConnection(socket);

    // The HTTP server took the connection within addPendingConnection and connected its own
    // slot there, so this one runs after it: what the server read is what went.
    connect(socket, &QIODevice::readyRead, socket, [socket, stream, refuse, refusedFacts] {
        const qint64 read = stream->unreadAfterGate - socket->bytesAvailable();
        stream->consumed += read;
        stream->seen = qMax<qint64>(0, stream->seen - read);
        stream->unreadAfterGate = socket->bytesAvailable();
        if (socket->bytesToWrite() > MAX_UNSENT_BYTES) {
            QObject::disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
            socket->abort();
            return;
        }
        if (stream->stopAt < 0 || stream->consumed < stream->stopAt)
            return;
        if (stream->refusal != 0) {
            refuse(*refusedFacts, stream->refusal);
            return;
        }
        // The server answered the closing request within this same signal; the connection
        // closes once that answer is written, and nothing after the request is read.
        QObject::disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
        socket->disconnectFromHost();
    });
}

void RequestGate::makeRoom()
{
    if (lastActive_.size() < maxConnections_)
        return;
    // The connection that has waited longest for its next request makes room.
    QTcpSocket* oldest = nullptr;
    for (auto it = lastActive_.cbegin(); it != lastActive_.cend(); ++it)
        if (!oldest || it.value() < lastActive_.value(oldest))
            oldest = it.key();
    lastActive_.remove(oldest);
    oldest->abort();
}
