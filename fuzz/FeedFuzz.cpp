// The programme feed: the day list's reader and the platform's JSON reader must give the same
// verdict and the same records on any bytes.
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "fuzz/FuzzInput.h"
#include "model/ProgrammeModel.h"

namespace {

auto fields(const ProgrammeRecord& r)
{
    return std::tie(r.isObject, r.session_date, r.hall_name, r.session_time_from, r.session_time_to, r.topic_name,
        r.topic_description, r.chair_persons, r.panel_members, r.faculties, r.parent_cat_id, r.TID);
}

bool same(const std::optional<std::vector<ProgrammeRecord>>& a, const std::optional<std::vector<ProgrammeRecord>>& b)
{
    if (!a || !b)
        return !a && !b;
    return std::equal(a->begin(), a->end(), b->begin(), b->end(),
        [](const ProgrammeRecord& x, const ProgrammeRecord& y) { return fields(x) == fields(y); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzzinput::text(data, size);
    if (!same(ProgrammeModel::parseFeed(text), ProgrammeModel::readFeedWithJsonValue(text)))
        std::abort();
    return 0;
}
