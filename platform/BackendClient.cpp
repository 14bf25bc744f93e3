/*
 * Sends a user's device token to the backend as a signed JSON POST and turns the outcome into one
 * callback call. storeDeviceToken() builds the body, time and nonce once, signs them with sign()
 * and hands the request to Http::send. The answer handler then sorts the result into success or an
 * error record. It holds no reference to the client, so the client may be destroyed while a
 * request is under way.
 */
#include "platform/BackendClient.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QUrl>

#include "platform/Http.h"
#include "platform/LogExcerpt.h"
#include "runtime/Log.h"

namespace platform {

namespace {

// Gives failures without a JSON object of their own one common shape; status 0 stands for a
// transfer that failed.
JsonValue errorRecord(int status, const std::string& message)
{
    return JsonValue::object(
        { { "httpErrorCode", JsonValue::number(status) }, { "message", JsonValue::string(message) } });
}

} // namespace

BackendClient::BackendClient(std::string baseUrl, std::string apiKey, std::string secretKey)
    : baseUrl_(std::move(baseUrl))
    , apiKey_(std::move(apiKey))
    , secretKey_(std::move(secretKey))
{
}

BackendClient::~BackendClient() = default;

std::string BackendClient::sign(const std::string& secretKey, const std::string& method,
    const std::string& pathAndQuery, const std::string& timestamp, const std::string& nonce, const std::string& body)
{
    // The order and the single line feeds are part of the signed message; changing either gives a
    // different signature.
    const QByteArray message
        = QByteArray::fromStdString(method + "\n" + pathAndQuery + "\n" + timestamp + "\n" + nonce + "\n" + body);
    return QMessageAuthenticationCode::hash(message, QByteArray::fromStdString(secretKey), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::string BackendClient::newNonce()
{
    // Four 32-bit words are 16 bytes, hence 32 hexadecimal digits.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex().toStdString();
}

void BackendClient::storeDeviceToken(const std::string& userName, const std::string& token,
    const std::string& deviceType, std::unique_ptr<BackendCallback> callback)
{
    const std::string url = baseUrl_ + "device-token";
    // Serialised once, because the signature must cover the same bytes that are sent.
    const std::string body
        = JsonValue::object({ { "userName", JsonValue::string(userName) }, { "deviceToken", JsonValue::string(token) },
                                { "type", JsonValue::string(deviceType) } })
              .toJson();
    const QUrl parsed(QString::fromStdString(url));
    // Only path and query are signed, in encoded form: a base path of "/v1/" gives
    // "/v1/device-token".
    std::string pathAndQuery = parsed.path(QUrl::FullyEncoded).toStdString();
    if (parsed.hasQuery())
        pathAndQuery += "?" + parsed.query(QUrl::FullyEncoded).toStdString();
    const std::string timestamp = std::to_string(QDateTime::currentSecsSinceEpoch());
    const std::string nonce = newNonce();
    const std::vector<Http::Header> headers = {
        { "Content-Type", "application/json" },
        { "X-Api-Key", apiKey_ },
        { "X-Timestamp", timestamp },
        { "X-Nonce", nonce },
        { "X-Signature", sign(secretKey_, "POST", pathAndQuery, timestamp, nonce, body) },
    };
    // Copied, so a later setDebugLog() does not affect the answer line of this request.
    const bool debug = debug_;
    if (debug)
        rt::Log::write("BackendClient: POST " + url + " " + logExcerpt(body));

    // The lambda is stored in a std::function, which must be copyable, so the unique pointer
    // becomes a shared one.
    std::shared_ptr<BackendCallback> handler(std::move(callback));
    Http::send("POST", url, headers, body, [handler, debug](const Http::Response& r) {
        if (debug)
            rt::Log::write("BackendClient: answer "
                + (r.ioError ? "I/O error " + r.error : std::to_string(r.status) + " " + logExcerpt(r.body)));
        if (!handler)
            return;
        if (r.ioError) {
            handler->onException(errorRecord(0, r.error));
            return;
        }
        auto json = JsonValue::parse(r.body);
        if (r.status >= 200 && r.status < 300) {
            if (json)
                handler->onSuccess(*json);
            else
                handler->onException(errorRecord(r.status, "answer is not JSON"));
            return;
        }
        // The server's own JSON object is passed on as it is; anything else is wrapped, so status
        // 500 with the text "busy" gives httpErrorCode 500 and message "busy".
        handler->onException(json && json->isObject() ? *json : errorRecord(r.status, r.body));
    });
}

} // namespace platform
