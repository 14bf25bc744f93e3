#include "model/ProgrammeModel.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/JsonValue.h"

#ifdef CONF_HAVE_SIMDJSON
#include <simdjson.h>
#endif

namespace ProgrammeModel {

namespace {

// Calls fn for each record of the day and hall whose parent id equals parent. Sessions of a
// hall and talks of a session are the same filter with another parent.
template <typename Fn>
void forEachChild(const std::vector<ProgrammeRecord>& records, const std::optional<std::string>& day,
    const std::optional<std::string>& hall, const std::optional<std::string>& parent, Fn fn)
{
    if (!day || !hall || !parent)
        return;
    for (const auto& r : records) {
        if (fieldMatches(r.session_date, day) && fieldMatches(r.hall_name, hall)
            && fieldMatches(r.parent_cat_id, parent))
            fn(r);
    }
}

} // namespace

#ifdef CONF_HAVE_SIMDJSON
namespace {

// The fields a record keeps, by key.
using Field = std::optional<std::string> ProgrammeRecord::*;
const std::pair<std::string_view, Field> kFields[] = {
    { "session_date", &ProgrammeRecord::session_date },
    { "hall_name", &ProgrammeRecord::hall_name },
    { "session_time_from", &ProgrammeRecord::session_time_from },
    { "session_time_to", &ProgrammeRecord::session_time_to },
    { "topic_name", &ProgrammeRecord::topic_name },
    { "topic_description", &ProgrammeRecord::topic_description },
    { "chair_persons", &ProgrammeRecord::chair_persons },
    { "panel_members", &ProgrammeRecord::panel_members },
    { "faculties", &ProgrammeRecord::faculties },
    { "parent_cat_id", &ProgrammeRecord::parent_cat_id },
    { "TID", &ProgrammeRecord::TID },
};

// Whether a key of the name's length is that name; a comparison of a known length is a few
// loads, not a call.
template <std::size_t N>
bool is(std::string_view key, const char (&name)[N])
{
    return std::memcmp(key.data(), name, N - 1) == 0;
}

// The position of the key in kFields, or -1: told apart by length first.
int fieldIndex(std::string_view key)
{
    switch (key.size()) {
    case 3:
        return is(key, "TID") ? 10 : -1;
    case 9:
        return is(key, "hall_name") ? 1 : is(key, "faculties") ? 8 : -1;
    case 10:
        return is(key, "topic_name") ? 4 : -1;
    case 12:
        return is(key, "session_date") ? 0 : -1;
    case 13:
        return is(key, "chair_persons") ? 6 : is(key, "panel_members") ? 7 : is(key, "parent_cat_id") ? 9 : -1;
    case 15:
        return is(key, "session_time_to") ? 3 : -1;
    case 17:
        return is(key, "session_time_from") ? 2 : is(key, "topic_description") ? 5 : -1;
    default:
        return -1;
    }
}

void assignText(std::optional<std::string>& field, std::string_view text)
{
    if (field)
        field->assign(text);
    else
        field.emplace(text);
}

// The same records as the platform reader gives, some twenty times faster on a large feed.
// Whatever simdjson refuses (invalid UTF-8, lone surrogates, numbers beyond 64 bits or out
// of range, ...) is left to the platform reader, so that what parses and the field texts
// stay the platform's own. The records are written over those that `records` held, whose
// texts keep their storage where the new ones fit: a reply like the last one allocates
// nothing. Refused text leaves `records` as it was.
// Text whose storage has room for simdjson's padding after it is read in place.
bool parseWithSimdjson(std::string_view text, std::vector<ProgrammeRecord>& records, bool padded = false)
{
    // Nesting as deep as the platform reader takes, and no deeper.
    static simdjson::dom::parser parser(simdjson::SIMDJSON_MAXSIZE_BYTES);
    static const bool depthSet = parser.allocate(1 << 16, 513) == simdjson::SUCCESS;
    if (!depthSet)
        return false;
    simdjson::dom::element doc;
    if (parser.parse(text.data(), text.size(), !padded).get(doc) != simdjson::SUCCESS)
        return false;
    std::size_t count = 0;
    simdjson::dom::array items;
    if (doc.get_array().get(items) == simdjson::SUCCESS) {
        records.reserve(items.size());
        for (simdjson::dom::element item : items) {
            if (count == records.size())
                records.emplace_back();
            ProgrammeRecord& r = records[count++];
            simdjson::dom::object members;
            r.isObject = item.get_object().get(members) == simdjson::SUCCESS;
            // The first member of a name decides, even when it has no text.
            unsigned seen = 0, given = 0;
            if (r.isObject) {
                for (auto [key, value] : members) {
                    const int i = fieldIndex(key);
                    if (i < 0 || (seen & (1u << i)))
                        continue;
                    seen |= 1u << i;
                    const Field field = kFields[i].second;
                    std::string_view str;
                    double number = 0;
                    if (value.get_string().get(str) == simdjson::SUCCESS)
                        assignText(r.*field, str);
                    else if (value.get_double().get(number) == simdjson::SUCCESS)
                        assignText(r.*field, platform::shortestDecimal(number));
                    else
                        continue;
                    given |= 1u << i;
                }
            }
            for (std::size_t i = 0; i < std::size(kFields); ++i)
                if (!(given & (1u << i)))
                    (r.*kFields[i].second).reset();
        }
    }
    records.resize(count);
    return true;
}

} // namespace
#endif

std::optional<std::vector<ProgrammeRecord>> readFeedWithJsonValue(std::string_view text)
{
    auto parsed = platform::JsonValue::parse(text);
    if (!parsed)
        return std::nullopt;
    std::vector<ProgrammeRecord> records;
    records.reserve(parsed->items().size());
    for (const auto& item : parsed->items())
        records.push_back(ProgrammeRecord::fromJson(item));
    return records;
}

std::optional<std::vector<ProgrammeRecord>> parseFeed(std::string_view text)
{
#ifdef CONF_HAVE_SIMDJSON
    std::vector<ProgrammeRecord> records;
    if (parseWithSimdjson(text, records))
        return records;
#endif
    return readFeedWithJsonValue(text);
}

bool readFeedInto(const std::string& text, std::optional<std::vector<ProgrammeRecord>>& feed)
{
#ifdef CONF_HAVE_SIMDJSON
    const bool padded = text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING;
    if (feed) {
        if (parseWithSimdjson(text, *feed, padded))
            return true;
    } else if (std::vector<ProgrammeRecord> records; parseWithSimdjson(text, records, padded)) {
        feed = std::move(records);
        return true;
    }
#endif
    auto records = readFeedWithJsonValue(text);
    if (!records)
        return false;
    feed = std::move(*records);
    return true;
}

std::vector<std::string> dateArr(const std::vector<ProgrammeRecord>& records)
{
    std::vector<std::string> days;
    std::unordered_set<std::string_view> seen;
    for (const auto& r : records) {
        if (r.session_date && seen.insert(*r.session_date).second)
            days.push_back(*r.session_date);
    }
    return days;
}

std::vector<HallEntry> hallArr(const std::vector<ProgrammeRecord>& records, const std::optional<std::string>& day)
{
    std::vector<HallEntry> halls;
    std::unordered_set<std::string_view> seen;
    for (const auto& r : records) {
        // A hall row needs both its name and its parent id as text.
        if (!fieldMatches(r.session_date, day) || !r.hall_name || !r.parent_cat_id)
            continue;
        if (seen.insert(*r.hall_name).second)
            halls.push_back({ *r.hall_name, *r.parent_cat_id });
    }
    return halls;
}

std::vector<SessionEntry> sessionArr(const std::vector<ProgrammeRecord>& records, const std::optional<std::string>& day,
    const std::optional<std::string>& hall, const std::optional<std::string>& pid)
{
    std::vector<SessionEntry> sessions;
    forEachChild(records, day, hall, pid, [&](const ProgrammeRecord& r) {
        sessions.push_back(
            { timeRange(r.session_time_from, r.session_time_to), r.topic_name, r.TID, r.chair_persons, r.faculties });
    });
    return sessions;
}

std::vector<DetailEntry> detailsArr(const std::vector<ProgrammeRecord>& records, const std::optional<std::string>& day,
    const std::optional<std::string>& hall, const std::optional<std::string>& tid)
{
    std::vector<DetailEntry> talks;
    forEachChild(records, day, hall, tid, [&](const ProgrammeRecord& r) {
        talks.push_back({ timeRange(r.session_time_from, r.session_time_to), r.topic_name, r.topic_description,
            r.chair_persons, r.panel_members, r.faculties });
    });
    return talks;
}

const std::vector<ProgrammeRecord>& orEmpty(const std::optional<std::vector<ProgrammeRecord>>& feed)
{
    static const std::vector<ProgrammeRecord> none;
    return feed ? *feed : none;
}

std::string timeRange(const std::optional<std::string>& from, const std::optional<std::string>& to)
{
    return from.value_or("") + " - " + to.value_or("");
}

} // namespace ProgrammeModel
