#pragma once

#include <optional>
#include <string>

// One hall of the chosen day: its name and the parent id of its first record that day.
struct HallEntry {
    std::string hall;
    std::optional<std::string> pid;
};
