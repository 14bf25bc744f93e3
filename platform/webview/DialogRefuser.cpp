/*
 * Watches events across the whole application and, when a dialog with a web view among its
 * ancestors is shown, queues its rejection and reports its class name through the view's
 * GuardedPage. The filter belongs to the application object, so install has no effect until that
 * object exists.
 */
#include "platform/webview/DialogRefuser.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QWebEngineView>

#include "platform/webview/GuardedPage.h"

void DialogRefuser::install()
{
    static DialogRefuser* refuser = nullptr;
    if (refuser || !QCoreApplication::instance())
        return;
    refuser = new DialogRefuser(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(refuser);
}

bool DialogRefuser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog)
        return false;
    for (QWidget* widget = dialog->parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<QWebEngineView*>(widget)) {
            // Rejected once its own loop runs, so that the page is told it was cancelled.
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
            if (auto* page = dynamic_cast<GuardedPage*>(view->page()))
                page->refuseDialog(QString::fromLatin1(dialog->metaObject()->className()));
            break;
        }
    }
    // The Show event passes on, so the dialog opens normally before the queued reject closes it.
    return false;
}
