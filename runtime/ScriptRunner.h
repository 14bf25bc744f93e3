#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ListenerHandle.h"

namespace rt {

class DisplayObject;
class Stage;
class Window;

// Runs an automation script, one command a line (blank lines and lines starting with '#'
// are skipped): wait MS, waitlog TEXT [MS], tap PATH, press/move/release X Y, key NAME,
// shot FILE, dump FILE, opened FILE, quit. The event loop runs while it waits.
class ScriptRunner {
public:
    // The window is where shots come from; without one the stage is rendered at 1080x1920.
    explicit ScriptRunner(Stage& stage, Window* window = nullptr);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // "key NAME" hands the name here ("back" for the back key).
    void setKeyHook(std::function<void(const std::string&)> hook) { keyHook_ = std::move(hook); }
    // The screen number shown, for dumps.
    void setScreenHook(std::function<std::optional<int>()> hook) { screenHook_ = std::move(hook); }
    // The addresses handed to the URL opener so far, for "opened".
    void setOpenedHook(std::function<std::vector<std::string>()> hook) { openedHook_ = std::move(hook); }

    // 0 when the script ends or quits; otherwise 1, and error() says why on one line.
    int runFile(const std::string& path);
    int run(const std::vector<std::string>& lines);
    [[nodiscard]] const std::string& error() const { return error_; }

    // The objects a PATH (NAME[/NAME...][#N]) matches, depth first; #N is left to the caller.
    [[nodiscard]] static std::vector<std::shared_ptr<DisplayObject>> match(
        const DisplayObject& root, const std::string& path);

    static constexpr int DEFAULT_WAITLOG_MS = 10000;

private:
    // Empty when the command worked, else the reason.
    std::string execute(const std::string& command, const std::string& argument, bool& quit);
    std::string tap(const std::string& path);
    std::string waitLog(const std::string& argument);
    Stage& stage_;
    Window* window_;
    std::function<void(const std::string&)> keyHook_;
    std::function<std::optional<int>()> screenHook_;
    std::function<std::vector<std::string>()> openedHook_;
    std::vector<std::string> logLines_;
    size_t logSeen_ = 0; // lines before this were matched by an earlier waitlog
    ListenerHandle logObserver_;
    std::string error_;
};

} // namespace rt
