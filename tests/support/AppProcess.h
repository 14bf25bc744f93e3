#pragma once

#include <QString>
#include <string>
#include <vector>

namespace testsupport {

// Runs the real conference-app binary offscreen with an automation script.
struct AppRun {
    int exitCode = -1;
    std::string output; // standard error: the development log and any failure reason
    std::vector<std::string> logLines; // the --log file
};

// Writes a settings file: the shipped defaults, with every server address pointed at
// baseUrl ("http://127.0.0.1:PORT/").
bool writeConfig(const std::string& path, const std::string& baseUrl);

// The whole file as text; empty when it cannot be read.
std::string readFile(const QString& path);

// Runs the app with the script lines, the settings file and a data folder of its own
// (made in a temporary folder unless given), within timeoutMs.
AppRun runApp(const std::vector<std::string>& script, const std::string& configPath,
    const std::vector<std::string>& extraArgs = {}, int timeoutMs = 60000);

} // namespace testsupport
