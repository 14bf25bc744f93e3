#include "platform/Http.h"
#include "runtime/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {

std::string& assetsFolder()
{
    static std::string folder = rt::Paths::assets();
    return folder;
}

QNetworkAccessManager& manager()
{
    // Owned by the application object, so it goes before Qt's own teardown.
    static QPointer<QNetworkAccessManager> instance;
    if (!instance) {
        instance = new QNetworkAccessManager(QCoreApplication::instance());
        instance->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *instance;
}

// UTF-8 text of a body; a byte-order mark is not part of the text.
std::string decodeBody(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text.toStdString();
}

bool isRelativeName(const QUrl& url) { return url.scheme().isEmpty(); }

// Shipped files are read on the next turn of the event loop, so that they arrive as
// late as any network answer would.
void readShippedFile(const std::string& name, Http::CompleteHandler onComplete, Http::ErrorHandler onError)
{
    const QString path = QString::fromStdString(assetsFolder() + "/" + name);
    QTimer::singleShot(0, QCoreApplication::instance(), [path, onComplete, onError] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (onError)
                onError("Error opening file " + path.toStdString() + ": " + file.errorString().toStdString());
            return;
        }
        const std::string body = decodeBody(file.readAll());
        if (onComplete)
            onComplete(body);
    });
}

// An unusable address still reports through the event loop, like any other failure.
void reportLater(Http::ResponseHandler onResponse, std::string description)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [onResponse, description] {
        Http::Response response;
        response.ioError = true;
        response.error = description;
        if (onResponse)
            onResponse(response);
    });
}

void exchange(const QByteArray& method, const QUrl& url, const std::vector<Http::Header>& headers,
    const QByteArray& body, Http::ResponseHandler onResponse)
{
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) {
        reportLater(std::move(onResponse), "Invalid address: " + url.toString().toStdString());
        return;
    }
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    QNetworkReply* reply = manager().sendCustomRequest(request, method, body);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, onResponse] {
        reply->deleteLater();
        Http::Response response;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An answer with a status line is an answer, whatever the status; anything else
        // (refused, unreachable, TLS failure, cancelled) is an I/O error.
        if (status.isValid()) {
            response.status = status.toInt();
            response.body = decodeBody(reply->readAll());
        } else {
            response.ioError = true;
            response.error = reply->errorString().toStdString();
        }
        if (onResponse)
            onResponse(response);
    });
}

Http::ResponseHandler toOutcome(Http::CompleteHandler onComplete, Http::ErrorHandler onError)
{
    return [onComplete = std::move(onComplete), onError = std::move(onError)](const Http::Response& r) {
        if (r.ioError || r.status >= 400) {
            if (onError)
                onError(r.ioError ? r.error : "HTTP status " + std::to_string(r.status) + " from the server");
            return;
        }
        if (onComplete)
            onComplete(r.body);
    };
}

} // namespace

void Http::get(const std::string& address, CompleteHandler onComplete, ErrorHandler onError)
{
    const QUrl url(QString::fromStdString(address));
    if (isRelativeName(url)) {
        readShippedFile(address, std::move(onComplete), std::move(onError));
        return;
    }
    exchange("GET", url, {}, {}, toOutcome(std::move(onComplete), std::move(onError)));
}

void Http::post(
    const std::string& url, const std::vector<Field>& fields, CompleteHandler onComplete, ErrorHandler onError)
{
    exchange("POST", QUrl(QString::fromStdString(url)), { { "Content-Type", "application/x-www-form-urlencoded" } },
        QByteArray::fromStdString(encodeForm(fields)), toOutcome(std::move(onComplete), std::move(onError)));
}

void Http::send(const std::string& method, const std::string& url, const std::vector<Header>& headers,
    const std::string& body, ResponseHandler onResponse)
{
    exchange(QByteArray::fromStdString(method), QUrl(QString::fromStdString(url)), headers,
        QByteArray::fromStdString(body), std::move(onResponse));
}

std::string Http::encodeForm(const std::vector<Field>& fields)
{
    QByteArray form;
    for (const auto& [name, value] : fields) {
        if (!form.isEmpty())
            form += '&';
        form += QUrl::toPercentEncoding(QString::fromStdString(name));
        form += '=';
        form += QUrl::toPercentEncoding(QString::fromStdString(value));
    }
    return form.toStdString();
}

void Http::setAssetsDir(const std::string& folder) { assetsFolder() = folder; }

std::string Http::assetsDir() { return assetsFolder(); }

} // namespace platform
