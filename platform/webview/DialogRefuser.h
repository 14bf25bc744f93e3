#pragma once

#include <QObject>

// Closes, as soon as it is shown, any desktop dialog that a web view opens for its page on
// its own (a colour chooser, a sign-in box), and names it through the page's refused report:
// no page ever puts a modal box over the app. One for the whole application.
class DialogRefuser final : public QObject {
public:
    // Installs the refuser once; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
