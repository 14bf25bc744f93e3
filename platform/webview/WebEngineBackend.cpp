#include <QPointer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>
#include <QWidget>

#include "platform/webview/GuardedPage.h"
#include "platform/webview/PageEventGuard.h"
#include "platform/webview/WebViewBackend.h"

namespace {

// A page the server answered is a page, whatever its HTTP status; a load that got no answer
// (refused, unreachable, stopped) is not.
bool answered(const QWebEngineLoadingInfo& info)
{
    return info.status() == QWebEngineLoadingInfo::LoadSucceededStatus
        || (info.status() == QWebEngineLoadingInfo::LoadFailedStatus
            && info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain);
}

class WebEngineBackend final : public platform::WebViewBackend {
public:
    WebEngineBackend()
        : view_(new QWebEngineView)
    {
        PageEventGuard::install();
        page_ = new GuardedPage(
            view_,
            [this](const QString& what) {
                if (refused_)
                    refused_(what);
            },
            [this](const QString& url) {
                if (external_)
                    external_(url);
            });
        view_->setPage(page_);
        // A phone's web view has no desktop menu (whose entries open windows and dialogs).
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        view_->setAttribute(Qt::WA_DontShowOnScreen, false);
        loading_ = QObject::connect(
            page_, &QWebEnginePage::loadingChanged, view_, [this](const QWebEngineLoadingInfo& info) {
                // Each new page starts at the default zoom; it is drawn at the view's.
                view_->setZoomFactor(zoom_);
                if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                    return;
                const bool ok = answered(info);
                if (ok && !painted_) {
                    painted_ = true;
                    place();
                }
                if (loaded_)
                    loaded_(info.url().toString(), ok);
            });
    }

    // Deleted later: the view may be disposed from inside its own load report.
    ~WebEngineBackend() override
    {
        QObject::disconnect(loading_);
        if (page_)
            page_->detach();
        if (view_) {
            view_->disconnect();
            view_->hide();
            view_->deleteLater();
        }
    }

    void loadUrl(const QString& url) override { view_->load(QUrl(url)); }

    void loadHtml(const QString& html, const QString& mimeType) override
    {
        view_->setContent(html.toUtf8(), mimeType + ";charset=UTF-8");
    }

    void show(QWidget* window, const QRect& rect, double zoom) override
    {
        if (window && view_->parentWidget() != window)
            view_->setParent(window);
        wanted_ = true;
        rect_ = rect;
        zoom_ = zoom;
        view_->setZoomFactor(zoom);
        place();
    }

    void hide() override
    {
        wanted_ = false;
        view_->hide();
    }

    [[nodiscard]] bool showing() const override { return view_->isVisible(); }
    [[nodiscard]] double zoom() const override { return view_->zoomFactor(); }

    void setLoadedHandler(LoadedHandler handler) override { loaded_ = std::move(handler); }
    void setRefusedHandler(RefusedHandler handler) override { refused_ = std::move(handler); }
    void setExternalHandler(ExternalHandler handler) override { external_ = std::move(handler); }

private:
    // Until a page has come, the view stays off the window, so that what the screen draws
    // beneath it (its loading text) shows rather than an empty white box.
    void place()
    {
        view_->setGeometry(rect_);
        if (!wanted_ || !painted_)
            return;
        view_->show();
        view_->raise();
    }

    QPointer<QWebEngineView> view_;
    QPointer<GuardedPage> page_;
    QMetaObject::Connection loading_;
    LoadedHandler loaded_;
    RefusedHandler refused_;
    ExternalHandler external_;
    QRect rect_;
    double zoom_ = 1;
    bool wanted_ = false;
    bool painted_ = false;
};

} // namespace

extern "C" __attribute__((visibility("default"))) platform::WebViewBackend* conf_webview_create()
{
    return new WebEngineBackend;
}
