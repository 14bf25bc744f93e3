// The programme feed: the day list's reader and the platform's JSON reader must give the same
// verdict and the same records on any bytes.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "model/ProgrammeModel.h"

namespace {

std::array<std::optional<std::string_view>, ProgrammeRecord::FIELD_COUNT> fields(const ProgrammeRecord& r)
{
    std::array<std::optional<std::string_view>, ProgrammeRecord::FIELD_COUNT> out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = r.field(static_cast<ProgrammeRecord::Field>(i));
    return out;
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
