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
    using LoadedHandler = std::function<void(const QString& url, bool ok)>;
    virtual ~WebViewBackend() = default;
    virtual void loadUrl(const QString& url) = 0;
    virtual void loadHtml(const QString& html, const QString& mimeType) = 0;
    // Shows the view over the window (or as a window of its own without one) in the rectangle.
    virtual void show(QWidget* window, const QRect& rect) = 0;
    virtual void hide() = 0;
    virtual void setLoadedHandler(LoadedHandler handler) = 0;
};

} // namespace platform

// The module's one exported function.
extern "C" platform::WebViewBackend* conf_webview_create();
using ConfWebViewCreate = platform::WebViewBackend* (*)();
