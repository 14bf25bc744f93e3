#include "platform/WebView.h"

#include <QFile>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWidget>
#include <algorithm>

#include "platform/UrlOpener.h"
#include "platform/WebViewHost.h"
#include "platform/webview/WebViewBackend.h"
#include "runtime/Log.h"
#include "runtime/Paths.h"
#include "runtime/Stage.h"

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

// The web engine's own limits.
constexpr double MIN_ZOOM = 0.25;
constexpr double MAX_ZOOM = 5.0;

} // namespace

// Places the view again when the window it is shown over changes size.
class WebView::ResizeWatcher : public QObject {
public:
    ResizeWatcher(WebView& view, QWidget* window)
        : view_(view)
    {
        if (window)
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && view_.hasViewport())
            view_.place();
        return false;
    }

private:
    WebView& view_;
};

WebView::WebView()
{
    if (auto create = factory())
        backend_.reset(create());
    if (backend_) {
        ++live();
        backend_->setLoadedHandler([this](const QString& url, bool ok) {
            ++loadsReported_;
            if (loaded_)
                loaded_(url.toStdString(), ok);
        });
        backend_->setRefusedHandler(
            [](const QString& what) { rt::Log::write("WebView: refused " + what.toStdString()); });
        // The opener decides which schemes leave the app at all.
        backend_->setExternalHandler([](const QString& url) { UrlOpener::open(url.toStdString()); });
        resizeWatcher_ = std::make_unique<ResizeWatcher>(*this, WebViewHost::window());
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
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    place();
}

void WebView::setPageWidth(double cssPixels)
{
    pageWidth_ = cssPixels;
    if (hasViewport_)
        place();
}

void WebView::place()
{
    if (!backend_)
        return;
    const QRect rect = WebViewHost::map(x_, y_, width_, height_);
    // The layout is PHONE_CSS_WIDTH CSS pixels wide, whatever the window's size.
    const double cssWidth = std::max(width_ * PHONE_CSS_WIDTH / rt::Stage::WIDTH, pageWidth_);
    const double zoom = cssWidth > 0 ? std::clamp(rect.width() / cssWidth, MIN_ZOOM, MAX_ZOOM) : 1.0;
    backend_->show(WebViewHost::window(), rect, zoom);
}

bool WebView::showing() const { return backend_ && backend_->showing(); }

double WebView::zoomFactor() const { return backend_ ? backend_->zoom() : 1.0; }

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
    resizeWatcher_.reset();
    backend_->setLoadedHandler(nullptr);
    backend_->setRefusedHandler(nullptr);
    backend_->setExternalHandler(nullptr);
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
