/*
 * Puts a QWebEngineView behind the WebViewBackend interface, to show pages or HTML text over a Qt
 * window. The exported function creates the backend, and a finished load is reported through the
 * handler, if one is set.
 */
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include "platform/webview/WebViewBackend.h"

namespace {

class WebEngineBackend final : public platform::WebViewBackend {
public:
    WebEngineBackend()
        : view_(new QWebEngineView)
    {
        view_->setAttribute(Qt::WA_DontShowOnScreen, false);
        QObject::connect(view_, &QWebEngineView::loadFinished, view_, [this](bool ok) {
            if (loaded_)
                loaded_(view_->url().toString(), ok);
        });
    }

    // Deleted later: the view may be disposed from inside its own load report.
    ~WebEngineBackend() override
    {
        // The QPointer turns null when a parent window has already deleted the view. Otherwise the
        // signal is cut first, because its lambda captures this and the view lives on until
        // deleteLater takes effect.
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

    void show(QWidget* window, const QRect& rect) override
    {
        // In Qt, setParent hides the widget, so show has to come after it.
        if (window && view_->parentWidget() != window)
            view_->setParent(window);
        view_->setGeometry(rect);
        view_->show();
        view_->raise();
    }

    void hide() override { view_->hide(); }

    void setLoadedHandler(LoadedHandler handler) override { loaded_ = std::move(handler); }

private:
    QPointer<QWebEngineView> view_;
    LoadedHandler loaded_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) platform::WebViewBackend* conf_webview_create()
{
    return new WebEngineBackend;
}
