#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/ListenerHandle.h"

namespace rt {

// The development log: plain text lines with no level and no time stamp. Lines go to
// standard error and, once a file is set, to that file as well.
class Log {
public:
    static void write(const std::string& line);
    // Opens (truncates) the file that receives every later line; false if it cannot be opened.
    static bool setFile(const std::string& path);
    // An observer sees every line for as long as its handle lives; tests and the automation
    // script use them to wait on a line.
    using Observer = std::function<void(const std::string&)>;
    [[nodiscard]] static ListenerHandle addObserver(Observer observer);
    // Silences standard error (tests that write many lines keep their output readable).
    static void setEcho(bool echo);
};

// Collects the lines written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    [[nodiscard]] bool contains(const std::string& text) const;
    [[nodiscard]] int count(const std::string& text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    ListenerHandle observer_;
};

} // namespace rt
