#pragma once

#include <cstddef>
#include <string>

namespace platform {

// A text from outside (a server's answer) as it goes into one development-log line: line
// breaks are written as \n and \r so that the text cannot begin a line of its own, and a text
// longer than limit bytes is cut there with a note of how much was left out.
inline constexpr std::size_t MAX_LOG_EXCERPT = 2000;
[[nodiscard]] std::string logExcerpt(const std::string& text, std::size_t limit = MAX_LOG_EXCERPT);

} // namespace platform
