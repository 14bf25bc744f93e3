#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line asks of the app (Qt's own options, such as -platform, are taken
// out by Qt before these are read).
struct AppOptions {
    std::string configFile; // --config: the settings file ("" for the shipped defaults)
    std::string dataDir; // --data-dir: where the local store lives ("" for the user's folder)
    std::string logFile; // --log: a file that receives the development log too
    std::string arch; // --arch: the processor architecture name to report ("" for the real one)
    std::string scriptFile; // --script: an automation script to run
    int width = 540; // --size WxH: the window
    int height = 960;

    // The arguments after the program name. On an unknown option or a bad value, nullopt,
    // and error says which.
    [[nodiscard]] static std::optional<AppOptions> parse(const std::vector<std::string>& args, std::string& error);
    [[nodiscard]] static const char* usage();
};
