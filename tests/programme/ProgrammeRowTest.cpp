// Rows grow with their texts: a field that wraps pushes the ones below it down, and the
// background covers them all.
#include <gtest/gtest.h>

#include "host/ProgrammeRow.h"
#include "runtime/TextField.h"

namespace {

// The texts are set in the listed order on the named fields of a row built from the symbol; bg
// names the child that has to cover them.
struct RowCase {
    const char* name;
    const char* symbol;
    const char* bg;
    std::vector<std::pair<std::string, std::string>> texts;
};

class RowFit : public testing::TestWithParam<RowCase> { };

TEST_P(RowFit, FieldsStackAndTheBackgroundCoversThem)
{
    ProgrammeRow row(GetParam().symbol);
    // Read before any text is set, so it is the drawn height that the fitted background may not
    // fall below.
    const double drawnBg = row.child(GetParam().bg)->height();
    for (const auto& [field, text] : GetParam().texts)
        row.setField(field, text);
    row.fitToText({ GetParam().bg });

    // Background and fields are all measured in the row's own coordinates, so their edges can be
    // compared directly.
    const rt::Rect bg = row.child(GetParam().bg)->boundsIn(&row);
    EXPECT_GE(bg.height, drawnBg);
    std::vector<rt::Rect> shown;
    for (const auto& child : row.children()) {
        auto field = std::dynamic_pointer_cast<rt::TextField>(child);
        // Hidden fields take no room. A visible field that the case leaves unset is still checked.
        if (!field || !field->visible())
            continue;
        rt::Rect b = field->boundsIn(&row);
        EXPECT_LE(b.bottom(), bg.bottom()) << child->name() << " sticks out of the background";
        // Comparing with the earlier fields alone tests each pair once.
        for (const auto& other : shown)
            EXPECT_FALSE(b.intersects(other)) << child->name() << " overlaps a field above it";
        shown.push_back(b);
    }
}

// With no space in it, this text offers no word boundary to wrap at.
const std::string kLong(900, 'x');
// words(2) gives "word0 word1 ", with a trailing space.
std::string words(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "word" + std::to_string(i) + " ";
    return out;
}

// The closing lambda turns each case's name into the test's name, so names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, RowFit,
    testing::Values(RowCase { "TalkShortTexts", "Details_Comp", "details_bg",
                        { { "time_txt", "09:00 - 09:20" }, { "subtitle_txt", "T" }, { "details_txt", "d" } } },
        RowCase { "TalkLongDescription", "Details_Comp", "details_bg",
            { { "time_txt", "09:00 - 09:20" }, { "date_txt", "12-10-2017" }, { "subtitle_txt", words(30) },
                { "details_txt", words(120) }, { "faculty_txt", words(20) }, { "panel_txt", "P" } } },
        RowCase { "TalkUnbrokenText", "Details_Comp", "details_bg", { { "details_txt", kLong } } },
        RowCase { "SessionLongTitle", "Session_Comp", "topic_bg",
            { { "time_txt", "09:00 - 10:30" }, { "maintopic_txt", words(40) }, { "chair_txt", words(25) } } },
        RowCase { "DayLongDate", "Day_Comp", "day_bg", { { "day_txt", "Day 1" }, { "date_txt", words(40) } } },
        RowCase { "HallLongName", "Header_Comp", "topic_bg", { { "hall_txt", words(40) } } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
