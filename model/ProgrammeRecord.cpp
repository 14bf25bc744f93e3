#include "model/ProgrammeRecord.h"

#include <cstring>

#include "platform/JsonValue.h"

const std::array<std::string_view, ProgrammeRecord::FIELD_COUNT> ProgrammeRecord::KEYS
    = { "session_date", "hall_name", "session_time_from", "session_time_to", "topic_name", "topic_description",
          "chair_persons", "panel_members", "faculties", "parent_cat_id", "TID" };

void ProgrammeRecord::assign(const Texts& texts)
{
    // The block is sized once, then the texts are copied in: appending field by field would
    // grow a new record's block several times over.
    std::uint32_t end = 0;
    present_ = 0;
    for (std::size_t i = 0; i < FIELD_COUNT; ++i) {
        if (texts[i]) {
            end += static_cast<std::uint32_t>(texts[i]->size());
            present_ = static_cast<std::uint16_t>(present_ | (1u << i));
        }
        ends_[i] = end;
    }
    texts_.resize(end);
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < FIELD_COUNT; ++i) {
        if (texts[i] && !texts[i]->empty())
            std::memcpy(texts_.data() + start, texts[i]->data(), texts[i]->size());
        start = ends_[i];
    }
}

std::optional<std::string_view> ProgrammeRecord::field(Field f) const
{
    if (!(present_ & (1u << f)))
        return std::nullopt;
    const std::uint32_t start = f == 0 ? 0 : ends_[f - 1];
    return std::string_view(texts_).substr(start, ends_[f] - start);
}

std::optional<ProgrammeRecord> ProgrammeRecord::fromJson(const platform::JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    // The first member of a name decides, even when it has no text.
    std::array<std::optional<std::string>, FIELD_COUNT> owned;
    Texts texts;
    for (std::size_t i = 0; i < FIELD_COUNT; ++i) {
        owned[i] = value.fieldText(std::string(KEYS[i]));
        if (owned[i])
            texts[i] = *owned[i];
    }
    if (!isRecord(texts))
        return std::nullopt;
    return ProgrammeRecord(texts);
}
