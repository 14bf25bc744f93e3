/*
 * Delivers activations, key presses and exit requests to registered handlers, and asks the
 * desktop's screen saver to hold off while the app wants the screen awake. The handlers sit in one
 * static table reached through handlers(). Activations come from Qt once onActivate() has
 * connected to the application object, or from direct calls of activate(). The screen saver
 * answers later, so the cookie and the inhibited flag are set by its reply and not by
 * setKeepAwake() itself.
 */
#include "platform/Application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSysInfo>
#include <cstdlib>
#include <map>
#include <vector>

#ifdef CONF_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace platform {

struct Application::Handlers {
    // Shared by both maps, so an id names one handler of either kind and removeHandler() can erase
    // it from both without knowing which it was.
    int nextId = 1;
    std::map<int, ActivateHandler> activate;
    std::map<int, KeyHandler> keys;
    ExitHook exitHook;
    bool watchingState = false;
    // Comes with the screen saver's reply and is needed to undo the request; it has a meaning only
    // while inhibited is true.
    unsigned inhibitCookie = 0;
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

int Application::onActivate(ActivateHandler handler)
{
    Handlers& h = handlers();
    // Connected once, or each activation would run the handlers several times. If no
    // QGuiApplication exists yet, the flag stays false and the next call tries again.
    if (!h.watchingState) {
        if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            h.watchingState = true;
            QObject::connect(gui, &QGuiApplication::applicationStateChanged, gui, [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    activate();
            });
        }
    }
    const int id = h.nextId++;
    h.activate.emplace(id, std::move(handler));
    return id;
}

int Application::onKeyDown(KeyHandler handler)
{
    Handlers& h = handlers();
    const int id = h.nextId++;
    h.keys.emplace(id, std::move(handler));
    return id;
}

void Application::removeHandler(int id)
{
    handlers().activate.erase(id);
    handlers().keys.erase(id);
}

void Application::activate()
{
    // A copy: a handler may add or remove handlers while it runs.
    const auto current = handlers().activate;
    // A handler removed during this round still runs, being in the copy; one added waits for the
    // next activation.
    for (const auto& [id, handler] : current)
        handler();
}

bool Application::pressKey(const std::string& name)
{
    KeyEvent event(name);
    const auto current = handlers().keys;
    // Every handler sees the event, even after one has prevented the default. Ids rise with each
    // registration, so the map's order is the order added.
    for (const auto& [id, handler] : current)
        handler(event);
    if (event.isDefaultPrevented())
        return true;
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
        // Deleted through the event loop, because the watcher is still emitting the signal that
        // this lambda handles.
        watcher->deleteLater();
    });
#endif
}

bool Application::inhibitActive() const { return handlers().inhibited; }

std::string Application::architectureName() const
{
    if (!architectureOverride_.empty())
        return architectureOverride_;
    // Both "arm" and "arm64" give "ARM"; any other name, "riscv64" as much as "x86_64", gives
    // "x86".
    return QSysInfo::currentCpuArchitecture().startsWith("arm") ? "ARM" : "x86";
}

void Application::setArchitectureOverride(const std::string& name) { architectureOverride_ = name; }

void Application::reset()
{
    Handlers& h = handlers();
    // watchingState stays set because the Qt connection outlives the reset, and clearing it would
    // lead to a second one. nextId runs on, so an id from before cannot remove a later handler.
    h.activate.clear();
    h.keys.clear();
    h.exitHook = nullptr;
    setKeepAwake(false);
    backgroundExecution_ = false;
    scaleMode_ = ScaleMode::ShowAll;
    architectureOverride_.clear();
}

} // namespace platform
