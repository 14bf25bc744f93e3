#pragma once

#include <functional>
#include <string>

#include "platform/KeyEvent.h"
#include "runtime/ListenerHandle.h"

namespace platform {

// The application's lifecycle as the app sees it: activation, keys, exit, idle mode,
// background execution, scaling and the processor's name. One per process.
class Application {
public:
    enum class ScaleMode { ExactFit, ShowAll, NoBorder, NoScale };
    using ActivateHandler = std::function<void()>;
    using KeyHandler = std::function<void(KeyEvent&)>;
    using ExitHook = std::function<void(int code)>;

    [[nodiscard]] static Application& instance();

    // Handlers run on each activation (the app coming to the front, its start included), for as
    // long as their handles live.
    [[nodiscard]] rt::ListenerHandle onActivate(ActivateHandler handler);
    // Handlers run on each key press, in the order added, before the key's default action.
    [[nodiscard]] rt::ListenerHandle onKeyDown(KeyHandler handler);

    // Delivers an activation now (the window calls it when it becomes active).
    void activate();
    // Delivers a key press now: the handlers run, then the default action unless one of
    // them prevented it. The back key's default action exits; other keys have none.
    // Returns whether the default action was prevented.
    bool pressKey(const std::string& name);

    // Quits the event loop with the code; when a hook is set, calls it instead.
    void exit(int code = 0);
    void setExitHook(ExitHook hook);

    // Keeps the screen from dimming or locking while set: on the desktop, an inhibit
    // request to the session's screen saver where the session offers one.
    void setKeepAwake(bool keepAwake);
    [[nodiscard]] bool keepAwake() const { return keepAwake_; }
    // Whether the session accepted the inhibit request (false without a session bus).
    [[nodiscard]] bool inhibitActive() const;

    void setBackgroundExecution(bool on) { backgroundExecution_ = on; }
    [[nodiscard]] bool backgroundExecution() const { return backgroundExecution_; }
    void setScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    [[nodiscard]] ScaleMode scaleMode() const { return scaleMode_; }

    // "ARM" on ARM processors and "x86" otherwise, unless overridden (--arch).
    [[nodiscard]] std::string architectureName() const;
    void setArchitectureOverride(const std::string& name);

    // Drops every handler and hook and resets the settings (tests).
    void reset();

private:
    Application() = default;
    struct Handlers;
    Handlers& handlers() const;
    bool keepAwake_ = false;
    bool backgroundExecution_ = false;
    ScaleMode scaleMode_ = ScaleMode::ShowAll;
    std::string architectureOverride_;
};

} // namespace platform
