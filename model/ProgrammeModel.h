#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/DetailEntry.h"
#include "model/HallEntry.h"
#include "model/ProgrammeRecord.h"
#include "model/SessionEntry.h"

// What the programme drill-down reads out of the flat feed: the days, the halls of a day,
// the sessions of a hall and the talks of a session. Every comparison is on field texts,
// exactly; a field without text matches nothing, so records that lack the day, hall or
// parent id are simply never picked.
namespace ProgrammeModel {

// The records of a reply, in feed order; nothing when the text is not JSON. A reply that is
// JSON but not an array (an object, a scalar) holds no records, and elements of the array that
// are not objects with a session_date text are no records: they are dropped as they are read.
[[nodiscard]] std::optional<std::vector<ProgrammeRecord>> parseFeed(std::string_view text);
// The same, replacing the records that feed holds (or setting it): true when the text parsed;
// otherwise feed keeps what it held. The storage of the old records is reused where it can
// be, and a text with room to spare after it is read where it lies.
[[nodiscard]] bool readFeedInto(const std::string& text, std::optional<std::vector<ProgrammeRecord>>& feed);
// The same through the platform's JSON reader alone, which defines the result; parseFeed
// takes a faster road where the build has one.
[[nodiscard]] std::optional<std::vector<ProgrammeRecord>> readFeedWithJsonValue(std::string_view text);

// The distinct session_date texts in order of first appearance.
[[nodiscard]] std::vector<std::string> dateArr(const std::vector<ProgrammeRecord>& records);

// One entry per distinct hall of the day, in order of first appearance; the pid is the
// parent id of the first record of that day and hall that has one.
[[nodiscard]] std::vector<HallEntry> hallArr(
    const std::vector<ProgrammeRecord>& records, const std::optional<std::string>& day);

// The records of the day and hall whose parent id is the hall's pid, in feed order.
[[nodiscard]] std::vector<SessionEntry> sessionArr(const std::vector<ProgrammeRecord>& records,
    const std::optional<std::string>& day, const std::optional<std::string>& hall,
    const std::optional<std::string>& pid);

// The records of the day and hall whose parent id is the session's TID, in feed order.
[[nodiscard]] std::vector<DetailEntry> detailsArr(const std::vector<ProgrammeRecord>& records,
    const std::optional<std::string>& day, const std::optional<std::string>& hall,
    const std::optional<std::string>& tid);

// The feed held, or an empty one when none has arrived.
[[nodiscard]] const std::vector<ProgrammeRecord>& orEmpty(const std::optional<std::vector<ProgrammeRecord>>& feed);

// "from - to"; a half without text is left empty.
[[nodiscard]] std::string timeRange(
    const std::optional<std::string_view>& from, const std::optional<std::string_view>& to);

} // namespace ProgrammeModel
