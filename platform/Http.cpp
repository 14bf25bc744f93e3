#include "platform/Http.h"
#include "platform/HttpBody.h"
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
        instance->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *instance;
}

const std::string kTooLarge = "Body larger than the limit of " + std::to_string(Http::MAX_BODY_BYTES) + " bytes";

// A request body that can be read once only. Qt's HTTP layer sends a request again on its
// own when a connection closes before an answer (a kept-alive connection that the server
// dropped); it must first read the body again, and when that fails the load ends with
// ContentReSendError instead. So a request is never sent twice: the close is an I/O error.
// Redirects are followed here, each with a request and a body of its own.
class OnceOnlyBody : public QIODevice {
public:
    OnceOnlyBody(QByteArray data, QObject* parent)
        : QIODevice(parent)
        , data_(std::move(data))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    [[nodiscard]] bool isSequential() const override { return true; }
    [[nodiscard]] qint64 bytesAvailable() const override { return data_.size() - at_; }
    [[nodiscard]] bool atEnd() const override { return at_ >= data_.size(); }
    // Qt asks for the body again at once on a 307 or 308 answer, to send it on; redirects are
    // followed here with a request of their own, so that rewind sends nothing.
    bool reset() override
    {
        const int status = reply_ ? reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
        if (status != 307 && status != 308)
            return false;
        at_ = 0;
        return true;
    }
    void setReply(QNetworkReply* reply) { reply_ = reply; }

protected:
    qint64 readData(char* out, qint64 most) override
    {
        const qint64 n = qMin(most, data_.size() - at_);
        if (n <= 0)
            return at_ >= data_.size() ? -1 : 0;
        std::memcpy(out, data_.constData() + at_, static_cast<std::size_t>(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 at_ = 0;
    QPointer<QNetworkReply> reply_;
};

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
        const HttpBody::Result text = HttpBody::decodeText(std::move(bytes), {});
        if (!text.ok) {
            fail(text.error);
            return;
        }
        if (onComplete)
            onComplete(text.bytes);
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

constexpr int kMaxRedirects = 20;

void exchange(const QByteArray& method, const QUrl& url, const std::vector<Http::Header>& headers,
    const QByteArray& body, Http::ResponseHandler onResponse, int redirectsLeft = kMaxRedirects);

// Follows a redirect as browsers do, or says why not: 307 and 308 keep the method and the
// body, the others turn into a GET without one; never from HTTPS to plain HTTP.
std::string followRedirect(int code, const QUrl& from, const QByteArray& location, const QByteArray& method,
    std::vector<Http::Header> headers, const QByteArray& body, const Http::ResponseHandler& onResponse,
    int redirectsLeft)
{
    const std::string status = "HTTP status " + std::to_string(code) + " from the server: ";
    if ((code < 301 || code > 303) && code != 307 && code != 308)
        return status + "redirect not followed";
    if (location.isEmpty())
        return status + "redirect without a target";
    if (redirectsLeft <= 0)
        return status + "too many redirects";
    const QUrl target = from.resolved(QUrl::fromEncoded(location));
    if ((target.scheme() != "http" && target.scheme() != "https")
        || (from.scheme() == "https" && target.scheme() != "https"))
        return status + "redirect to a less safe address refused";
    if (code == 307 || code == 308) {
        exchange(method, target, headers, body, onResponse, redirectsLeft - 1);
        return {};
    }
    std::erase_if(
        headers, [](const Http::Header& h) { return QByteArray::fromStdString(h.first).toLower() == "content-type"; });
    exchange(method == "HEAD" ? "HEAD" : "GET", target, headers, {}, onResponse, redirectsLeft - 1);
    return {};
}

void exchange(const QByteArray& method, const QUrl& url, const std::vector<Http::Header>& headers,
    const QByteArray& body, Http::ResponseHandler onResponse, int redirectsLeft)
{
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) {
        reportLater(std::move(onResponse), "Invalid address: " + url.toString().toStdString());
        return;
    }
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    // Asked for here, so that Qt hands the body on as it came and its decompression is ours,
    // where a body that does not decompress is an error.
    if (!request.hasRawHeader("Accept-Encoding"))
        request.setRawHeader("Accept-Encoding", "gzip, deflate");
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* upload = new OnceOnlyBody(body, nullptr);
    QNetworkReply* reply = manager().sendCustomRequest(request, method, upload);
    upload->setParent(reply);
    upload->setReply(reply);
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
    QObject::connect(reply, &QNetworkReply::finished, reply,
        [reply, transfer, drain, onResponse, method, url, headers, body, redirectsLeft] {
            reply->deleteLater();
            drain();
            Http::Response response;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const int code = status.isValid() ? status.toInt() : 0;
            response.ioError = true;
            // Qt's HTTP layer wants the body again at once for a 307 or 308 and ends the load
            // with ContentReSendError when it cannot have it; such a redirect is followed here.
            const bool redirectKeepingTheBody = code == 307 || code == 308;
            const QNetworkReply::NetworkError error
                = redirectKeepingTheBody && reply->error() == QNetworkReply::ContentReSendError ? QNetworkReply::NoError
                                                                                                : reply->error();
            if (transfer->tooLarge) {
                response.error = kTooLarge;
            } else if (error == QNetworkReply::ContentReSendError) {
                // Qt would have sent the request again after a connection that closed without an answer.
                response.error = "The connection closed before an answer; the request is not sent twice";
            } else if (!status.isValid() || !isStatusError(error)) {
                // No answer, or one whose transfer broke: refused, unreachable, TLS failure,
                // cut short, cancelled.
                response.error = reply->errorString().toStdString();
            } else if (code >= 300 && code < 400) {
                response.error = followRedirect(
                    code, url, reply->rawHeader("Location"), method, headers, body, onResponse, redirectsLeft);
                if (response.error.empty())
                    return; // the answer comes from where the redirect leads
            } else {
                response.status = code;
                HttpBody::Result bytes = HttpBody::decompress(std::move(transfer->body),
                    reply->rawHeader("Content-Encoding").toStdString(), Http::MAX_BODY_BYTES);
                HttpBody::Result text = bytes.ok
                    ? HttpBody::decodeText(std::move(bytes.bytes), reply->rawHeader("Content-Type").toStdString())
                    : std::move(bytes);
                response.ioError = !text.ok;
                response.error = std::move(text.error);
                response.body = std::move(text.bytes);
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
