#pragma once

#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace platform {

// What the web engine module offers the platform library. The module is loaded at run
// time, so this interface is all the two share; it names no web engine type.
class WebViewBackend {
public:
    // answered: the server (or the app's own HTML) gave a page, whatever its HTTP status.
    using LoadedHandler = std::function<void(const QString& url, bool answered)>;
    // One line naming what the view refused (a page dialog, a new window, a permission).
    using RefusedHandler = std::function<void(const QString& what)>;
    // An address the page tried to go to that is not http or https.
    using ExternalHandler = std::function<void(const QString& url)>;

    virtual ~WebViewBackend() = default;
    virtual void loadUrl(const QString& url) = 0;
    virtual void loadHtml(const QString& html, const QString& mimeType) = 0;
    // Places the view over the window (or as a window of its own without one) in the
    // rectangle, drawing its page at the zoom. It appears once a page has been answered.
    virtual void show(QWidget* window, const QRect& rect, double zoom) = 0;
    virtual void hide() = 0;
    // Whether the view is on the window now, and the zoom its page is drawn at.
    [[nodiscard]] virtual bool showing() const = 0;
    [[nodiscard]] virtual double zoom() const = 0;
    virtual void setLoadedHandler(LoadedHandler handler) = 0;
    virtual void setRefusedHandler(RefusedHandler handler) = 0;
    virtual void setExternalHandler(ExternalHandler handler) = 0;
};

} // namespace platform

// The module's one exported function.
extern "C" platform::WebViewBackend* conf_webview_create();
using ConfWebViewCreate = platform::WebViewBackend* (*)();
