/*
 * Answers the app's HTTP requests from one data folder: fixed documents, a personal programme per
 * device, push registration, a signed backend call and the pages of the web site. A successful
 * load() has to come before listen(), because it reads the keys, fills the programme the handlers
 * dereference and adds the routes. Connections then pass through a RequestGate, which refuses some
 * requests itself and leaves the rest to the HTTP server. A handler may leave a remark in note_,
 * which writeLog() adds to that request's line and clears.
 */
#include "server/ConferenceServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "server/RequestGate.h"

namespace {

// Used twice, and both uses must agree: for how far a time stamp may be from now, on either side,
// and for how long a used one-time value is remembered. At time 1000, stamps from 700 to 1300 pass
// and 699 does not.
constexpr qint64 kSignatureWindowSeconds = 300;
// Accepted one-time values are kept in memory, so their length is bounded.
constexpr qsizetype kMaxNonceBytes = 128;

// The name goes into the signed message as well as the log, so changing a spelling here makes
// clients' signatures fail. Methods without a case of their own, such as PATCH, become "OTHER".
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    default:
        return "OTHER";
    }
}

// Kept percent-encoded because the signature covers this text: a client has to sign the encoded
// form, with the "?" present just when the URL has a query.
QString pathAndQuery(const QUrl& url)
{
    QString text = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        text += "?" + url.query(QUrl::FullyEncoded);
    return text;
}

// Form bodies may write a blank as "+"; QUrlQuery would keep it as a plus sign.
QUrlQuery formFields(const QByteArray& body)
{
    QByteArray text = body;
    // Must happen before the percent-decoding, while a real plus sign is still written "%2B".
    // "a+b%2Bc" becomes "a%20b%2Bc", which field() then reads as "a b+c".
    text.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(text));
}

// A field that is absent gives an empty string, the same as one sent empty; of repeated fields the
// first counts.
QString field(const QUrlQuery& form, const QString& name) { return form.queryItemValue(name, QUrl::FullyDecoded); }

// A value as the log shows it: whole when short, else its start and how much was left out.
QString logged(const QString& value)
{
    constexpr qsizetype kMost = 200;
    // 200 characters are still shown whole; 250 become the first 200 followed by "... (50 more)".
    return value.size() <= kMost ? value
                                 : value.left(kMost) + QStringLiteral("... (%1 more)").arg(value.size() - kMost);
}

QHttpServerResponse badImei()
{
    return QHttpServerResponse("text/xml", "<result status=\"error\" reason=\"imei must be 15 digits\"/>\n",
        QHttpServerResponder::StatusCode::BadRequest);
}

QHttpServerResponse jsonAnswer(const QJsonObject& object, QHttpServerResponder::StatusCode status)
{
    return QHttpServerResponse("application/json", QJsonDocument(object).toJson(QJsonDocument::Compact), status);
}

// The HTTP status is repeated inside the body as httpErrorCode, next to the application's own
// code: a refused signature gives 401 and 1401.
QHttpServerResponse backendError(int appCode, const QString& message, QHttpServerResponder::StatusCode status)
{
    return jsonAnswer(
        { { "httpErrorCode", static_cast<int>(status) }, { "appErrorCode", appCode }, { "message", message } }, status);
}

// Goes by the last suffix in any letter case, so "Plan.PNG" is image/png. The caller passes the
// resolved file, so for a link the target's name decides, not the name in the URL.
QByteArray mimeTypeOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "html" || suffix == "htm")
        return "text/html; charset=utf-8";
    if (suffix == "css")
        return "text/css";
    if (suffix == "png")
        return "image/png";
    if (suffix == "jpg" || suffix == "jpeg")
        return "image/jpeg";
    if (suffix == "xml")
        return "text/xml; charset=utf-8";
    return "application/octet-stream";
}

bool asksToClose(const QHttpServerRequest& request)
{
    return RequestGate::hasToken(request.value("Connection"), "close");
}

// The decoded request path as a path under the site folder, or nothing when it could name
// anything else: a control character (a NUL would end the name early when the file is
// opened) or a "." or ".." segment.
std::optional<QString> sitePath(const QString& decodedPath)
{
    // An empty path is turned away here too, so what is returned begins with a slash and can be
    // appended to the site folder as it is.
    if (!decodedPath.startsWith('/'))
        return std::nullopt;
    for (const QChar c : decodedPath)
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    for (const QString& segment : decodedPath.split('/'))
        if (segment == "." || segment == "..")
            return std::nullopt;
    // A folder stands for its index page: "/map/" becomes "/map/index.html", while "/map" stays as
    // it is.
    return decodedPath.endsWith('/') ? decodedPath + "index.html" : decodedPath;
}

// The contents of a page of the site, or nothing: the file, its links followed, must be a
// regular file inside the site folder.
std::optional<QByteArray> readSitePage(const QString& siteRoot, const QString& relative, QString* resolved)
{
    // A file that does not exist has an empty canonical path and fails the prefix test below.
    const QString file = QFileInfo(siteRoot + relative).canonicalFilePath();
    // An empty root has to be refused separately, since the prefix would then be just "/" and
    // match every absolute path. The slash after the root keeps out a neighbour such as
    // "site-old", whose name merely starts the same way.
    if (siteRoot.isEmpty() || !file.startsWith(siteRoot + "/"))
        return std::nullopt;
    // Not blocking, so that a named pipe cannot hold the server; checked on the open file,
    // so that what is read is what was checked.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    struct stat status { };
    QFile page;
    // The tests run left to right, so the type of the file is known before the QFile gets the
    // descriptor. Once open() succeeds, the QFile owns the descriptor and closes it when it goes
    // out of scope.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !page.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    *resolved = file;
    return page.readAll();
}

} // namespace

// Stops at the first problem and describes it in *error, which must not be null. Members read
// before that point keep their new values, so a server whose load failed is not to be used.
bool ConferenceServer::load(const QString& dataDir, QString* error)
{
    dataDir_ = dataDir;
    programme_ = PersonalProgramme::load(dataDir + "/myprogram.xml", error);
    if (!programme_)
        return false;
    // Checked for presence only. Their contents are read again for each request that asks for
    // them, so an edited file is served without a restart, unlike myprogram.xml and services.json,
    // which are read here once.
    for (const char* name : { "Notification.xml", "programme.json", "site/map/Morvil_Contact.html" }) {
        if (!QFileInfo::exists(dataDir + "/" + name)) {
            *error = dataDir + "/" + name + ": missing";
            return false;
        }
    }
    QFile services(dataDir + "/services.json");
    if (!services.open(QIODevice::ReadOnly)) {
        *error = services.fileName() + ": " + services.errorString();
        return false;
    }
    // Malformed JSON gives an empty object, and a missing key or a value that is not a string
    // gives an empty string, so all of these end in the check below. last_message is left out of
    // that check and may be absent.
    const QJsonObject config = QJsonDocument::fromJson(services.readAll()).object();
    apiKey_ = config["backend"].toObject()["api_key"].toString().toUtf8();
    secretKey_ = config["backend"].toObject()["secret_key"].toString().toUtf8();
    pushSender_ = config["push"].toObject()["sender"].toString();
    lastMessage_ = config["push"].toObject()["last_message"].toString();
    if (apiKey_.isEmpty() || secretKey_.isEmpty() || pushSender_.isEmpty()) {
        *error = services.fileName() + ": needs backend.api_key, backend.secret_key and push.sender";
        return false;
    }
    // Comes last, so that no route exists unless the programme and the keys its handler relies on
    // are loaded.
    addRoutes();
    return true;
}

quint16 ConferenceServer::listen(quint16 port)
{
    auto* gate = new RequestGate;
    // Set before listening starts, because the gate applies the limits to each connection as it
    // comes in.
    gate->setLimits(maxConnections_, idleTimeoutMs_);
    if (!gate->listen(QHostAddress::LocalHost, port)) {
        // Nothing owns the gate until bind() below, so a failed listen has to delete it here.
        delete gate;
        return 0;
    }
    // A refused request never reaches the HTTP server and so never reaches writeLog(); this gives
    // it a line in the same form, without a note.
    gate->setRefusalSink([this](const QByteArray& method, const QByteArray& target, int status) {
        if (log_)
            log_(logged(QString::fromLatin1(method)) + " " + logged(QString::fromLatin1(target)) + " "
                + QString::number(status));
    });
    server_.bind(gate); // the HTTP server owns it from here
    // Asked of the gate rather than returned from the argument, since with port 0 the system picks
    // the number.
    return gate->serverPort();
}

void ConferenceServer::addRoutes()
{
    using Method = QHttpServerRequest::Method;
    server_.route(
        "/Notification.aspx", Method::Get, [this] { return serveFile("Notification.xml", "text/xml; charset=utf-8"); });
    server_.route("/myprogram.aspx", Method::Get,
        [this](const QHttpServerRequest& request) { return personalProgramme(request); });
    server_.route("/myprogram.aspx", Method::Post,
        [this](const QHttpServerRequest& request) { return changeProgramme(request); });
    server_.route("/web/morvil2017/api/request.php", Method::Get, [this](const QHttpServerRequest& request) {
        // A request without a type reads as an empty one and gets the 404 as well.
        if (request.query().queryItemValue("type") != "cme-live")
            return QHttpServerResponse("text/plain", "unknown feed type\n", QHttpServerResponder::StatusCode::NotFound);
        return serveFile("programme.json", "application/json; charset=utf-8");
    });
    server_.route(
        "/push/register", Method::Post, [this](const QHttpServerRequest& request) { return registerPush(request); });
    server_.route("/push/last-message", Method::Get, [this] {
        // Without a configured message the answer is {"message":null}, so the client finds the key
        // either way.
        return jsonAnswer({ { "message", lastMessage_.isEmpty() ? QJsonValue() : QJsonValue(lastMessage_) } },
            QHttpServerResponder::StatusCode::Ok);
    });
    // Answers a form with the body exactly as it arrived, so the client's encoding can be checked.
    server_.route("/echo", Method::Post,
        [](const QHttpServerRequest& request) { return QHttpServerResponse("text/plain", request.body()); });
    server_.route("/backend/device-token", Method::Post,
        [this](const QHttpServerRequest& request) { return storeDeviceToken(request); });

    // Runs for the routes above, whose handlers return a response. The missing handler below
    // writes through a responder, which bypasses this hook, so it sets the header and logs for
    // itself; a change here usually belongs there too.
    server_.afterRequest([this](QHttpServerResponse&& response, const QHttpServerRequest& request) {
        // The gate closes the connection after a request that asked for it, and the header
        // announces that to the client.
        if (asksToClose(request))
            response.setHeader("Connection", "close");
        writeLog(request, static_cast<int>(response.statusCode()));
        return std::move(response);
    });
    // Everything else is a page of the conference web site, from the data folder's site/.
    server_.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        auto answer = [&](const QByteArray& body, const QByteArray& mimeType, QHttpServerResponder::StatusCode status) {
            if (asksToClose(request))
                responder.write(body, { { "Content-Type", mimeType }, { "Connection", "close" } }, status);
            else
                responder.write(body, mimeType, status);
            writeLog(request, static_cast<int>(status));
        };
        // Resolved because readSitePage() compares it with a resolved file path; it is empty when
        // the folder does not exist, and then no page is found.
        const QString siteRoot = QDir(dataDir_ + "/site").canonicalPath();
        // Decoded before it is checked, so that "%2e%2e" is seen as the ".." it stands for.
        const std::optional<QString> relative = sitePath(request.url().path(QUrl::FullyDecoded));
        QString file;
        std::optional<QByteArray> page;
        // Other methods and rejected paths never touch the disk and get the same 404 as a page
        // that does not exist.
        if (request.method() == QHttpServerRequest::Method::Get && relative)
            page = readSitePage(siteRoot, *relative, &file);
        if (page)
            answer(*page, mimeTypeOf(file), QHttpServerResponder::StatusCode::Ok);
        else
            answer("not found\n", "text/plain", QHttpServerResponder::StatusCode::NotFound);
    });
}

// The path is joined to the data folder unchecked, so callers must pass fixed names, as
// addRoutes() does, and nothing taken from a request. A file that cannot be opened gives a 500.
QHttpServerResponse ConferenceServer::serveFile(const QString& relativePath, const QByteArray& mimeType) const
{
    QFile file(dataDir_ + "/" + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return QHttpServerResponse(QHttpServerResponder::StatusCode::InternalServerError);
    return QHttpServerResponse(mimeType, file.readAll());
}

QHttpServerResponse ConferenceServer::personalProgramme(const QHttpServerRequest& request)
{
    const QString imei = request.query().queryItemValue("imei", QUrl::FullyDecoded);
    // document() does not check the identifier itself, so this comes first; a missing imei is
    // empty and fails here.
    if (!PersonalProgramme::isDeviceId(imei))
        return badImei();
    return QHttpServerResponse("text/xml; charset=utf-8", programme_->document(imei));
}

QHttpServerResponse ConferenceServer::changeProgramme(const QHttpServerRequest& request)
{
    const QUrlQuery form = formFields(request.body());
    const QString action = field(form, "action");
    const QString cid = field(form, "cid");
    const QString imei = field(form, "imei");
    // Set before the checks, so that the log shows what a refused request asked for. The values
    // come from the client and are shortened.
    note_ = "action=" + logged(action) + " cid=" + logged(cid) + " imei=" + logged(imei);
    if (!PersonalProgramme::isDeviceId(imei))
        return badImei();
    // Like the site's own form, a refused change still answers 200; the app does not read it.
    switch (programme_->change(imei, action, cid)) {
    case PersonalProgramme::Change::Done:
        return QHttpServerResponse("text/xml", "<result status=\"ok\"/>\n");
    case PersonalProgramme::Change::UnknownItem:
        return QHttpServerResponse("text/xml", "<result status=\"error\" reason=\"unknown cid\"/>\n");
    // Unlike an unknown item or action, this answers 503: the same request can succeed later, once
    // another device has added back everything it had removed.
    case PersonalProgramme::Change::TooManyDevices:
        return QHttpServerResponse("text/xml", "<result status=\"error\" reason=\"too many devices\"/>\n",
            QHttpServerResponder::StatusCode::ServiceUnavailable);
    case PersonalProgramme::Change::UnknownAction:
        break;
    }
    return QHttpServerResponse("text/xml", "<result status=\"error\" reason=\"unknown action\"/>\n");
}

QHttpServerResponse ConferenceServer::registerPush(const QHttpServerRequest& request)
{
    const QString sender = field(formFields(request.body()), "sender");
    note_ = "sender=" + sender;
    if (sender != pushSender_)
        return jsonAnswer({ { "error", "unknown sender" } }, QHttpServerResponder::StatusCode::BadRequest);
    // The counter keeps identifiers apart within one run even if the random part repeats. The
    // random number is padded to 16 hex digits: a first registration that drew 255 would be
    // "reg-1-00000000000000ff".
    const QString id = QStringLiteral("reg-%1-%2")
                           .arg(++registrations_)
                           .arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0'));
    note_ += " registrationId=" + id;
    return jsonAnswer({ { "registrationId", id } }, QHttpServerResponder::StatusCode::Ok);
}

// The order matters: a one-time value is looked up and recorded only after the signature has
// matched, so requests without a valid one cannot use up values or fill the memory.
std::optional<QString> ConferenceServer::signatureProblem(const QHttpServerRequest& request)
{
    if (request.value("X-Api-Key") != apiKey_)
        return QStringLiteral("unknown API key");
    const QByteArray timestamp = request.value("X-Timestamp");
    bool ok = false;
    const qint64 seconds = timestamp.toLongLong(&ok);
    // A missing or non-numeric header leaves ok false. Stamps ahead of the server's clock are
    // accepted within the same window as those behind it.
    if (!ok || qAbs(QDateTime::currentSecsSinceEpoch() - seconds) > kSignatureWindowSeconds)
        return QStringLiteral("timestamp missing or out of range");
    const QByteArray nonce = request.value("X-Nonce");
    if (nonce.isEmpty() || nonce.size() > kMaxNonceBytes)
        return QStringLiteral("one-time value missing or too long");
    // The client must sign exactly these five parts with one line feed between them: method,
    // encoded path and query, time stamp, one-time value and body. The time stamp goes in as the
    // text received, not as the parsed number.
    const QByteArray message = methodName(request.method()) + "\n" + pathAndQuery(request.url()).toUtf8() + "\n"
        + timestamp + "\n" + nonce + "\n" + request.body();
    // 64 lower-case hex digits; a client that sends the same signature in upper case is refused.
    const QByteArray expected
        = QMessageAuthenticationCode::hash(message, secretKey_, QCryptographicHash::Sha256).toHex();
    const QByteArray given = request.value("X-Signature");
    // Compared in constant time, so the answer's timing tells nothing about the signature.
    unsigned char difference = expected.size() == given.size() ? 0 : 1;
    // Differences are only ever added with OR, so a wrong length, which starts the value at 1,
    // cannot be cancelled by matching bytes. The shorter length bounds the loop, so neither array
    // is read past its end.
    for (qsizetype i = 0; i < qMin(expected.size(), given.size()); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
    if (difference != 0)
        return QStringLiteral("signature mismatch");
    // Values older than the window are forgotten: a request that old fails the time check.
    const qint64 oldest = QDateTime::currentSecsSinceEpoch() - kSignatureWindowSeconds;
    // The map is sorted by time stamp, so the loop can stop at the first entry that is still in
    // the window. At time 1000 a stamp of 699 is dropped and 700 stays, since the time check still
    // accepts 700. The set and the map must lose the same value together.
    while (!noncesByTime_.empty() && noncesByTime_.begin()->first < oldest) {
        nonces_.remove(noncesByTime_.begin()->second);
        noncesByTime_.erase(noncesByTime_.begin());
    }
    if (nonces_.contains(nonce))
        return QStringLiteral("one-time value already used");
    // Filed under the request's own time stamp, not its arrival, because that is what the time
    // check will test. A stamp of 1300 accepted at 1000 is therefore kept until 1600.
    nonces_.insert(nonce);
    noncesByTime_.emplace(seconds, nonce);
    return std::nullopt;
}

QHttpServerResponse ConferenceServer::storeDeviceToken(const QHttpServerRequest& request)
{
    // An accepted signature uses up its one-time value even if the body is refused below, so a
    // corrected request needs a new one.
    if (auto problem = signatureProblem(request)) {
        note_ = "refused: " + *problem;
        return backendError(
            1401, "Client is not authorized: " + *problem, QHttpServerResponder::StatusCode::Unauthorized);
    }
    // A body that is not a JSON object becomes an empty one, and a field that is not a string
    // becomes empty, so both end in the 400 below.
    const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
    const QString user = body["userName"].toString();
    const QString token = body["deviceToken"].toString();
    const QString type = body["type"].toString();
    note_ = "user=" + user + " token=" + token + " type=" + type;
    if (user.isEmpty() || token.isEmpty() || type.isEmpty())
        return backendError(
            1400, "userName, deviceToken and type are required", QHttpServerResponder::StatusCode::BadRequest);
    const QJsonObject record { { "userName", user }, { "deviceToken", token }, { "type", type } };
    deviceTokens_.append(record);
    return jsonAnswer({ { "push", record } }, QHttpServerResponder::StatusCode::Ok);
}

// Must run after the handler, which sets note_, and once per answered request. A changed programme
// is logged like "POST /myprogram.aspx 200 action=add cid=12 imei=...".
void ConferenceServer::writeLog(const QHttpServerRequest& request, int status)
{
    QString line = QString::fromLatin1(methodName(request.method())) + " " + logged(pathAndQuery(request.url())) + " "
        + QString::number(status);
    if (!note_.isEmpty())
        line += " " + note_;
    // Cleared even when there is no sink, or the remark would turn up on the next request's line.
    note_.clear();
    if (log_)
        log_(line);
}
