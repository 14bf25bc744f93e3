#pragma once

#include <optional>
#include <string>

// One session of the chosen day and hall, as field texts of its record.
struct SessionEntry {
    std::string slot; // "from - to"
    std::optional<std::string> maintopic;
    std::optional<std::string> tid;
    std::optional<std::string> chairpersons;
    std::optional<std::string> faculty;
};
