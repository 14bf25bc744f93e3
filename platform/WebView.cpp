#include "platform/WebView.h"

#include <QFile>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include "platform/WebViewHost.h"
#include "platform/webview/WebViewBackend.h"
#include "runtime/Log.h"
#include "runtime/Paths.h"

// Qt's own hooks for the context that QGuiApplication makes when AA_ShareOpenGLContexts is
// set before it; exported by QtGui, though not in its public headers.
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace platform {

namespace {

// The web engine needs the application's shared GL context. A main that called
// WebViewHost::prepareApplication() has one; otherwise it is made here, as QGuiApplication
// would have made it, before the engine starts.
void ensureShareContext()
{
    if (qt_gl_global_share_context() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

int& live()
{
    static int count = 0;
    return count;
}

// The web engine module is loaded the first time a web view is made and stays loaded.
ConfWebViewCreate factory()
{
    static ConfWebViewCreate create = nullptr;
    static bool tried = false;
    if (tried)
        return create;
    tried = true;
    WebViewHost::prepareChromium();
    ensureShareContext();
    static QLibrary library(QString::fromStdString(
        rt::Paths::installed("lib/conference-app/libconference-webview.so", CONF_WEBVIEW_MODULE)));
    library.setLoadHints(QLibrary::ExportExternalSymbolsHint);
    create = reinterpret_cast<ConfWebViewCreate>(library.resolve("conf_webview_create"));
    if (!create)
        rt::Log::write("WebView: the web engine could not be loaded: " + library.errorString().toStdString());
    return create;
}

} // namespace

WebView::WebView()
{
    if (auto create = factory())
        backend_.reset(create());
    if (backend_) {
        ++live();
        backend_->setLoadedHandler([this](const QString& url, bool ok) {
            if (loaded_)
                loaded_(url.toStdString(), ok);
        });
    }
}

WebView::~WebView() { dispose(); }

void WebView::loadUrl(const std::string& url)
{
    if (backend_)
        backend_->loadUrl(QString::fromStdString(url));
}

void WebView::loadHtml(const std::string& html, const std::string& mimeType)
{
    if (backend_)
        backend_->loadHtml(QString::fromStdString(html), QString::fromStdString(mimeType));
}

void WebView::setViewport(double x, double y, double width, double height)
{
    hasViewport_ = true;
    if (backend_)
        backend_->show(WebViewHost::window(), WebViewHost::map(x, y, width, height));
}

void WebView::clearViewport()
{
    hasViewport_ = false;
    if (backend_)
        backend_->hide();
}

void WebView::onLoaded(LoadedHandler handler) { loaded_ = std::move(handler); }

void WebView::dispose()
{
    if (!backend_)
        return;
    backend_->setLoadedHandler(nullptr);
    backend_.reset();
    --live();
}

int WebView::liveCount() { return live(); }

bool WebView::engineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt6WebEngineCore");
}

} // namespace platform
