#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class WebViewBackend;

// An embedded web page shown over the window in a rectangle of layout pixels. The web
// engine is loaded when the first web view is made, never before. Loads and reports
// arrive through the event loop.
class WebView {
public:
    WebView();
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    void loadUrl(const std::string& url);
    void loadHtml(const std::string& html, const std::string& mimeType = "text/html");

    // The view's rectangle in layout pixels (mapped through the window's scaling); the
    // view is shown only while it has one.
    void setViewport(double x, double y, double width, double height);
    void clearViewport();
    [[nodiscard]] bool hasViewport() const { return hasViewport_; }

    // Called each time a page has finished loading, with the page's URL and whether it loaded.
    using LoadedHandler = std::function<void(const std::string& url, bool ok)>;
    void onLoaded(LoadedHandler handler);

    // Releases the page and its widget; the view does nothing afterwards.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return !backend_; }

    // Web views that exist and are not disposed.
    [[nodiscard]] static int liveCount();
    // Whether the web engine has been loaded into this process.
    [[nodiscard]] static bool engineLoaded();

private:
    std::unique_ptr<WebViewBackend> backend_;
    LoadedHandler loaded_;
    bool hasViewport_ = false;
};

} // namespace platform
