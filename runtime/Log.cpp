/*
 * Sends each line to standard error, then an optional file, then the observers, all through one
 * state shared by the process.
 */
#include "runtime/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "runtime/ListenerList.h"

namespace rt {

namespace {
struct LogState {
    std::unique_ptr<std::ofstream> file;
    ListenerList<const std::string&> observers;
    bool echo = true;
};
LogState& state()
{
    // Built on first use, so static constructors elsewhere can already log.
    static LogState s;
    return s;
}
} // namespace

void Log::write(const std::string& line)
{
    LogState& s = state();
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        *s.file << line << '\n';
        s.file->flush();
    }
    s.observers.call(line);
}

bool Log::setFile(const std::string& path)
{
    // Opened aside first: if this fails, the earlier file stays in use.
    auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*file)
        return false;
    state().file = std::move(file);
    return true;
}

ListenerHandle Log::addObserver(Observer observer) { return state().observers.add(std::move(observer)); }

void Log::setEcho(bool echo) { state().echo = echo; }

// The callback holds this; observer_, declared after lines_, is destroyed before it.
LogCapture::LogCapture()
    : observer_(Log::addObserver([this](const std::string& line) { lines_.push_back(line); }))
{
}

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

// Counts lines, not occurrences: "a" in the single line "aa" gives 1.
int LogCapture::count(const std::string& text) const
{
    int n = 0;
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

} // namespace rt
