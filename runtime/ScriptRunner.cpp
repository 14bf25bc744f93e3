/*
 * Turns script text into calls on the stage, one trimmed line at a time, and stops at the first
 * command that returns a non-empty reason. Commands run synchronously on the caller's thread; the
 * waiting ones spin a nested event loop, so timers and input go on meanwhile. Log lines are
 * collected from construction on, and waitlog consumes them through a position that moves forward
 * from one wait to the next. A tap resolves its path to objects, checks the chosen one, then goes
 * through the same pointer input as press and release.
 */
#include "runtime/ScriptRunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/Log.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"
#include "runtime/TreeDump.h"
#include "runtime/Window.h"

namespace rt {

namespace {

// Carriage returns count as blanks, so a script with CRLF line ends reads the same as one with
// plain newlines.
std::string trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The whole text has to be the number: "12" passes, "12px" fails because parsing stops before the
// end. out may be overwritten even on failure, so callers use it only after true.
bool toNumber(const std::string& text, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Exactly two words are accepted. "10 20 30" fails because a third word can be read; "10" fails
// because the second word stays empty and toNumber refuses that.
bool twoNumbers(const std::string& argument, Point& p)
{
    std::istringstream in(argument);
    std::string a, b, rest;
    in >> a >> b;
    return !(in >> rest) && toNumber(a, p.x) && toNumber(b, p.y);
}

// An object's own flag is not enough: one hidden ancestor hides everything below it, so the walk
// goes up to the root.
bool shown(const DisplayObject& o)
{
    if (!o.onStage())
        return false;
    for (const DisplayObject* node = &o; node; node = node->parent())
        if (!node->visible())
            return false;
    return true;
}

// Collects in depth-first order, a parent before its children, and goes on below a match, so
// nested objects of the same name are all found. The starting object itself is not tested.
void descendants(const DisplayObject& from, const std::string& step, std::vector<std::shared_ptr<DisplayObject>>& out)
{
    const auto* container = dynamic_cast<const Container*>(&from);
    if (!container)
        return;
    for (const auto& child : container->children()) {
        if (child->name() == step || child->symbol() == step)
            out.push_back(child);
        descendants(*child, step, out);
    }
}

bool writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

// Runs the event loop until the time is up or until done() says so; false if the app was
// told to quit meanwhile.
bool runLoop(int ms, const std::function<bool()>& done = {})
{
    QEventLoop loop;
    bool finished = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        finished = true;
        loop.quit();
    });
    timer.start(ms);
    QTimer poll;
    if (done) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) {
                finished = true;
                loop.quit();
            }
        });
        // The condition is polled every 5 ms, but also tested once right away, so that something
        // already true costs no wait.
        poll.start(5);
        if (done())
            return true;
    }
    // The loop also ends when the application quits; finished is then still false, which is how
    // the caller tells the two apart.
    loop.exec();
    return finished;
}

} // namespace

// The observer fills logLines_, which is declared before the handle and so exists before the first
// line can arrive.
ScriptRunner::ScriptRunner(Stage& stage, Window* window)
    : stage_(stage)
    , window_(window)
    , logObserver_(Log::addObserver([this](const std::string& line) { logLines_.push_back(line); }))
{
}

ScriptRunner::~ScriptRunner() = default;

// Each step searches at any depth below the matches of the step before: "list/row" finds rows
// anywhere under any list. An empty path has no steps and matches nothing.
std::vector<std::shared_ptr<DisplayObject>> ScriptRunner::match(const DisplayObject& root, const std::string& path)
{
    std::vector<const DisplayObject*> from { &root };
    std::vector<std::shared_ptr<DisplayObject>> found;
    std::istringstream steps(path);
    std::string step;
    while (std::getline(steps, step, '/')) {
        found.clear();
        for (const DisplayObject* start : from) {
            std::vector<std::shared_ptr<DisplayObject>> hits;
            descendants(*start, step, hits);
            // With one match nested in another, both reach the same descendants; each is kept
            // once, at its first place, so that #N counts objects and not routes to them.
            for (auto& hit : hits)
                if (std::find(found.begin(), found.end(), hit) == found.end())
                    found.push_back(hit);
        }
        from.clear();
        for (auto& f : found)
            from.push_back(f.get());
    }
    return found;
}

int ScriptRunner::runFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        error_ = "script: cannot read " + path;
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return run(lines);
}

int ScriptRunner::run(const std::vector<std::string>& lines)
{
    // Only the error is reset. Collected log lines and the waitlog position carry over from one
    // run to the next.
    error_.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = trim(lines[i]);
        if (line.empty() || line[0] == '#')
            continue;
        size_t space = line.find_first_of(" \t");
        std::string command = line.substr(0, space);
        std::string argument = space == std::string::npos ? "" : trim(line.substr(space));
        bool quit = false;
        std::string failure = execute(command, argument, quit);
        // What the command let go of (a web view and its page) goes now, as it would on
        // return to the event loop: the waits' nested loops never delete what was let go
        // outside them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!failure.empty()) {
            // The number counts from 1 and includes blank and comment lines, so it matches the
            // line in the script file.
            error_ = "script line " + std::to_string(i + 1) + ": " + line + ": " + failure;
            return 1;
        }
        if (quit)
            break;
    }
    return 0;
}

std::string ScriptRunner::execute(const std::string& command, const std::string& argument, bool& quit)
{
    if (command == "wait") {
        double ms;
        if (!toNumber(argument, ms) || ms < 0)
            return "wait takes milliseconds";
        // Being told to quit during a wait ends the script as the quit command does, with success.
        quit = !runLoop(static_cast<int>(ms));
        return {};
    }
    if (command == "waitlog")
        return waitLog(argument);
    if (command == "tap")
        return tap(argument);
    if (command == "press" || command == "move" || command == "release") {
        Point p;
        if (!twoNumbers(argument, p))
            return command + " takes X Y in layout pixels";
        if (command == "press")
            stage_.pointerDown(p);
        else if (command == "move")
            stage_.pointerMove(p);
        else
            stage_.pointerUp(p);
        return {};
    }
    if (command == "key") {
        if (argument.empty())
            return "key takes a key name";
        // Without a hook the key is dropped and the command still succeeds.
        if (keyHook_)
            keyHook_(argument);
        return {};
    }
    if (command == "shot") {
        if (argument.empty())
            return "shot takes a file name";
        QImage image = window_
            ? window_->grabFrame()
            : Renderer::render(stage_, static_cast<int>(Stage::WIDTH), static_cast<int>(Stage::HEIGHT));
        if (!image.save(QString::fromStdString(argument), "PNG"))
            return "cannot write " + argument;
        return {};
    }
    if (command == "dump") {
        if (argument.empty())
            return "dump takes a file name";
        std::optional<int> screen = screenHook_ ? screenHook_() : std::nullopt;
        if (!writeFile(argument, TreeDump::toJson(stage_, screen)))
            return "cannot write " + argument;
        return {};
    }
    if (command == "opened") {
        if (argument.empty())
            return "opened takes a file name";
        std::string text;
        if (openedHook_)
            for (const auto& url : openedHook_())
                text += url + "\n";
        if (!writeFile(argument, text))
            return "cannot write " + argument;
        return {};
    }
    if (command == "quit") {
        quit = true;
        return {};
    }
    return "unknown command";
}

std::string ScriptRunner::waitLog(const std::string& argument)
{
    std::string text = argument;
    double ms = DEFAULT_WAITLOG_MS;
    size_t space = argument.find_last_of(" \t");
    double given;
    // A last word that is a number is taken as the time: "waitlog page ready 500" waits up to 500
    // ms for "page ready". A lone "500" has no space before it and is the text itself.
    if (space != std::string::npos && toNumber(argument.substr(space + 1), given)) {
        text = trim(argument.substr(0, space));
        ms = given;
    }
    if (text.empty())
        return "waitlog takes a text";
    auto seen = [&] {
        for (size_t i = logSeen_; i < logLines_.size(); ++i)
            if (logLines_[i].find(text) != std::string::npos) {
                // Lines up to and including the match are used up, so waiting twice for the same
                // text needs two such lines. Without a match the position stays, and the lines
                // remain for a later waitlog.
                logSeen_ = i + 1;
                return true;
            }
        return false;
    };
    bool found = false;
    // runLoop returns true both on a match and on running out of time, so found carries the
    // answer. Once set, it also keeps seen() from running again and using up a further line.
    runLoop(static_cast<int>(ms), [&] { return found = found || seen(); });
    if (!found)
        return "no log line with \"" + text + "\" after " + std::to_string(static_cast<long>(ms)) + " ms";
    return {};
}

std::string ScriptRunner::tap(const std::string& argument)
{
    std::string path = argument;
    long index = 0;
    // "list/row#2" becomes the path "list/row" and index 2, the third match. Without a suffix the
    // first match is taken.
    if (size_t hash = argument.rfind('#'); hash != std::string::npos) {
        path = argument.substr(0, hash);
        char* end = nullptr;
        std::string n = argument.substr(hash + 1);
        index = std::strtol(n.c_str(), &end, 10);
        if (n.empty() || *end != '\0' || index < 0)
            return "#N takes a number from 0";
    }
    if (path.empty())
        return "tap takes a path";
    auto found = match(stage_, path);
    if (found.empty())
        return "nothing matches";
    if (index >= static_cast<long>(found.size()))
        return "only " + std::to_string(found.size()) + " match";
    auto target = found[static_cast<size_t>(index)];
    if (!shown(*target))
        return "not shown";
    Rect b = target->stageBounds();
    Point centre { b.x + b.width / 2, b.y + b.height / 2 };
    // A press there would land on nothing, and the script would go on as if it had tapped.
    if (!Rect { 0, 0, stage_.stageWidth(), stage_.stageHeight() }.contains(centre))
        return "centre (" + std::to_string(static_cast<long>(centre.x)) + ", "
            + std::to_string(static_cast<long>(centre.y)) + ") is outside the stage";
    // The stage picks the receiver by position, so an object lying over the target's centre gets
    // the tap instead. Both events go out without the event loop running in between.
    stage_.pointerDown(centre);
    stage_.pointerUp(centre);
    return {};
}

} // namespace rt
