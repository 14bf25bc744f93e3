/*
 * Turns one JSON element of the programme feed into a record by copying each field's text under
 * the key of the same name. An element that is not an object returns early with no texts and
 * isObject false, so fieldMatches() rejects every field of it.
 */
#include "model/ProgrammeRecord.h"

#include "platform/JsonValue.h"

ProgrammeRecord ProgrammeRecord::fromJson(const platform::JsonValue& value)
{
    ProgrammeRecord r;
    if (!value.isObject()) {
        r.isObject = false;
        return r;
    }
    r.session_date = value.fieldText("session_date");
    r.hall_name = value.fieldText("hall_name");
    r.session_time_from = value.fieldText("session_time_from");
    r.session_time_to = value.fieldText("session_time_to");
    r.topic_name = value.fieldText("topic_name");
    r.topic_description = value.fieldText("topic_description");
    r.chair_persons = value.fieldText("chair_persons");
    r.panel_members = value.fieldText("panel_members");
    r.faculties = value.fieldText("faculties");
    r.parent_cat_id = value.fieldText("parent_cat_id");
    r.TID = value.fieldText("TID");
    return r;
}
