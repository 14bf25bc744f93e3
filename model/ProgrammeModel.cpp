#include "model/ProgrammeModel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "platform/JsonValue.h"

#ifdef CONF_HAVE_SIMDJSON
#include <simdjson.h>
#endif

#ifdef __SSE2__
#include <emmintrin.h>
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
        if (fieldMatches(r.session_date(), day) && fieldMatches(r.hall_name(), hall)
            && fieldMatches(r.parent_cat_id(), parent))
            fn(r);
    }
}

// The list is reserved for every element of the array, of which only the records are written:
// the rest of the room was never touched and is given back once it is more than the records.
void keepOnlyWhatIsUsed(std::vector<ProgrammeRecord>& records)
{
    if (records.capacity() > 2 * records.size() + 16)
        records.shrink_to_fit();
}

} // namespace

#ifdef CONF_HAVE_SIMDJSON
namespace {

// Whether a key of the name's length is that name: compared eight bytes at a time (the last
// eight overlapping), inline, where memcmp was a call per key.
template <std::size_t N>
bool is(std::string_view key, const char (&name)[N])
{
    constexpr std::size_t n = N - 1;
    if constexpr (n < 8) {
        return std::memcmp(key.data(), name, n) == 0;
    } else {
        const auto word = [](const char* p) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            return w;
        };
        std::uint64_t diff = word(key.data() + n - 8) ^ word(name + n - 8);
        for (std::size_t i = 0; i + 8 < n; i += 8)
            diff |= word(key.data() + i) ^ word(name + i);
        return diff == 0;
    }
}

// The field the key names, or -1: told apart by length first.
int fieldIndex(std::string_view key)
{
    switch (key.size()) {
    case 3:
        return is(key, "TID") ? ProgrammeRecord::TID_FIELD : -1;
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

constexpr std::size_t kDenseCheckBytes = 1 << 20;

// simdjson holds 16 bytes of tape per number and 4 bytes of index per structural character
// besides: a large text dense in values ([0,0,...], [[],[],...]) costs it twelve times its
// length. Such a text goes to the platform reader, which holds 16 bytes per value; a feed of
// records has a separator or bracket every twenty bytes or so.
bool sparseEnoughForSimdjson(std::string_view text)
{
    if (text.size() <= kDenseCheckBytes)
        return true;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t count = 0, i = 0;
#ifdef __SSE2__
    // Sixteen bytes a step, counted in byte lanes that are summed before they can overflow: the
    // whole text is read at memory speed, a small part of simdjson's own parse.
    const __m128i comma = _mm_set1_epi8(','), colon = _mm_set1_epi8(':');
    const __m128i open = _mm_set1_epi8('['), close = _mm_set1_epi8(']');
    const __m128i brace = _mm_set1_epi8('{'), closeBrace = _mm_set1_epi8('}');
    while (size - i >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int step = 0; step < 255 && size - i >= 16; ++step, i += 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            const __m128i hit
                = _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, comma), _mm_cmpeq_epi8(b, colon)),
                                   _mm_or_si128(_mm_cmpeq_epi8(b, open), _mm_cmpeq_epi8(b, close))),
                    _mm_or_si128(_mm_cmpeq_epi8(b, brace), _mm_cmpeq_epi8(b, closeBrace)));
            lanes = _mm_sub_epi8(lanes, hit); // a hit is -1
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums))
            + static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < size; ++i) {
        const unsigned char c = bytes[i];
        count += c == ',' || c == ':' || c == '[' || c == ']' || c == '{' || c == '}';
    }
    return count <= size / 4;
}

// The same records as the platform reader gives, some twenty times faster on a large feed.
// A text dense in values is left to the platform reader too.
// Whatever simdjson refuses (invalid UTF-8, lone surrogates, numbers beyond 64 bits or out
// of range, ...) is left to the platform reader, so that what parses and the field texts
// stay the platform's own. The records are written over those that `records` held, whose
// texts keep their storage where the new ones fit: a reply like the last one allocates
// nothing. Refused text leaves `records` as it was. Elements that are no records are
// dropped as they are read.
// Text whose storage has room for simdjson's padding after it is read in place.
bool parseWithSimdjson(std::string_view text, std::vector<ProgrammeRecord>& records, bool padded = false)
{
    if (!sparseEnoughForSimdjson(text))
        return false;
    // Nesting as deep as the platform reader takes, and no deeper.
    static simdjson::dom::parser parser(simdjson::SIMDJSON_MAXSIZE_BYTES);
    static const bool depthSet = parser.allocate(1 << 16, 513) == simdjson::SUCCESS;
    if (!depthSet)
        return false;
    simdjson::dom::element doc;
    if (parser.parse(text.data(), text.size(), !padded).get(doc) != simdjson::SUCCESS)
        return false;
    std::array<std::string, ProgrammeRecord::FIELD_COUNT> numbers;
    // Whether the element is a record of the feed, its texts written into `texts`.
    ProgrammeRecord::Texts texts;
    auto readTexts = [&numbers, &texts](simdjson::dom::element item) {
        simdjson::dom::object members;
        if (item.get_object().get(members) != simdjson::SUCCESS)
            return false;
        for (auto& text : texts)
            text.reset();
        // The first member of a name decides, even when it has no text.
        unsigned seen = 0;
        for (auto [key, value] : members) {
            const int i = fieldIndex(key);
            if (i < 0 || (seen & (1u << i)))
                continue;
            seen |= 1u << i;
            std::string_view str;
            double number = 0;
            if (value.get_string().get(str) == simdjson::SUCCESS) {
                texts[static_cast<std::size_t>(i)] = str;
            } else if (value.get_double().get(number) == simdjson::SUCCESS) {
                numbers[static_cast<std::size_t>(i)] = platform::shortestDecimal(number);
                texts[static_cast<std::size_t>(i)] = numbers[static_cast<std::size_t>(i)];
            }
        }
        return ProgrammeRecord::isRecord(texts);
    };
    std::size_t count = 0;
    simdjson::dom::array items;
    if (doc.get_array().get(items) == simdjson::SUCCESS) {
        records.reserve(items.size());
        for (simdjson::dom::element item : items) {
            if (!readTexts(item))
                continue;
            if (count == records.size())
                records.emplace_back(texts);
            else
                records[count].assign(texts);
            ++count;
        }
    }
    records.resize(count);
    keepOnlyWhatIsUsed(records);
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
    records.reserve(parsed->size());
    parsed->forEachItem([&](const platform::JsonValue& item) {
        if (auto record = ProgrammeRecord::fromJson(item))
            records.push_back(std::move(*record));
    });
    keepOnlyWhatIsUsed(records);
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
    // The feed lists a day's records together: a record of the day before is not looked up.
    std::string_view last;
    for (const auto& r : records) {
        const auto day = r.session_date();
        if (!day || (!days.empty() && *day == last))
            continue;
        last = *day;
        if (seen.insert(*day).second)
            days.emplace_back(*day);
    }
    return days;
}

std::vector<HallEntry> hallArr(const std::vector<ProgrammeRecord>& records, const std::optional<std::string>& day)
{
    std::vector<HallEntry> halls;
    std::unordered_set<std::string_view> seen;
    for (const auto& r : records) {
        // A hall row needs both its name and its parent id as text.
        if (!fieldMatches(r.session_date(), day) || !r.hall_name() || !r.parent_cat_id())
            continue;
        if (seen.insert(*r.hall_name()).second)
            halls.push_back({ std::string(*r.hall_name()), std::string(*r.parent_cat_id()) });
    }
    return halls;
}

std::vector<SessionEntry> sessionArr(const std::vector<ProgrammeRecord>& records, const std::optional<std::string>& day,
    const std::optional<std::string>& hall, const std::optional<std::string>& pid)
{
    std::vector<SessionEntry> sessions;
    forEachChild(records, day, hall, pid, [&](const ProgrammeRecord& r) {
        sessions.push_back({ timeRange(r.session_time_from(), r.session_time_to()), ownText(r.topic_name()),
            ownText(r.TID()), ownText(r.chair_persons()), ownText(r.faculties()) });
    });
    return sessions;
}

std::vector<DetailEntry> detailsArr(const std::vector<ProgrammeRecord>& records, const std::optional<std::string>& day,
    const std::optional<std::string>& hall, const std::optional<std::string>& tid)
{
    std::vector<DetailEntry> talks;
    forEachChild(records, day, hall, tid, [&](const ProgrammeRecord& r) {
        talks.push_back({ timeRange(r.session_time_from(), r.session_time_to()), ownText(r.topic_name()),
            ownText(r.topic_description()), ownText(r.chair_persons()), ownText(r.panel_members()),
            ownText(r.faculties()) });
    });
    return talks;
}

const std::vector<ProgrammeRecord>& orEmpty(const std::optional<std::vector<ProgrammeRecord>>& feed)
{
    static const std::vector<ProgrammeRecord> none;
    return feed ? *feed : none;
}

std::string timeRange(const std::optional<std::string_view>& from, const std::optional<std::string_view>& to)
{
    return std::string(from.value_or("")) + " - " + std::string(to.value_or(""));
}

} // namespace ProgrammeModel
