/*
 * Runs lists of activation and key handlers for the process and, where D-Bus is built in, asks the
 * session's screen saver to stay off. Callers add handlers and keep the returned handles; the
 * window system's state changes and direct calls to activate() and pressKey() both feed the same
 * lists. The handlers, the exit hook and the inhibit cookie sit in one function-local static,
 * while plain settings are members of the object. An unprevented back key goes through exit(), so
 * an exit hook also catches it.
 */
#include "platform/Application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSysInfo>
#include <cstdlib>
#include <vector>

#ifdef CONF_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

#include "runtime/ListenerList.h"

namespace platform {

struct Application::Handlers {
    rt::ListenerList<> activate;
    rt::ListenerList<KeyEvent&> keys;
    ExitHook exitHook;
    bool watchingState = false;
    unsigned inhibitCookie = 0;
    // True only between an accepted Inhibit reply and the next release; inhibitCookie means
    // something only while this is set.
    bool inhibited = false;
};

Application& Application::instance()
{
    static Application application;
    return application;
}

Application::Handlers& Application::handlers() const
{
    static Handlers h;
    return h;
}

rt::ListenerHandle Application::onActivate(ActivateHandler handler)
{
    Handlers& h = handlers();
    // The signal is connected once however many handlers are added, or each activation would be
    // delivered several times. Without a QGuiApplication the flag stays false, so a later call
    // tries again. reset() leaves the flag alone because the connection outlives the cleared
    // handlers.
    if (!h.watchingState) {
        if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            h.watchingState = true;
            QObject::connect(gui, &QGuiApplication::applicationStateChanged, gui, [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    activate();
            });
        }
    }
    return h.activate.add(std::move(handler));
}

rt::ListenerHandle Application::onKeyDown(KeyHandler handler) { return handlers().keys.add(std::move(handler)); }

void Application::activate() { handlers().activate.call(); }

bool Application::pressKey(const std::string& name)
{
    KeyEvent event(name);
    handlers().keys.call(event);
    if (event.isDefaultPrevented())
        return true;
    // For "back" this still returns false, since the default action was carried out and not
    // prevented.
    if (name == "back")
        exit(0);
    return false;
}

void Application::exit(int code)
{
    if (handlers().exitHook) {
        handlers().exitHook(code);
        return;
    }
    QCoreApplication::exit(code);
}

void Application::setExitHook(ExitHook hook) { handlers().exitHook = std::move(hook); }

void Application::setKeepAwake(bool keepAwake)
{
    // A repeated value sends nothing, so a request that failed is tried again only after the
    // setting has been switched off and on.
    if (keepAwake == keepAwake_)
        return;
    keepAwake_ = keepAwake;
#ifdef CONF_HAVE_DBUS
    // Only a session that has a bus is asked; looking for one otherwise could launch one.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusInterface saver(
        "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", bus);
    Handlers& h = handlers();
    if (!keepAwake) {
        // The screen saver ends an inhibition by the cookie it handed out, so without an accepted
        // request there is nothing to release.
        if (h.inhibited)
            saver.asyncCall("UnInhibit", h.inhibitCookie);
        h.inhibited = false;
        return;
    }
    // Asynchronous, so that a session without a screen saver does not hold up the app.
    auto* watcher = new QDBusPendingCallWatcher(
        saver.asyncCall("Inhibit", QCoreApplication::applicationName(), QString("Conference app in use")));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [this, watcher] {
        QDBusPendingReply<uint> reply = *watcher;
        if (!reply.isError() && keepAwake_) {
            handlers().inhibitCookie = reply.value();
            handlers().inhibited = true;
        }
        watcher->deleteLater();
    });
#endif
}

bool Application::inhibitActive() const { return handlers().inhibited; }

std::string Application::architectureName() const
{
    if (!architectureOverride_.empty())
        return architectureOverride_;
    // Matches by prefix: "arm" and "arm64" give "ARM", while "x86_64" and "i386" give "x86".
    return QSysInfo::currentCpuArchitecture().startsWith("arm") ? "ARM" : "x86";
}

void Application::setArchitectureOverride(const std::string& name) { architectureOverride_ = name; }

void Application::reset()
{
    Handlers& h = handlers();
    h.activate.clear();
    h.keys.clear();
    h.exitHook = nullptr;
    // Goes through the setter, not the field, so that an inhibition held by the session is
    // released too.
    setKeepAwake(false);
    backgroundExecution_ = false;
    scaleMode_ = ScaleMode::ShowAll;
    architectureOverride_.clear();
}

} // namespace platform
