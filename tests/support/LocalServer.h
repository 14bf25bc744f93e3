#pragma once

#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace testsupport {

// Starts the project's conference-server on a free loopback port for one test and stops it
// when destroyed.
//
//   LocalServer server;
//   ASSERT_TRUE(server.start());
//   platform::Http::get(server.baseUrl() + "Notification.aspx", ...);
//   waitUntil([&] { return server.hasRequest("GET /Notification.aspx"); });
class LocalServer {
public:
    // dataDir empty: the shipped sample data.
    explicit LocalServer(std::string dataDir = {});
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Starts the server and waits until it accepts connections; false (with a reason in
    // error()) when it does not come up within the time limit.
    [[nodiscard]] bool start(int timeoutMs = 10000);
    void stop();

    [[nodiscard]] int port() const { return port_; }
    // "http://127.0.0.1:PORT/"
    [[nodiscard]] std::string baseUrl() const;
    // The server's log so far, one line per request ("GET /Notification.aspx 200 ...").
    [[nodiscard]] std::vector<std::string> requestLog() const;
    // Whether a log line containing the text has been written.
    [[nodiscard]] bool hasRequest(const std::string& text) const;
    [[nodiscard]] int countRequests(const std::string& text) const;
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    void readOutput() const;
    std::string dataDir_;
    std::unique_ptr<QProcess> process_;
    mutable int port_ = 0;
    std::string error_;
    mutable std::string pending_;
    mutable std::vector<std::string> lines_;
};

} // namespace testsupport

using testsupport::LocalServer;
