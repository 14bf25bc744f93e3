#include "model/ProgrammeRecord.h"

#include "platform/JsonValue.h"

const std::array<std::string_view, ProgrammeRecord::FIELD_COUNT> ProgrammeRecord::KEYS
    = { "session_date", "hall_name", "session_time_from", "session_time_to", "topic_name", "topic_description",
          "chair_persons", "panel_members", "faculties", "parent_cat_id", "TID" };

void ProgrammeRecord::assign(const Texts& texts)
{
    // Room for all the texts at once: appending field by field would grow the block several
    // times over for every new record.
    std::size_t total = 0;
    for (const auto& text : texts)
        total += text ? text->size() : 0;
    texts_.clear();
    texts_.reserve(total);
    present_ = 0;
    for (std::size_t i = 0; i < FIELD_COUNT; ++i) {
        if (texts[i]) {
            texts_ += *texts[i];
            present_ = static_cast<std::uint16_t>(present_ | (1u << i));
        }
        ends_[i] = static_cast<std::uint32_t>(texts_.size());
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
