#include "platform/webview/BackKeyForwarder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWebEngineView>

namespace {

bool backKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Escape || key == Qt::Key_Back;
}

// The web view that holds the widget, when it is shown over a window of the app.
QWebEngineView* hostedView(QObject* object)
{
    for (auto* widget = qobject_cast<QWidget*>(object); widget; widget = widget->parentWidget())
        if (auto* view = qobject_cast<QWebEngineView*>(widget))
            return view->parentWidget() ? view : nullptr;
    return nullptr;
}

} // namespace

void BackKeyForwarder::install()
{
    static BackKeyForwarder* forwarder = nullptr;
    if (forwarder || !QCoreApplication::instance())
        return;
    forwarder = new BackKeyForwarder(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(forwarder);
}

bool BackKeyForwarder::eventFilter(QObject* watched, QEvent* event)
{
    if (!backKey(event))
        return false;
    QWebEngineView* view = hostedView(watched);
    if (!view)
        return false;
    // The page sees neither the press nor the release; the window gets the press.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat());
        QCoreApplication::sendEvent(view->window(), &copy);
    }
    return true;
}
