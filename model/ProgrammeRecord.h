#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class JsonValue;
}

// One element of the programme feed, held as field texts: a JSON string unchanged, a
// JSON number in its shortest decimal form; an absent field or a null has no text.
// The texts lie one after another in one string, so that a record costs some eighty bytes
// beside them however few fields it has.
class ProgrammeRecord {
public:
    enum Field : std::uint8_t {
        SESSION_DATE,
        HALL_NAME,
        SESSION_TIME_FROM,
        SESSION_TIME_TO,
        TOPIC_NAME,
        TOPIC_DESCRIPTION,
        CHAIR_PERSONS,
        PANEL_MEMBERS,
        FACULTIES,
        PARENT_CAT_ID,
        TID_FIELD,
        FIELD_COUNT
    };
    // The feed's key of each field, in Field order.
    static const std::array<std::string_view, FIELD_COUNT> KEYS;
    using Texts = std::array<std::optional<std::string_view>, FIELD_COUNT>;

    ProgrammeRecord() = default;
    explicit ProgrammeRecord(const Texts& texts) { assign(texts); }
    // Replaces every field; the storage of the texts is reused where they fit.
    void assign(const Texts& texts);

    [[nodiscard]] std::optional<std::string_view> field(Field f) const;

    [[nodiscard]] std::optional<std::string_view> session_date() const { return field(SESSION_DATE); }
    [[nodiscard]] std::optional<std::string_view> hall_name() const { return field(HALL_NAME); }
    [[nodiscard]] std::optional<std::string_view> session_time_from() const { return field(SESSION_TIME_FROM); }
    [[nodiscard]] std::optional<std::string_view> session_time_to() const { return field(SESSION_TIME_TO); }
    [[nodiscard]] std::optional<std::string_view> topic_name() const { return field(TOPIC_NAME); }
    [[nodiscard]] std::optional<std::string_view> topic_description() const { return field(TOPIC_DESCRIPTION); }
    [[nodiscard]] std::optional<std::string_view> chair_persons() const { return field(CHAIR_PERSONS); }
    [[nodiscard]] std::optional<std::string_view> panel_members() const { return field(PANEL_MEMBERS); }
    [[nodiscard]] std::optional<std::string_view> faculties() const { return field(FACULTIES); }
    [[nodiscard]] std::optional<std::string_view> parent_cat_id() const { return field(PARENT_CAT_ID); }
    [[nodiscard]] std::optional<std::string_view> TID() const { return field(TID_FIELD); }

    // A record of an object of the feed, or nothing for an element that is no record: not an
    // object, or without a session_date text (such a record would match no day, hall or
    // session, so it is not kept).
    [[nodiscard]] static std::optional<ProgrammeRecord> fromJson(const platform::JsonValue& value);
    [[nodiscard]] static bool isRecord(const Texts& texts) { return texts[SESSION_DATE].has_value(); }

private:
    std::string texts_;
    std::array<std::uint32_t, FIELD_COUNT> ends_ {}; // where each field's text ends in texts_
    std::uint16_t present_ = 0; // a bit per field that has text
};

// Field texts compare exactly; a field without text matches nothing, not even another
// field without text.
[[nodiscard]] inline bool fieldMatches(
    const std::optional<std::string_view>& field, const std::optional<std::string>& wanted)
{
    return field && wanted && *field == *wanted;
}

// A field's text as a text of its own, for entries that outlive the feed.
[[nodiscard]] inline std::optional<std::string> ownText(const std::optional<std::string_view>& field)
{
    return field ? std::optional<std::string>(std::string(*field)) : std::nullopt;
}
