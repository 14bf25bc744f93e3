#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class WebViewBackend;

// An embedded web page shown over the window in a rectangle of layout pixels. The web
// engine is loaded when the first web view is made, never before. Loads and reports
// arrive through the event loop.
//
// The page never leaves the app: its dialogs, new windows, permission requests and file
// choosers are refused with one log line each, and where it leads to anything but http or
// https the address goes to the UrlOpener. It is drawn as a phone's web view would draw it
// in this layout, the layout's width being PHONE_CSS_WIDTH CSS pixels, at every window size.
class WebView {
public:
    WebView();
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    void loadUrl(const std::string& url);
    void loadHtml(const std::string& html, const std::string& mimeType = "text/html");

    // The view's rectangle in layout pixels (mapped through the window's scaling, again
    // whenever the window is resized); the view is shown only while it has one, and only
    // from the first page that arrived: until then the screen beneath it shows.
    void setViewport(double x, double y, double width, double height);
    void clearViewport();
    [[nodiscard]] bool hasViewport() const { return hasViewport_; }
    // Draws pages narrower than the phone would, so that a page laid out this many CSS
    // pixels wide fits the view's width (as a phone fits a page made for a wider screen).
    void setPageWidth(double cssPixels);
    // Whether the page is on the window now, and how many window pixels a CSS pixel takes.
    [[nodiscard]] bool showing() const;
    [[nodiscard]] double zoomFactor() const;

    static constexpr double PHONE_CSS_WIDTH = 400;

    // Called each time a page has finished loading, with the page's URL and whether the
    // server answered it (an HTTP error page counts; a load that got no answer does not).
    using LoadedHandler = std::function<void(const std::string& url, bool ok)>;
    void onLoaded(LoadedHandler handler);
    // How many loads the view has reported so far, answered or not.
    [[nodiscard]] int loadsReported() const { return loadsReported_; }

    // Releases the page and its widget; the view does nothing afterwards.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return !backend_; }

    // Web views that exist and are not disposed.
    [[nodiscard]] static int liveCount();
    // Whether the web engine has been loaded into this process.
    [[nodiscard]] static bool engineLoaded();

private:
    class ResizeWatcher;
    void place();

    std::unique_ptr<WebViewBackend> backend_;
    std::unique_ptr<ResizeWatcher> resizeWatcher_;
    LoadedHandler loaded_;
    bool hasViewport_ = false;
    int loadsReported_ = 0;
    double x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    double pageWidth_ = 0;
};

} // namespace platform
