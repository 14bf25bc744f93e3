#pragma once

#include <QObject>

// Hands the back key (Escape) to the window a web view is shown over, whatever inside the
// view has the keyboard focus: a click in a page gives the page the focus, and the page
// must never keep the user from going back. One for the whole application.
class BackKeyForwarder final : public QObject {
public:
    // Installs the forwarder once; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
