// The binary under --script: views let go during the script are freed as in normal running,
// so ten contact visits leave no more web engine processes behind than one does.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include "tests/support/AppProcess.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Wait.h"

namespace {

// The web engine processes below the process: its own helpers and theirs (the engine's
// zygote starts the page processes, so they are its children, not the app's).
int engineProcessesBelow(qint64 root)
{
    std::multimap<qint64, std::pair<qint64, bool>> children; // parent -> (pid, is an engine process)
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the name may hold blanks, so read around its parentheses.
        const QByteArray line = stat.readAll();
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QByteArray name = line.mid(open + 1, close - open - 1);
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() < 2)
            continue;
        children.insert({ rest[1].toLongLong(), { pid, name.startsWith("QtWebEngineProc") } });
    }
    int count = 0;
    std::vector<qint64> todo { root };
    while (!todo.empty()) {
        const qint64 parent = todo.back();
        todo.pop_back();
        auto [from, to] = children.equal_range(parent);
        for (auto it = from; it != to; ++it) {
            count += it->second.second ? 1 : 0;
            todo.push_back(it->second.first);
        }
    }
    return count;
}

int homeLines(const QString& logPath)
{
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    for (const QByteArray& line : log.readAll().split('\n'))
        count += line == "HOME" ? 1 : 0;
    return count;
}

// Runs the app on a script of that many contact visits and, once the last visit is over,
// gives how many web engine processes it has: at most `atMost` if that comes to be within
// the time limit, else as many as it still has then (-1 on failure).
int enginesAfterVisits(int visits, int atMost, const std::string& config, const QTemporaryDir& dir)
{
    std::vector<std::string> script { "waitlog HOME" };
    for (int i = 0; i < visits; ++i)
        for (const char* line : { "tap contact_btn", "waitlog SUB TOPIC", "wait 300", "key back", "waitlog HOME" })
            script.emplace_back(line);
    script.emplace_back("wait 60000"); // the test counts meanwhile, then ends the run
    const QString name = QString::number(visits);
    const QString scriptPath = dir.filePath(name + ".script"), logPath = dir.filePath(name + ".log");
    QFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    for (const auto& line : script)
        file.write((line + "\n").c_str());
    file.close();

    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(CONF_APP_BIN,
        { "-platform", "offscreen", "--config", QString::fromStdString(config), "--data-dir", dir.filePath(name),
            "--log", logPath, "--arch", "ARM", "--script", scriptPath });
    int engines = -1;
    if (app.waitForStarted() && waitUntil([&] { return homeLines(logPath) == visits + 1; }, 60000)) {
        // The page processes of views let go end soon after; one that stays does not.
        (void)waitUntil([&] { return engineProcessesBelow(app.processId()) <= atMost; }, 15000);
        engines = engineProcessesBelow(app.processId());
    }
    app.kill();
    app.waitForFinished();
    return engines;
}

TEST(WebViewsFreedScript, TenContactVisitsLeaveNoMoreWebEngineProcessesThanOne)
{
    LocalServer server;
    ASSERT_TRUE(server.start()) << server.error();
    QTemporaryDir dir;
    const std::string config = dir.filePath("app.ini").toStdString();
    ASSERT_TRUE(testsupport::writeConfig(config, server.baseUrl()));

    // One visit gives the figure at once, its page process perhaps still ending.
    const int afterOne = enginesAfterVisits(1, 1000, config, dir);
    const int afterTen = enginesAfterVisits(10, afterOne, config, dir);
    ASSERT_GT(afterOne, 0);
    EXPECT_LE(afterTen, afterOne);
}

} // namespace
