/*
 * Runs the app as a separate process and collects what it leaves behind. A test writes a settings
 * file with writeConfig, hands its path to runApp with the script lines, and examines the returned
 * AppRun. The script and the log lie in a temporary folder that is deleted when runApp returns, so
 * their results are copied into the AppRun before that.
 */
#include "tests/support/AppProcess.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include "platform/Settings.h"

namespace testsupport {

// Goes through the default settings line by line and remembers the current section, because the
// key url occurs in several of them. Lines that match no case are copied as they are, so comments
// and order survive.
bool writeConfig(const std::string& path, const std::string& baseUrl)
{
    QFile in(QString::fromStdString(platform::Settings::defaultPath()));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QString base = QString::fromStdString(baseUrl);
    QStringList out;
    QString section;
    for (const QString& line : QString::fromUtf8(in.readAll()).split('\n')) {
        QString trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            // For "[server]" the bracket is at index 7, so mid(1, 6) gives "server".
            section = trimmed.mid(1, trimmed.indexOf(']') - 1);
            out << line;
            continue;
        }
        QString key = trimmed.section('=', 0, 0).trimmed();
        QString value;
        if (section == "server" && key == "url")
            value = base;
        else if (section == "programme" && key == "feed_url")
            value = base + "web/morvil2017/api/request.php?type=cme-live";
        else if (section == "site" && key == "root_url")
            value = base;
        else if (section == "backend" && key == "url")
            value = base + "backend/";
        else if (section == "push" && key == "url")
            value = base + "push/";
        // An empty value marks a line to keep, so an empty baseUrl would leave the server and site
        // addresses unchanged.
        out << (value.isEmpty() ? line : key + " = " + value);
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(out.join('\n').toUtf8());
    return true;
}

AppRun runApp(const std::vector<std::string>& script, const std::string& configPath,
    const std::vector<std::string>& extraArgs, int timeoutMs)
{
    AppRun run;
    QTemporaryDir dir;
    QString scriptPath = dir.filePath("run.script");
    QString logPath = dir.filePath("app.log");
    {
        // The inner scope closes the file, which flushes the script to disk before the app is
        // started.
        QFile file(scriptPath);
        if (!file.open(QIODevice::WriteOnly))
            return run;
        for (const auto& line : script)
            file.write((line + "\n").c_str());
    }
    QStringList args { "-platform", "offscreen", "--config", QString::fromStdString(configPath), "--data-dir",
        dir.filePath("data"), "--log", logPath, "--script", scriptPath };
    for (const auto& a : extraArgs)
        args << QString::fromStdString(a);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(CONF_APP_BIN, args);
    if (!process.waitForFinished(timeoutMs)) {
        // The second wait lets the killed process end, so that its remaining output and its exit
        // status can be read below.
        process.kill();
        process.waitForFinished();
        run.output = "timed out\n";
    }
    // Appended, so a timeout note stays in front of the output.
    run.output += QString::fromUtf8(process.readAll()).toStdString();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    QFile log(logPath);
    if (log.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts))
            run.logLines.push_back(line.toStdString());
    return run;
}

std::string readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace testsupport
