// The day list against the local server: rows from the feed, bad replies, late replies.
// The feed holds records that are not objects or have no day: they give no row.
#include "ProgrammeScreenFixture.h"

#include "model/ProgrammeModel.h"

namespace {

// The array has nine elements: three dated records, then five with no usable day (a number, a
// null, a bare string, a null date and a missing date), then one more dated record. Three distinct
// days result. The last one, 11-10-2017, is earlier than the first, so a list that sorted its days
// would not match the expected order.
const char* const kFeed = R"([
  {"session_date":"12-10-2017","hall_name":"X","parent_cat_id":"P","TID":1},
  {"session_date":"13-10-2017","hall_name":"X","parent_cat_id":"P","TID":2},
  {"session_date":"12-10-2017","hall_name":"Y","parent_cat_id":"Q","TID":3},
  5, null, "12-10-2017", {"session_date":null,"hall_name":"Z"}, {"hall_name":"Z"},
  {"session_date":"11-10-2017","hall_name":"X","parent_cat_id":"P","TID":4}
])";

TEST_F(ProgrammeScreens, OneRowPerDayInFeedOrderTintedByPosition)
{
    startWith(kFeed);
    show(Screens::DAY_LIST);
    EXPECT_TRUE(loaderShown());
    ASSERT_TRUE(waitUntil([&] { return rows("dayholder_mc").size() == 3; }));
    EXPECT_FALSE(loaderShown());
    auto days = rows("dayholder_mc");
    const char* dates[] = { "12-10-2017", "13-10-2017", "11-10-2017" };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(*days[i], "day_txt"), "Day " + std::to_string(i + 1));
        EXPECT_EQ(text(*days[i], "date_txt"), dates[i]);
        EXPECT_EQ(days[i]->index, i);
        EXPECT_EQ(tint(*days[i], "day_bg"), i % 2 == 0 ? 0x3F4198u : 0x7BA100u);
        EXPECT_DOUBLE_EQ(days[i]->y(), (days[i]->height() + 20) * i);
        EXPECT_DOUBLE_EQ(days[i]->x(), 0);
    }
    EXPECT_EQ(Globals::PROGRAMME_JSON_DATA->size(), 4u); // the records; the other elements are dropped

    // Showing the day list again starts over: the loader and no rows until its own reply.
    show(Screens::DAY_LIST);
    EXPECT_TRUE(loaderShown());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(waitUntil([&] { return rows("dayholder_mc").size() == 3; }));
}

TEST_F(ProgrammeScreens, DayTapStoresTheDayAndItsHalls)
{
    startWith(kFeed);
    show(Screens::DAY_LIST);
    ASSERT_TRUE(waitUntil([&] { return rows("dayholder_mc").size() == 3; }));
    // Row 0 is 12-10-2017, which has one record in hall X and one in hall Y, hence two halls. The
    // X records of the other days add nothing.
    app.tapObject(*rows("dayholder_mc")[0]);
    ASSERT_EQ(app.main->currentScreen(), Screens::HALL_LIST);
    EXPECT_EQ(Globals::CDATE, "12-10-2017");
    ASSERT_EQ(Globals::HALL_ARR->size(), 2u);
    EXPECT_EQ((*Globals::HALL_ARR)[1].hall, "Y");
    EXPECT_EQ((*Globals::HALL_ARR)[1].pid, "Q");
}

TEST_F(ProgrammeScreens, ReplyAfterLeavingStoresTheFeedAndBuildsNothing)
{
    startWith(kFeed);
    show(Screens::DAY_LIST);
    show(Screens::HOME);
    ASSERT_TRUE(feedHandled());
    ASSERT_TRUE(Globals::PROGRAMME_JSON_DATA.has_value());
    EXPECT_EQ(Globals::PROGRAMME_JSON_DATA->size(), 4u); // the records; the other elements are dropped
    EXPECT_EQ(app.main->currentScreen(), Screens::HOME);
    EXPECT_TRUE(rows().empty());
}

struct BadReply {
    const char* name;
    const char* feed; // what the server serves
    bool requestFails; // the feed URL refuses instead
    // In the cases below this is the opposite of feedReplaced: a reply that parses hides the
    // loader and replaces the stored feed, even when it is not an array.
    bool loaderAfter;
    bool feedReplaced;
};

class BadReplies : public ProgrammeScreens, public testing::WithParamInterface<BadReply> { };

TEST_P(BadReplies, NoRowsAndTheButtonsStillWork)
{
    const BadReply& c = GetParam();
    ASSERT_TRUE(app.startServerWith({ { "programme.json", c.feed } }));
    platform::Settings settings = app.settings();
    if (c.requestFails)
        settings.feedUrl = "http://127.0.0.1:9/web/morvil2017/api/request.php?type=cme-live";
    app.startApp(settings);
    ASSERT_TRUE(app.waitForScreen(Screens::HOME));
    // What an earlier reply left, which a reply that does not parse must not touch.
    Globals::PROGRAMME_JSON_DATA = ProgrammeModel::parseFeed(kFeed);

    show(Screens::DAY_LIST);
    if (c.requestFails)
        ASSERT_TRUE(waitUntil([&] { return log.contains("ioErrorHandler: "); }));
    else
        ASSERT_TRUE(feedHandled());
    EXPECT_EQ(loaderShown(), c.loaderAfter);
    EXPECT_TRUE(rows().empty());
    ASSERT_TRUE(Globals::PROGRAMME_JSON_DATA.has_value());
    EXPECT_EQ(Globals::PROGRAMME_JSON_DATA->size(), c.feedReplaced ? 0u : 4u);

    app.tap("back_btn");
    EXPECT_EQ(app.main->currentScreen(), Screens::HOME);
}

// RequestFails still serves a valid empty array, so a request that did get through would show
// itself by emptying the stored feed.
INSTANTIATE_TEST_SUITE_P(Cases, BadReplies,
    testing::Values(BadReply { "RequestFails", "[]", true, true, false },
        BadReply { "NotJson", "<html><body>Service unavailable</body></html>", false, true, false },
        BadReply { "CutShort", R"([{"session_date":"12-10-2017",)", false, true, false },
        BadReply { "EmptyArray", "[]", false, false, true },
        BadReply { "Object", R"({"session_date":"12-10-2017","hall_name":"X"})", false, false, true },
        BadReply { "Number", "42", false, false, true }, BadReply { "Null", "null", false, false, true }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
