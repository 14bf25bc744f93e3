#pragma once

#include <QWebEnginePage>
#include <functional>

// A page that never leaves the app's window: page dialogs, new windows, permission and
// sign-in requests and file choosers are refused (each named once through the refused
// report), and a navigation the page starts to anything but http or https is handed to
// the external report instead of the desktop.
class GuardedPage final : public QWebEnginePage {
public:
    using Report = std::function<void(const QString&)>;
    GuardedPage(QObject* parent, Report refused, Report external);
    // Names a desktop dialog the view opened for the page, which is being closed.
    void refuseDialog(const QString& className) const { refuse("a dialog (" + className + ")", url()); }
    // Drops both reports: whoever took them is going, though the page may still run a while.
    void detach();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles, const QStringList& accepted) override;
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& value, QString* result) override;

private:
    void refuse(const QString& what, const QUrl& origin) const;

    Report refused_;
    Report external_;
};
