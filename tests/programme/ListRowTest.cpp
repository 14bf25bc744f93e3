// Rows grow with their texts: a field that wraps pushes the ones below it down, and the
// background covers them all.
#include <gtest/gtest.h>

#include "host/ListRow.h"
#include "host/RowList.h"
#include "runtime/ManualClock.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {

// bg names the child of the symbol that the fit may stretch; texts pairs field names with the
// texts to set, in order.
struct RowCase {
    const char* name;
    const char* symbol;
    const char* bg;
    std::vector<std::pair<std::string, std::string>> texts;
};

class RowFit : public testing::TestWithParam<RowCase> { };

TEST_P(RowFit, FieldsStackAndTheBackgroundCoversThem)
{
    ListRow row(GetParam().symbol);
    // The background's height is read before any text is set, because fitToText() may grow it and
    // the check below needs the height as drawn.
    const double drawnBg = row.child(GetParam().bg)->height();
    for (const auto& [field, text] : GetParam().texts)
        row.setField(field, text);
    // The fit runs once, after all the texts are in, so that it takes every field that may wrap
    // into account.
    row.fitToText({ GetParam().bg });

    // All bounds are taken in the row's own coordinates, which makes the background and the fields
    // comparable.
    const rt::Rect bg = row.child(GetParam().bg)->boundsIn(&row);
    EXPECT_GE(bg.height, drawnBg);
    std::vector<rt::Rect> shown;
    for (const auto& child : row.children()) {
        auto field = std::dynamic_pointer_cast<rt::TextField>(child);
        // Children that are not text fields, and hidden fields, are left out: a hidden field takes
        // no room, so it may lie under a shown one.
        if (!field || !field->visible())
            continue;
        rt::Rect b = field->boundsIn(&row);
        EXPECT_LE(b.bottom(), bg.bottom()) << child->name() << " sticks out of the background";
        // A field is compared with those collected before it, which checks each pair of shown
        // fields once.
        for (const auto& other : shown)
            EXPECT_FALSE(b.intersects(other)) << child->name() << " overlaps a field above it";
        shown.push_back(b);
    }
}

// A text of 900 characters without a space offers no word boundary to wrap at.
const std::string kLong(900, 'x');
// Builds a text that can wrap at its spaces: words(3) gives "word0 word1 word2 ", with a space at
// the end, and words(0) gives an empty text.
std::string words(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "word" + std::to_string(i) + " ";
    return out;
}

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

// A hidden field may hold a long text (a GUID for an id): the shown fields keep their places
// and the row its height, as with a short one.
struct HiddenCase {
    const char* symbol;
    const char* hidden;
    const char* shown; // a field drawn below the hidden one
};

class HiddenField : public testing::TestWithParam<HiddenCase> { };

TEST_P(HiddenField, TakesNoRoom)
{
    // The two rows come from one symbol and differ only in the hidden text, so any difference in
    // the result comes from that text.
    ListRow shortId(GetParam().symbol), longId(GetParam().symbol);
    shortId.setField(GetParam().hidden, "7");
    longId.setField(GetParam().hidden, "2f1c6a9e-93b4-4c8e-9d1e-7a55b2c3d4e5 " + words(60));
    for (ListRow* row : { &shortId, &longId })
        row->fitToText({ "topic_bg" });
    // These two conditions give the comparison its meaning: the field must really be hidden, and
    // its text must be tall enough to stretch the row if it were counted.
    ASSERT_FALSE(longId.field(GetParam().hidden)->visible());
    ASSERT_GT(longId.field(GetParam().hidden)->height(), longId.height()) << "the hidden text is taller than the row";
    EXPECT_EQ(longId.field(GetParam().shown)->y(), shortId.field(GetParam().shown)->y());
    EXPECT_EQ(longId.height(), shortId.height());
}

// The symbol doubles as the name of the test, so a second case for the same symbol would clash
// with the first.
INSTANTIATE_TEST_SUITE_P(Cases, HiddenField,
    testing::Values(
        HiddenCase { "Session_Comp", "tid_txt", "maintopic_txt" }, HiddenCase { "Header_Comp", "pid_txt", "hall_txt" }),
    [](const auto& info) { return std::string(info.param.symbol); });

// In a column, rows of one height stand at (that height + 20) times their index; a taller row
// pushes the rows after it down by what it grew.
TEST(ListRowColumn, EachRowStartsBelowTheOneBefore)
{
    rt::ManualClock clock;
    auto stage = std::make_shared<rt::Stage>();
    auto holder = std::make_shared<rt::Container>();
    // The transparent rectangle gives the holder an extent of 1000 by 1690 before the list is made
    // on it.
    holder->graphics().beginFill(0, 0);
    holder->graphics().drawRect(0, 0, 1000, 1690);
    holder->graphics().endFill();
    stage->addChild(holder);
    RowList list(holder, RowList::Options { .mode = RowList::Mode::Column });
    std::vector<std::shared_ptr<ListRow>> rows;
    for (int i = 0; i < 4; ++i) {
        auto row = std::make_shared<ListRow>("Day_Comp");
        row->setField("day_txt", "Day " + std::to_string(i + 1));
        row->setField("date_txt", i == 1 ? words(40) : "12-10-2017");
        // Each row is filled and fitted before it is added, so the list meets it at its final
        // height. Only the row at index 1 has a text that wraps.
        row->fitToText({ "day_bg" });
        list.add(row);
        rows.push_back(row);
    }
    ASSERT_EQ(list.touchList(), nullptr) << "four days fit: a plain column";
    // As an example, with a drawn height of 100 and the second row grown to 180, the rows start at
    // 0, 120, 320 and 440: the extra 80 moves the later rows once and their own pitch stays 120.
    const double drawn = rows[0]->height();
    EXPECT_DOUBLE_EQ(rows[1]->y(), drawn + 20);
    EXPECT_GT(rows[1]->height(), drawn);
    EXPECT_DOUBLE_EQ(rows[2]->y(), rows[1]->y() + rows[1]->height() + 20);
    EXPECT_DOUBLE_EQ(rows[3]->y() - rows[2]->y(), drawn + 20) << "rows of the drawn height keep its pitch";
}

// Texts that fit the lines drawn for them change nothing of the row's drawing.
TEST(ListRowColumn, ShortTextsKeepTheDrawnRow)
{
    const RowCase cases[] = {
        { "Day", "Day_Comp", "day_bg", { { "day_txt", "Day 1" }, { "date_txt", "12-10-2017" } } },
        { "Hall", "Header_Comp", "topic_bg", { { "hall_txt", "Hall A - Auditorium" }, { "pid_txt", "7" } } },
        { "Session", "Session_Comp", "topic_bg",
            { { "time_txt", "09:00 - 10:30" }, { "maintopic_txt", "Opening" }, { "tid_txt", "1" },
                { "chair_txt", "Dr. Ines Moreau" }, { "faculty_txt", "Dr. Freya Rahman" } } },
        { "Talk", "Details_Comp", "details_bg",
            { { "time_txt", "09:00 - 09:20" }, { "date_txt", "12-10-2017" }, { "subtitle_txt", "Keynote" },
                { "hall_txt", "Hall A" }, { "details_txt", "A talk." }, { "faculty_txt", "Dr. F" },
                { "chair_txt", "Dr. C" }, { "panel_txt", "Dr. P" } } },
    };
    for (const auto& c : cases) {
        ListRow row(c.symbol);
        // The places and the height are noted before any text is set, as the reference for the
        // fitted row.
        std::vector<std::pair<std::string, double>> drawn;
        for (const auto& child : row.children())
            drawn.emplace_back(child->name(), child->y());
        const double height = row.height();
        for (const auto& [field, text] : c.texts)
            row.setField(field, text);
        row.fitToText({ c.bg });
        EXPECT_EQ(row.height(), height) << c.name;
        // The background is as tall as the whole row, so its height is held against the row's.
        EXPECT_EQ(row.child(c.bg)->height(), height) << c.name;
        // Every child is compared, hidden fields included, and exactly rather than nearly: a text
        // that fits must not move anything at all.
        for (const auto& [name, y] : drawn)
            EXPECT_EQ(row.child(name)->y(), y) << c.name << ": " << name;
    }
}

} // namespace
