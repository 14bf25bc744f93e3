/*
 * Accepts loopback connections and keeps each one open, unanswered, from its request line until
 * answer() is called. Requests are read and replies sent by Qt's event loop, so it must run
 * between a request and the call that looks for it. An answered entry stays in the list with a
 * null socket: hasRequest() still finds it, and a later answer() passes over it.
 */
#include "tests/info_web/HeldPage.h"

HeldPage::HeldPage()
{
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(&server_);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        }
    });
}

HeldPage::~HeldPage() { server_.close(); }

// Port 0 lets the system pick a free one, so baseUrl() is meaningful only after this has
// succeeded.
bool HeldPage::start() { return server_.listen(QHostAddress::LocalHost, 0); }

std::string HeldPage::baseUrl() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/"; }

void HeldPage::read(QTcpSocket* socket)
{
    for (Held& h : held_)
        if (h.socket == socket)
            return; // the rest of a request already held
    // A partial line stays in the socket's buffer until more data arrives.
    if (!socket->canReadLine())
        return;
    held_.push_back({ socket, socket->readLine().trimmed().toStdString() });
}

bool HeldPage::hasRequest(const std::string& text) const
{
    for (const Held& h : held_)
        if (h.requestLine.find(text) != std::string::npos)
            return true;
    return false;
}

void HeldPage::answer(const std::string& path, const std::string& html, int status)
{
    // The closing space ends the path, so /map/a does not match a request for /map/a.html.
    const std::string prefix = "GET " + path + " ";
    for (Held& h : held_) {
        if (!h.socket || h.requestLine.rfind(prefix, 0) != 0)
            continue;
        const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Error";
        const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + reason
            + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(html.size())
            + "\r\nConnection: close\r\n\r\n" + html;
        h.socket->write(reply.data(), static_cast<qint64>(reply.size()));
        h.socket->disconnectFromHost();
        h.socket = nullptr;
    }
}
