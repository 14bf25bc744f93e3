/*
 * Runs the server as a child process and follows it through its standard output. Port 0 lets the
 * system choose a free port; readOutput() takes the number from the announcement line and keeps
 * the other lines as the request log. The const queries pull new output themselves, which is why
 * the fields it fills are mutable.
 */
#include "tests/support/LocalServer.h"

#include <QProcess>
#include <algorithm>

#include "tests/support/Wait.h"

namespace testsupport {

namespace {
const std::string kListening = "listening on http://127.0.0.1:";
}

LocalServer::LocalServer(std::string dataDir)
    : dataDir_(std::move(dataDir))
{
}

LocalServer::~LocalServer() { stop(); }

bool LocalServer::start(int timeoutMs)
{
    // Also sets port_ back to 0, which the wait below relies on to notice the new announcement.
    stop();
    process_ = std::make_unique<QProcess>();
    QStringList arguments { "--port", "0" };
    if (!dataDir_.empty())
        arguments << "--data" << QString::fromStdString(dataDir_);
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->start(QStringLiteral(CONF_SERVER_BIN), arguments);
    // The server names its port on its first line, once it is listening.
    const bool up = waitUntil(
        [this] {
            readOutput();
            // A process that has ended stops the wait early, so a failed start does not use up the
            // whole time limit.
            return port_ != 0 || process_->state() == QProcess::NotRunning;
        },
        timeoutMs);
    if (up && port_ != 0)
        return true;
    // Read before stop(), which destroys the process and its error text.
    error_ = "conference-server did not start: " + process_->readAllStandardError().toStdString()
        + process_->errorString().toStdString();
    stop();
    return false;
}

void LocalServer::stop()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
    // Collects the last output while the process object still exists, so the log can be read after
    // stopping.
    readOutput();
    process_.reset();
    port_ = 0;
}

std::string LocalServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void LocalServer::readOutput() const
{
    if (!process_)
        return;
    pending_ += process_->readAllStandardOutput().toStdString();
    std::size_t end;
    // A chunk may end in the middle of a line; the rest waits in pending_ until its newline
    // arrives.
    while ((end = pending_.find('\n')) != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        // stoi stops at the first character that is not a digit, so "40123/" gives 40123.
        if (port_ == 0 && line.rfind(kListening, 0) == 0)
            port_ = std::stoi(line.substr(kListening.size()));
        else
            lines_.push_back(std::move(line));
    }
}

std::vector<std::string> LocalServer::requestLog() const
{
    readOutput();
    return lines_;
}

bool LocalServer::hasRequest(const std::string& text) const { return countRequests(text) > 0; }

int LocalServer::countRequests(const std::string& text) const
{
    readOutput();
    return static_cast<int>(std::count_if(
        lines_.begin(), lines_.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

} // namespace testsupport
