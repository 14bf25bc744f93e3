#pragma once

#include <QByteArray>
#include <QHttpServer>
#include <QJsonArray>
#include <QSet>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "server/PersonalProgramme.h"

class QHttpServerRequest;

// The local conference server: the conference web site's documents, the programme feed,
// and the push and backend endpoints, served from a data folder on loopback. Nothing outside
// the data folder's documents and its site/ pages is ever served, whatever the path.
class ConferenceServer {
public:
    using LogSink = std::function<void(const QString& line)>;

    // Reads the data folder; false with a reason when something is missing or malformed.
    bool load(const QString& dataDir, QString* error);
    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 listen(quint16 port);
    // How many connections may be open at once, and how long one may wait for its next
    // whole request; for the listening that follows.
    void setConnectionLimits(int maxConnections, int idleTimeoutMs)
    {
        maxConnections_ = maxConnections;
        idleTimeoutMs_ = idleTimeoutMs;
    }
    // One line per request: method, path and query, status, and a short note for changes.
    void setLogSink(LogSink sink) { log_ = std::move(sink); }

private:
    void addRoutes();
    QHttpServerResponse serveFile(const QString& relativePath, const QByteArray& mimeType) const;
    QHttpServerResponse personalProgramme(const QHttpServerRequest& request);
    QHttpServerResponse changeProgramme(const QHttpServerRequest& request);
    QHttpServerResponse registerPush(const QHttpServerRequest& request);
    QHttpServerResponse storeDeviceToken(const QHttpServerRequest& request);
    // Why a backend request's signature is not accepted, or nothing when it is.
    // Records the request's one-time value when it is accepted, so that a replay is refused.
    std::optional<QString> signatureProblem(const QHttpServerRequest& request);
    void writeLog(const QHttpServerRequest& request, int status);

    QHttpServer server_;
    QString dataDir_;
    std::optional<PersonalProgramme> programme_;
    QByteArray apiKey_;
    QByteArray secretKey_;
    QString pushSender_;
    QString lastMessage_;
    QJsonArray deviceTokens_;
    // One-time values of accepted signed requests, by their time stamp, kept while that time
    // stamp is still within the window.
    std::multimap<qint64, QByteArray> noncesByTime_;
    QSet<QByteArray> nonces_;
    int registrations_ = 0;
    int maxConnections_ = 512;
    int idleTimeoutMs_ = 30000;
    QString note_;
    LogSink log_;
};
