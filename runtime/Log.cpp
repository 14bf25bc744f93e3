/*
 * A line takes one path through a single shared state: standard error if echo is on, the file if
 * one is set, then the observers, all before write() returns. LogCapture is just another observer,
 * tied to its own lifetime by the id it gets back.
 */
#include "runtime/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace rt {

namespace {
struct LogState {
    std::unique_ptr<std::ofstream> file;
    std::map<int, Log::Observer> observers;
    int nextId = 1;
    bool echo = true;
};
LogState& state()
{
    // Built on first use, so even code that runs during static initialisation can log.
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
    // Copy first: an observer may remove itself while being told.
    auto observers = s.observers;
    // An observer added inside this loop first sees the next line.
    for (auto& [id, observer] : observers)
        observer(line);
}

bool Log::setFile(const std::string& path)
{
    auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
    // The current file is replaced only after this check, so a failed open leaves logging as it
    // was.
    if (!*file)
        return false;
    state().file = std::move(file);
    return true;
}

int Log::addObserver(Observer observer)
{
    LogState& s = state();
    int id = s.nextId++;
    s.observers.emplace(id, std::move(observer));
    return id;
}

void Log::removeObserver(int id) { state().observers.erase(id); }

void Log::setEcho(bool echo) { state().echo = echo; }

LogCapture::LogCapture()
    : id_(Log::addObserver([this](const std::string& line) { lines_.push_back(line); }))
{
}

LogCapture::~LogCapture() { Log::removeObserver(id_); }

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

// Counts lines, not occurrences: "a a" counts once for "a".
int LogCapture::count(const std::string& text) const
{
    int n = 0;
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

} // namespace rt
