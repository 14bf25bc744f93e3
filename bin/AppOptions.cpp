/*
 * Turns the command-line words into an AppOptions and supplies the usage text. parse() goes
 * through the words once, splits each option into name and value, and stores the value by name, so
 * a repeated option keeps its last value. The first mistake ends the walk with a message in error.
 */
#include "bin/AppOptions.h"

#include <cstdio>

std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args, std::string& error)
{
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        // Both "--name value" and "--name=value".
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            // The split is at the first equals sign, so --log=a=b gives the value a=b.
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (name.rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return std::nullopt;
            }
            // The increment consumes the value too, so the loop does not read it as an option.
            value = args[++i];
        } else {
            error = "unexpected argument " + name;
            return std::nullopt;
        }
        if (name == "--config")
            options.configFile = value;
        else if (name == "--data-dir")
            options.dataDir = value;
        else if (name == "--log")
            options.logFile = value;
        else if (name == "--arch")
            options.arch = value;
        else if (name == "--script")
            options.scriptFile = value;
        else if (name == "--size") {
            int w = 0, h = 0;
            char tail = 0;
            // The trailing %c detects leftovers: 540x960 fills two fields and passes, 540x960px
            // fills three and 540 only one, so both are refused.
            if (std::sscanf(value.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0) {
                error = "--size takes WxH, such as 540x960";
                return std::nullopt;
            }
            options.width = w;
            options.height = h;
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
    }
    return options;
}

const char* AppOptions::usage()
{
    return "usage: conference-app [--config FILE] [--data-dir DIR] [--log FILE] [--arch NAME] [--script FILE] "
           "[--size WxH] [-platform offscreen]";
}
