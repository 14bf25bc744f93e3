#pragma once

#include <string>

namespace rt {

// Where the shipped files are. An installed binary finds them beside itself (the install rule
// puts them in <prefix>/share/conference-app and <prefix>/lib/conference-app); a binary run
// from its build tree falls back to the source tree it was built from.
class Paths {
public:
    Paths() = delete;

    // The folder of layouts, pictures, fonts, hotels.xml and the default settings.
    [[nodiscard]] static const std::string& assets();
    // A file or folder of the installation: <prefix>/<installed> if it exists, else fallback.
    [[nodiscard]] static std::string installed(const std::string& installed, const std::string& fallback);
};

} // namespace rt
