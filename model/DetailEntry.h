#pragma once

#include <optional>
#include <string>

// One talk of the chosen session, as field texts of its record.
struct DetailEntry {
    std::string time; // "from - to"
    std::optional<std::string> topic;
    std::optional<std::string> desc;
    std::optional<std::string> chairpersons;
    std::optional<std::string> panelmembers;
    std::optional<std::string> faculties;
};
