/*
 * Parses the programme feed into flat records and answers the screens' questions by filtering
 * them: which days, which halls on a day, which sessions in a hall, which talks in a session. The
 * levels are linked by parent id: a hall's parent id selects its sessions, and a session's TID
 * selects its talks. Results keep the order of the feed, and nothing is cached between calls.
 */
#include "programme/ProgrammeModel.h"

#include <algorithm>
#include <unordered_set>

#include "platform/JsonValue.h"

namespace ProgrammeModel {

namespace {

// Calls fn for each record of the day and hall whose parent id equals parent. Sessions of a
// hall and talks of a session are the same filter with another parent.
template <typename Fn>
void forEachChild(const std::vector<ProgrammeRecord>& records, const std::optional<std::string>& day,
    const std::optional<std::string>& hall, const std::optional<std::string>& parent, Fn fn)
{
    // An unset choice selects nothing, whatever the records contain. A session without a TID
    // therefore gets an empty talk list.
    if (!day || !hall || !parent)
        return;
    for (const auto& r : records) {
        if (fieldMatches(r.session_date, day) && fieldMatches(r.hall_name, hall) && fieldMatches(r.parent_cat_id, parent))
            fn(r);
    }
}

} // namespace

// Text that does not parse gives nullopt, so a caller can tell it from a feed without items, which
// gives an empty vector.
std::optional<std::vector<ProgrammeRecord>> parseFeed(std::string_view text)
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

std::vector<std::string> dateArr(const std::vector<ProgrammeRecord>& records)
{
    std::vector<std::string> days;
    // The views point into records, which stay unchanged during the call. Views into days would
    // break when that vector grows and moves its strings.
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
        // The first record of a hall decides its parent id: with (Hall A, 3), (Hall A, 5), (Hall
        // B, 4), the result is Hall A with 3 and Hall B with 4.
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
        sessions.push_back({ timeRange(r.session_time_from, r.session_time_to), r.topic_name, r.TID, r.chair_persons,
            r.faculties });
    });
    return sessions;
}

// If a session has TID 41, its talks are the records of the same day and hall whose parent_cat_id
// is 41.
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

// The empty vector is static so that the returned reference outlives the call. A reference into
// the feed holds only until that feed is replaced.
const std::vector<ProgrammeRecord>& orEmpty(const std::optional<std::vector<ProgrammeRecord>>& feed)
{
    static const std::vector<ProgrammeRecord> none;
    return feed ? *feed : none;
}

// "09:00" and "10:30" give "09:00 - 10:30". A missing end leaves its side blank but keeps the
// dash, as in "09:00 - ".
std::string timeRange(const std::optional<std::string>& from, const std::optional<std::string>& to)
{
    return from.value_or("") + " - " + to.value_or("");
}

} // namespace ProgrammeModel
