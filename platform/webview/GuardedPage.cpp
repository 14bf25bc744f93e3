/*
 * Answers a page's requests for anything outside its own content with a refusal: the signal
 * handler or override gives the engine a negative result and hands a short description to refuse,
 * which adds the origin and calls refused_. Navigation takes its own path: acceptNavigationRequest
 * decides by scheme, frame and navigation type, and passes what it turns down to external_. Either
 * report may be empty, above all after detach, so both are tested before they are called.
 */
#include "platform/webview/GuardedPage.h"

#include <QAuthenticator>
#include <QWebEngineSettings>

namespace {

QString featureName(QWebEnginePage::Feature feature)
{
    switch (feature) {
    case QWebEnginePage::Notifications:
        return QStringLiteral("notifications");
    case QWebEnginePage::Geolocation:
        return QStringLiteral("the location");
    case QWebEnginePage::MediaAudioCapture:
        return QStringLiteral("the microphone");
    case QWebEnginePage::MediaVideoCapture:
        return QStringLiteral("the camera");
    case QWebEnginePage::MediaAudioVideoCapture:
        return QStringLiteral("the camera and microphone");
    case QWebEnginePage::MouseLock:
        return QStringLiteral("the mouse lock");
    case QWebEnginePage::DesktopVideoCapture:
    case QWebEnginePage::DesktopAudioVideoCapture:
        return QStringLiteral("the screen");
    }
    // Reached by values the switch does not list, such as ones a newer Qt adds.
    return QStringLiteral("a permission");
}

bool web(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// What a page may use for frames of its own without leaving it.
bool pageInternal(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("about") || scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

} // namespace

GuardedPage::GuardedPage(QObject* parent, Report refused, Report external)
    : QWebEnginePage(parent)
    , refused_(std::move(refused))
    , external_(std::move(external))
{
    // window.open and target links reach createWindow, which refuses and names them.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        // The denial must be given explicitly, since the page's request stays open until it gets
        // an answer.
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
        refuse(featureName(feature), origin);
    });
    connect(this, &QWebEnginePage::authenticationRequired, this, [this](const QUrl& url, QAuthenticator* auth) {
        *auth = QAuthenticator(); // a null authenticator cancels the request
        refuse(QStringLiteral("a sign-in request"), url);
    });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
        [this](const QUrl& url, QAuthenticator* auth, const QString&) {
            *auth = QAuthenticator();
            refuse(QStringLiteral("a proxy sign-in request"), url);
        });
}

void GuardedPage::detach()
{
    refused_ = nullptr;
    external_ = nullptr;
}

void GuardedPage::refuse(const QString& what, const QUrl& origin) const
{
    // User info and the query are cut from the address because they can carry credentials or
    // tokens; scheme, host and path stay.
    if (refused_)
        refused_(what + QStringLiteral(" from ") + origin.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
}

bool GuardedPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (web(url))
        return true;
    // The app's own loads (an HTML string is a data: address) and moves in their history.
    const bool appLoad
        = type == NavigationTypeTyped || type == NavigationTypeBackForward || type == NavigationTypeReload;
    if (isMainFrame && appLoad)
        return true;
    // A script may fill a frame with about:, data: or blob: content, but a clicked link to such an
    // address goes on to external_.
    if (!isMainFrame && type != NavigationTypeLinkClicked && pageInternal(url))
        return true;
    // A clicked mailto: link ends here: it is not web, not a load by the app and not frame
    // content. The report gets the address, and false leaves the current page in place.
    if (external_)
        external_(url.toString());
    return false;
}

QWebEnginePage* GuardedPage::createWindow(WebWindowType)
{
    // Names the page that asked, not the window's target, which is not passed in. Returning null
    // makes the engine drop the window.
    refuse(QStringLiteral("a new window"), url());
    return nullptr;
}

QStringList GuardedPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    refuse(QStringLiteral("a file chooser"), url());
    // An empty list is what a cancelled chooser gives, so the page sees no file picked.
    return {};
}

void GuardedPage::javaScriptAlert(const QUrl& origin, const QString&) { refuse(QStringLiteral("alert()"), origin); }

bool GuardedPage::javaScriptConfirm(const QUrl& origin, const QString&)
{
    refuse(QStringLiteral("confirm()"), origin);
    return false;
}

bool GuardedPage::javaScriptPrompt(const QUrl& origin, const QString&, const QString&, QString*)
{
    // The result stays unwritten, as false already tells the page that the prompt was cancelled.
    refuse(QStringLiteral("prompt()"), origin);
    return false;
}
