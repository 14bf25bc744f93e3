#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <string>
#include <vector>

// An HTTP server on loopback that gives each request the next of a list of canned answers
// (the last one again once the list is used up), for answers that the conference server
// never gives: bodies that are not XML, error statuses. It records what it was asked.
class CannedServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };

    explicit CannedServer(std::vector<Answer> answers)
        : answers_(std::move(answers))
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
        server_.listen(QHostAddress::LocalHost, 0);
    }

    [[nodiscard]] std::string baseUrl() const
    {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/";
    }
    // "METHOD /target" of every request answered so far, and the bodies of the POSTs.
    [[nodiscard]] const std::vector<std::string>& requests() const { return requests_; }
    [[nodiscard]] const std::vector<std::string>& forms() const { return forms_; }

private:
    void serve(QTcpSocket* socket)
    {
        auto* received = new QByteArray;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, received] {
            delete received;
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            received->append(socket->readAll());
            const qsizetype headerEnd = received->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QByteArray head = received->left(headerEnd);
            qsizetype length = 0;
            for (const QByteArray& line : head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (received->size() < headerEnd + 4 + length)
                return;
            const QList<QByteArray> requestLine = head.left(head.indexOf('\r')).split(' ');
            const std::string method = requestLine.value(0).toStdString();
            requests_.push_back(method + " " + requestLine.value(1).toStdString());
            if (method == "POST")
                forms_.push_back(received->mid(headerEnd + 4, length).toStdString());
            received->clear();
            const Answer& answer = answers_.at(std::min(next_++, answers_.size() - 1));
            const std::string reply = "HTTP/1.1 " + std::to_string(answer.status)
                + " Canned\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: "
                + std::to_string(answer.body.size()) + "\r\n\r\n" + answer.body;
            socket->write(reply.data(), static_cast<qint64>(reply.size()));
            socket->disconnectFromHost();
        });
    }

    std::vector<Answer> answers_;
    std::size_t next_ = 0;
    QTcpServer server_;
    std::vector<std::string> requests_;
    std::vector<std::string> forms_;
};
