/*
 * Follows the boundaries between HTTP requests on each accepted socket by peeking, which leaves
 * the bytes for the HTTP server to read. The slot on a socket collects a header block, takes the
 * body length and the close wish from it, counts the body down, and then starts on the next
 * request. It has to be connected before the server's slot, so that it sees new bytes first and
 * can cut the server off when it refuses a request.
 */
#include "server/RequestGate.h"

#include <QList>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace {

// Where one connection's request stream stands. The gate sees each byte once: its slot runs
// before the HTTP server's, which reads everything that has arrived.
struct Stream {
    enum class State { Header, Body, Closing };
    State state = State::Header;
    QByteArray header; // the header block read so far
    qint64 bodyLeft = 0;
    bool closeAfter = false; // the request being read asked for the connection to close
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
    // The slot's lambda shares ownership of this state, so it lasts as long as the connection to
    // the slot and carries a request across several arrivals.
    auto stream = std::make_shared<Stream>();

    auto refuse = [this, socket](const HeaderFacts& facts, int status) {
        // The HTTP server must not read this request: its slot is cut off before it runs.
        QObject::disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
        const QByteArray body = reasonOf(status).toLower() + "\n";
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " " + reasonOf(status)
            + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body);
        // disconnectFromHost() sends what is still queued before it closes, so the answer gets
        // out.
        socket->disconnectFromHost();
        if (refused_)
            refused_(facts.method, facts.target, status);
    };

    connect(socket, &QIODevice::readyRead, socket, [socket, stream, refuse] {
        const qint64 arrived = socket->bytesAvailable();
        qint64 seen = 0;
        while (seen < arrived) {
            if (stream->state == Stream::State::Closing)
                return;
            if (stream->state == Stream::State::Body) {
                const qint64 taken = qMin(stream->bodyLeft, arrived - seen);
                stream->bodyLeft -= taken;
                seen += taken;
            } else {
                // The room covers a full header plus its four-byte blank line, 16384 + 4 = 16388
                // bytes. A block still open after a pass holds at most 16384, so the room is at
                // least 4 and the loop moves on.
                const qint64 room = MAX_HEADER_BYTES + 4 - stream->header.size();
                // peek() starts at the first unread byte each time, so the part already walked in
                // this signal is sliced off.
                const QByteArray bytes = socket->peek(seen + qMin(room, arrived - seen)).sliced(seen);
                const qsizetype before = stream->header.size();
                stream->header += bytes;
                const qsizetype end = headerEnd(stream->header);
                if (end < 0) {
                    if (stream->header.size() > MAX_HEADER_BYTES) {
                        refuse(readHeader(stream->header), 431);
                        return;
                    }
                    seen += bytes.size();
                    continue;
                }
                // end counts from the start of the block, earlier arrivals included: with 30 bytes
                // held before and an end at 50, 20 of the new bytes belong to the header.
                seen += end - before;
                const HeaderFacts facts = readHeader(stream->header.first(end));
                stream->header.clear();
                if (facts.lengthInvalid) {
                    refuse(facts, 400);
                    return;
                }
                if (facts.transferEncoded) {
                    refuse(facts, 411);
                    return;
                }
                if (facts.contentLength > MAX_BODY_BYTES) {
                    refuse(facts, 413);
                    return;
                }
                stream->bodyLeft = facts.contentLength;
                stream->closeAfter = facts.close;
                stream->state = Stream::State::Body;
            }
            // Checked in the same pass as the header, so a request without a body finishes at once
            // instead of waiting for more bytes.
            if (stream->state == Stream::State::Body && stream->bodyLeft == 0) {
                stream->state = stream->closeAfter ? Stream::State::Closing : Stream::State::Header;
                if (stream->closeAfter) {
                    // The HTTP server answers within this same signal; the connection closes
                    // once that answer is written, and nothing after the request is read.
                    QTimer::singleShot(0, socket, [socket] {
                        QObject::disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
                        socket->disconnectFromHost();
                    });
                }
            }
        }
    });
    // Queued last: slots run in the order they were connected, and the HTTP server can connect its
    // own only after it is handed the socket.
    addPendingConnection(socket);
}
