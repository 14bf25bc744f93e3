#pragma once

#include <optional>
#include <string>

namespace platform {
class JsonValue;
}

// One element of the programme feed, held as field texts: a JSON string unchanged, a
// JSON number in its shortest decimal form; an absent field or a null has no text.
struct ProgrammeRecord {
    std::optional<std::string> session_date;
    std::optional<std::string> hall_name;
    std::optional<std::string> session_time_from;
    std::optional<std::string> session_time_to;
    std::optional<std::string> topic_name;
    std::optional<std::string> topic_description;
    std::optional<std::string> chair_persons;
    std::optional<std::string> panel_members;
    std::optional<std::string> faculties;
    std::optional<std::string> parent_cat_id;
    std::optional<std::string> TID;
    // False for an element of the feed that is not an object: it matches nothing.
    bool isObject = true;

    [[nodiscard]] static ProgrammeRecord fromJson(const platform::JsonValue& value);
};

// Field texts compare exactly; a field without text matches nothing, not even another
// field without text.
[[nodiscard]] inline bool fieldMatches(
    const std::optional<std::string>& field, const std::optional<std::string>& wanted)
{
    return field && wanted && *field == *wanted;
}
