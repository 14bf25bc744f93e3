#pragma once

#include <QObject>

class QDialog;
class QKeyEvent;

// One application-wide event filter that keeps a web view's page from holding the app:
// - the back key (Escape) goes to the window a web view is shown over, whatever inside the
//   view has the keyboard focus (a click in a page gives the page the focus);
// - a desktop dialog that a web view opens for its page on its own (a colour chooser, a
//   sign-in box) is closed as soon as it is shown and named through the page's refused report.
class PageEventGuard final : public QObject {
public:
    // Installs the guard once; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static bool forwardBackKey(QObject* watched, const QKeyEvent& key);
    static void refuseDialog(QDialog& dialog);
};
