#include "model/ProgrammeModel.h"

#include <algorithm>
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

int fieldIndex(std::string_view key)
{
    for (int i = 0; i < static_cast<int>(std::size(kFields)); ++i)
        if (kFields[i].first == key)
            return i;
    return -1;
}

// The same records as the platform reader gives, some twenty times faster on a large feed.
// Whatever simdjson refuses (invalid UTF-8, lone surrogates, numbers beyond 64 bits or out
// of range, ...) is left to the platform reader, so that what parses and the field texts
// stay the platform's own.
std::optional<std::vector<ProgrammeRecord>> parseWithSimdjson(std::string_view text)
{
    // Nesting as deep as the platform reader takes, and no deeper.
    static simdjson::dom::parser parser(simdjson::SIMDJSON_MAXSIZE_BYTES);
    static const bool depthSet = parser.allocate(1 << 16, 513) == simdjson::SUCCESS;
    if (!depthSet)
        return std::nullopt;
    simdjson::dom::element doc;
    if (parser.parse(text.data(), text.size()).get(doc) != simdjson::SUCCESS)
        return std::nullopt;
    std::vector<ProgrammeRecord> records;
    simdjson::dom::array items;
    if (doc.get_array().get(items) != simdjson::SUCCESS)
        return records;
    records.reserve(items.size());
    for (simdjson::dom::element item : items) {
        ProgrammeRecord& r = records.emplace_back();
        simdjson::dom::object members;
        if (item.get_object().get(members) != simdjson::SUCCESS) {
            r.isObject = false;
            continue;
        }
        // The first member of a name decides, even when it has no text.
        unsigned seen = 0;
        for (auto [key, value] : members) {
            const int i = fieldIndex(key);
            if (i < 0 || (seen & (1u << i)))
                continue;
            seen |= 1u << i;
            const Field field = kFields[i].second;
            std::string_view str;
            double number = 0;
            if (value.get_string().get(str) == simdjson::SUCCESS)
                r.*field = std::string(str);
            else if (value.get_double().get(number) == simdjson::SUCCESS)
                r.*field = platform::shortestDecimal(number);
        }
    }
    return records;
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
    if (auto records = parseWithSimdjson(text))
        return records;
#endif
    return readFeedWithJsonValue(text);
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
