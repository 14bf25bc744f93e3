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
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

const std::string kTooLarge = "Body larger than the limit of " + std::to_string(Http::MAX_BODY_BYTES) + " bytes";

// UTF-8 text of a body; a byte-order mark is not part of the text. Valid UTF-8, the usual
// case, is handed on as it is; anything else has its bad sequences replaced.
std::string decodeBody(std::string bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    if (QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8())
        return bytes;
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

bool isRelativeName(const QUrl& url) { return url.scheme().isEmpty(); }

// Shipped files are read on the next turn of the event loop, so that they arrive as
// late as any network answer would.
void readShippedFile(const std::string& name, Http::CompleteHandler onComplete, Http::ErrorHandler onError)
{
    const QString path = QString::fromStdString(assetsFolder() + "/" + name);
    QTimer::singleShot(0, QCoreApplication::instance(), [path, onComplete, onError] {
        QFile file(path);
        const auto fail = [&](const std::string& why) {
            if (onError)
                onError("Error opening file " + path.toStdString() + ": " + why);
        };
        // Opened without waiting and looked at before anything is read: a named pipe or a
        // device in place of a shipped file would otherwise block the app or never end.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            fail(std::strerror(errno));
            return;
        }
        struct stat info { };
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            fail("not a regular file");
            return;
        }
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            fail(file.errorString().toStdString());
            return;
        }
        if (file.size() > static_cast<qint64>(Http::MAX_BODY_BYTES)) {
            fail(kTooLarge);
            return;
        }
        std::string bytes(static_cast<std::size_t>(file.size()), '\0');
        const qint64 read = file.read(bytes.data(), file.size());
        if (read < 0) {
            fail(file.errorString().toStdString());
            return;
        }
        bytes.resize(static_cast<std::size_t>(read));
        const std::string body = decodeBody(std::move(bytes));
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

// Whether the reply's error only restates its HTTP status (404, 500...), as opposed to a
// failure of the transfer itself.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::NoError
        || (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || error == QNetworkReply::ProtocolInvalidOperationError
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

// The body as it arrives, read out of the reply at once so that the reply buffers no more
// than one piece; the load is stopped as soon as the body is known to be over the limit.
struct Transfer {
    std::string body;
    bool tooLarge = false;
};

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
    auto transfer = std::make_shared<Transfer>();
    auto refuse = [reply, transfer] {
        transfer->tooLarge = true;
        transfer->body.clear();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toULongLong() > Http::MAX_BODY_BYTES)
            refuse();
    });
    auto drain = [reply, transfer, refuse] {
        const qint64 available = reply->bytesAvailable();
        if (transfer->tooLarge || available <= 0)
            return;
        const std::size_t had = transfer->body.size();
        if (had + static_cast<std::size_t>(available) > Http::MAX_BODY_BYTES) {
            refuse();
            return;
        }
        transfer->body.resize(had + static_cast<std::size_t>(available));
        const qint64 read = reply->read(transfer->body.data() + had, available);
        transfer->body.resize(had + static_cast<std::size_t>(qMax<qint64>(read, 0)));
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, drain);
    // What a followed redirect carried is not part of the answer.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [transfer] { transfer->body.clear(); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, transfer, drain, onResponse] {
        reply->deleteLater();
        drain();
        Http::Response response;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int code = status.isValid() ? status.toInt() : 0;
        response.ioError = true;
        if (transfer->tooLarge) {
            response.error = kTooLarge;
        } else if (!status.isValid() || !isStatusError(reply->error())) {
            // No answer, or one whose transfer broke: refused, unreachable, TLS failure,
            // cut short, cancelled, too many redirects.
            response.error = reply->errorString().toStdString();
        } else if (code >= 300 && code < 400) {
            response.error = "HTTP status " + std::to_string(code) + " from the server: redirect not followed";
        } else {
            response.ioError = false;
            response.status = code;
            response.body = decodeBody(std::move(transfer->body));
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
