#include "platform/webview/PageEventGuard.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWebEngineView>

#include "platform/webview/GuardedPage.h"

namespace {

// The web view that holds the widget, when it is shown over a window of the app.
QWebEngineView* hostedView(QObject* object)
{
    for (auto* widget = qobject_cast<QWidget*>(object); widget; widget = widget->parentWidget())
        if (auto* view = qobject_cast<QWebEngineView*>(widget))
            return view->parentWidget() ? view : nullptr;
    return nullptr;
}

} // namespace

void PageEventGuard::install()
{
    static PageEventGuard* guard = nullptr;
    if (guard || !QCoreApplication::instance())
        return;
    guard = new PageEventGuard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
}

bool PageEventGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return forwardBackKey(watched, *static_cast<const QKeyEvent*>(event));
    case QEvent::Show:
        if (auto* dialog = qobject_cast<QDialog*>(watched))
            refuseDialog(*dialog);
        return false;
    default:
        return false;
    }
}

bool PageEventGuard::forwardBackKey(QObject* watched, const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Escape && key.key() != Qt::Key_Back)
        return false;
    QWebEngineView* view = hostedView(watched);
    if (!view)
        return false;
    // The page sees neither the press nor the release; the window gets the press.
    if (key.type() == QEvent::KeyPress) {
        QKeyEvent copy(QEvent::KeyPress, key.key(), key.modifiers(), key.text(), key.isAutoRepeat());
        QCoreApplication::sendEvent(view->window(), &copy);
    }
    return true;
}

void PageEventGuard::refuseDialog(QDialog& dialog)
{
    for (QWidget* widget = dialog.parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<QWebEngineView*>(widget)) {
            // Rejected once its own loop runs, so that the page is told it was cancelled.
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
            if (auto* page = dynamic_cast<GuardedPage*>(view->page()))
                page->refuseDialog(QString::fromLatin1(dialog.metaObject()->className()));
            return;
        }
    }
}
