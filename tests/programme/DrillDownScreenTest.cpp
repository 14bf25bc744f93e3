// Day, hall, session, talk and talk details by taps, against the local server; and the
// drag-versus-tap guard on the two lists that scroll.
#include "ProgrammeScreenFixture.h"

#include "model/ProgrammeModel.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"
#include "touchlist/controls/TouchList.h"

namespace {

// Day D, hall X: sessions S1 and S2 (parent P) with their talks; hall Y; a later record of
// hall X with another parent; the same ids on another day.
const char* const kFeed = R"([
  {"session_date":"D","hall_name":"X","parent_cat_id":"P","TID":1,"topic_name":"S1","session_time_from":"09:00","session_time_to":"10:30","chair_persons":"Session Chair","faculties":"F1"},
  {"session_date":"D","hall_name":"X","parent_cat_id":"1","TID":11,"topic_name":"T1","session_time_from":"09:00","session_time_to":"09:20","topic_description":"<b>Bold</b> &amp; more","chair_persons":"Talk Chair","panel_members":"PM","faculties":"Dr. F"},
  {"session_date":"D","hall_name":"Y","parent_cat_id":"Q","TID":3,"topic_name":"S3"},
  {"session_date":"D","hall_name":"X","parent_cat_id":"P","TID":"2","topic_name":"S2","session_time_from":"11:00","session_time_to":"12:00"},
  {"session_date":"D","hall_name":"X","parent_cat_id":2,"TID":21,"topic_name":"T2"},
  {"session_date":"D","hall_name":"X","parent_cat_id":"P2","TID":4,"topic_name":"S4"},
  {"session_date":"E","hall_name":"X","parent_cat_id":"1","TID":12,"topic_name":"OtherDay"},
  {"session_date":"D","hall_name":"X","parent_cat_id":"1","TID":13,"topic_name":"T1b","topic_description":"second"}
])";

using Strings = std::vector<std::string>;

// The walk uses one screen's stored choice as the next screen's filter. Tapping a row writes the
// chosen texts to Globals, the next list is built from them, and the way back rebuilds the lists
// from the same values.
TEST_F(ProgrammeScreens, TapsWalkFromDayToTalkDetailsAndBack)
{
    startWith(kFeed);
    show(Screens::DAY_LIST);
    // Seven of the eight records are on day D and one is on day E, which makes two rows.
    ASSERT_TRUE(waitUntil([&] { return rows("dayholder_mc").size() == 2; }));

    app.tapObject(*rows("dayholder_mc")[0]);
    ASSERT_EQ(app.main->currentScreen(), Screens::HALL_LIST);
    auto halls = rows("titleholder_mc");
    ASSERT_EQ(halls.size(), 2u);
    EXPECT_EQ(text(*halls[0], "hall_txt"), "X");
    // Hall X takes its parent id from its first record, P. The later records of X, with parents 1,
    // 2 and P2, do not change it or add a hall.
    EXPECT_EQ(text(*halls[0], "pid_txt"), "P");
    // The hall list starts with the colour that the session list gives to its second row, so the
    // two lists alternate in opposite order.
    EXPECT_EQ(tint(*halls[0], "topic_bg"), 0x7BA100u);
    EXPECT_EQ(tint(*halls[1], "topic_bg"), 0x3F4198u);

    app.tapObject(*halls[0]);
    ASSERT_EQ(app.main->currentScreen(), Screens::SESSION_LIST);
    EXPECT_EQ(Globals::HALLTEXT, "X");
    EXPECT_EQ(Globals::PARENT_ID, "P");
    EXPECT_FALSE(loaderShown());
    auto sessions = rows("detailsholder_mc");
    // Sessions are the records of day D and hall X whose parent is P. That leaves out S4, whose
    // parent is P2, and S3, which is in hall Y.
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(text(*sessions[0], "maintopic_txt"), "S1");
    EXPECT_EQ(text(*sessions[0], "time_txt"), "09:00 - 10:30");
    EXPECT_TRUE(bold(*sessions[0], "time_txt"));
    EXPECT_EQ(text(*sessions[1], "maintopic_txt"), "S2");
    EXPECT_EQ(tint(*sessions[0], "topic_bg"), 0x3F4198u);
    EXPECT_EQ(tint(*sessions[1], "topic_bg"), 0x7BA100u);
    EXPECT_DOUBLE_EQ(sessions[1]->y(), sessions[0]->height() + 20);

    app.tapObject(*sessions[0]);
    ASSERT_EQ(app.main->currentScreen(), Screens::TALK_LIST);
    // The feed gives this id as the number 1 and the talks give their parent as the string "1".
    // They meet because ids are compared as texts.
    EXPECT_EQ(Globals::TID, "1");
    // The session's chair persons are stored at this tap, as the talk details show them later in
    // place of the talk's own.
    EXPECT_EQ(Globals::CHAIR_PERSON, "Session Chair");
    auto talks = rows("detailsholder_mc");
    // T1 and T1b name session 1 as their parent on day D in hall X. OtherDay has the same parent
    // but is on day E, and T2 belongs to session 2.
    ASSERT_EQ(talks.size(), 2u);
    EXPECT_EQ(text(*talks[0], "subtitle_txt"), "T1");
    EXPECT_TRUE(bold(*talks[0], "subtitle_txt"));
    // The list shows the description as it came, tags and entities included. The details screen is
    // where the markup is interpreted.
    EXPECT_EQ(text(*talks[0], "details_txt"), "<b>Bold</b> &amp; more");
    EXPECT_EQ(text(*talks[0], "chair_txt"), "Talk Chair");
    EXPECT_EQ(text(*talks[1], "subtitle_txt"), "T1b");
    for (const auto& talk : talks) {
        EXPECT_EQ(text(*talk, "hall_txt"), "X");
        EXPECT_EQ(text(*talk, "date_txt"), "D");
    }
    EXPECT_EQ(tint(*talks[1], "details_bg"), 0x7BA100u);

    app.tapObject(*talks[0]);
    ASSERT_EQ(app.main->currentScreen(), Screens::TALK_DETAILS);
    // The chosen talk reaches the details screen through these globals, so they are checked before
    // the screen's own texts.
    EXPECT_EQ(Globals::DETAILS, "<b>Bold</b> &amp; more");
    EXPECT_EQ(Globals::FULL_TIME, "09:00 - 09:20");
    EXPECT_EQ(Globals::TITLETEXT, "T1");
    EXPECT_TRUE(log.contains("Details1: <b>Bold</b> &amp; more"));
    auto& details = screen();
    EXPECT_EQ(text(details, "title_txt"), "T1");
    EXPECT_TRUE(bold(details, "title_txt"));
    EXPECT_EQ(text(details, "date_txt"), "D");
    EXPECT_EQ(text(details, "hall_txt"), "X");
    EXPECT_EQ(text(details, "time_txt"), "09:00 - 09:20");
    // The session's chair persons, not the talk's own.
    EXPECT_EQ(text(details, "chair_persons_txt"), "Session Chair");

    // The cast yields null both when the name is not found and when the object is no container, so
    // the assertion below covers the two cases.
    auto scroller = std::dynamic_pointer_cast<rt::Container>(details.findByName("scroller_txt"));
    ASSERT_TRUE(scroller);
    ASSERT_TRUE(scroller->parent());
    EXPECT_EQ(scroller->parent()->numChildren(), 1) << "scroller_txt is the list's one item";
    auto field = std::dynamic_pointer_cast<rt::TextField>(scroller->childAt(0));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->htmlText(), "<b>Bold</b> &amp; more");
    // Here the tags are gone and the entity is decoded, while htmlText above still returns the
    // source.
    EXPECT_EQ(field->text(), "Bold & more");
    // Characters 0 to 4 are the word Bold, so this shows that the tag became formatting and was
    // not just dropped.
    EXPECT_TRUE(field->textFormat(0, 4).bold.value_or(false));
    EXPECT_EQ(field->defaultTextFormat().font, "Open Sans");
    EXPECT_EQ(field->defaultTextFormat().size, 35);
    EXPECT_EQ(field->textColor(), 0x4A4A4Au);
    EXPECT_EQ(field->boxWidth(), 980);
    EXPECT_TRUE(field->wordWrap());
    EXPECT_FALSE(field->multiline());
    EXPECT_FALSE(field->selectable());
    EXPECT_EQ(field->autoSize(), rt::TextField::AutoSize::Left);

    // The first tap leaves the details screen and the next two leave lists, so the three entries
    // name the screen reached and not the one left. The count of 2 shows that the list was filled
    // again from what Globals still hold.
    const std::pair<ScreenId, std::size_t> back[]
        = { { Screens::TALK_LIST, 2 }, { Screens::SESSION_LIST, 2 }, { Screens::HALL_LIST, 2 } };
    for (const auto& [id, count] : back) {
        app.tap("back_btn");
        ASSERT_EQ(app.main->currentScreen(), id);
        EXPECT_EQ(rows().size(), count) << id;
    }
    app.tap("back_btn");
    ASSERT_EQ(app.main->currentScreen(), Screens::DAY_LIST);
    // Going back to the day list requests the feed anew, hence the loader. The argument 2 stands
    // for this second reply, the first having come at the start of the walk.
    EXPECT_TRUE(loaderShown());
    EXPECT_TRUE(feedHandled(2));
}

// The two scrolling lists: a drag chooses nothing, a tap after a small move chooses its row.
struct GuardedScreen {
    const char* name;
    ScreenId screen;
    ScreenId next;
};

class GuardedLists : public ProgrammeScreens, public testing::WithParamInterface<GuardedScreen> {
protected:
    void press(rt::Point p) { app.stage->pointerDown(p); }
    void move(rt::Point p) { app.stage->pointerMove(p); }
    void release(rt::Point p) { app.stage->pointerUp(p); }
};

TEST_P(GuardedLists, DragChoosesNothingAndTheNextTapChooses)
{
    startWith(kFeed);
    // The globals are filled by hand with what the earlier taps would have stored, so either list
    // can be opened directly. Both arrays are set because the test runs for both screens, and
    // opening the talk list needs the second one.
    Globals::PROGRAMME_JSON_DATA = ProgrammeModel::parseFeed(kFeed);
    const auto& feed = *Globals::PROGRAMME_JSON_DATA;
    Globals::CDATE = "D";
    Globals::HALLTEXT = "X";
    // Parent P selects S1 and S2, and parent 1 selects T1 and T1b, so both screens show two rows.
    Globals::SESSION_ARR = ProgrammeModel::sessionArr(feed, Globals::CDATE, Globals::HALLTEXT, std::string("P"));
    Globals::DETAILS_ARR = ProgrammeModel::detailsArr(feed, Globals::CDATE, Globals::HALLTEXT, std::string("1"));
    show(GetParam().screen);
    auto shown = rows("detailsholder_mc");
    ASSERT_EQ(shown.size(), 2u);
    rt::Rect b = shown[0]->stageBounds();
    // The press is aimed 40 below the row's top edge.
    rt::Point p { b.x + b.width / 2, b.y + 40 };

    // The finger moves 30 and then 70, so the second move is what makes this a drag. The release
    // must leave the screen as it is.
    press(p);
    move({ p.x, p.y + 30 });
    move({ p.x, p.y + 70 });
    release({ p.x, p.y + 70 });
    EXPECT_EQ(app.main->currentScreen(), GetParam().screen);

    // Straight after the drag, a tap with no move in between is still taken for the drag.
    b = shown[0]->stageBounds();
    // The point is worked out again from the row's present bounds, because the drag may have left
    // the list in another place.
    p = { b.x + b.width / 2, b.y + 40 };
    press(p);
    release(p);
    EXPECT_EQ(app.main->currentScreen(), GetParam().screen);

    press(p);
    // A move of 5 across and 3 down is small enough to remain a tap, and it gives the rows their
    // handlers back before the release.
    move({ p.x + 5, p.y + 3 });
    release({ p.x + 5, p.y + 3 });
    EXPECT_EQ(app.main->currentScreen(), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuardedLists,
    testing::Values(GuardedScreen { "SessionList", Screens::SESSION_LIST, Screens::TALK_LIST },
        GuardedScreen { "TalkList", Screens::TALK_LIST, Screens::TALK_DETAILS }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgrammeScreens, TalkDetailsWithNothingStoredShowsEmptyTexts)
{
    // As when opened from the personal programme before any drill-down: no day, hall, time
    // or chair persons, and an empty description.
    startWith("[]");
    // The title and the description are the only two values set here; the day, hall, time and
    // chair persons have never been stored.
    Globals::TITLETEXT = "Only the title";
    Globals::DETAILS = "";
    show(Screens::TALK_DETAILS);
    EXPECT_EQ(text(screen(), "title_txt"), "Only the title");
    EXPECT_EQ(text(screen(), "hall_txt"), "");
    EXPECT_EQ(text(screen(), "chair_persons_txt"), "");
    auto scroller = std::dynamic_pointer_cast<rt::Container>(screen().findByName("scroller_txt"));
    // An empty description still gets its text field. The size is checked first because the next
    // line takes child 0 and dereferences it.
    ASSERT_TRUE(scroller && scroller->numChildren() == 1);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::TextField>(scroller->childAt(0))->text(), "");
    EXPECT_TRUE(log.contains("Details1: "));
    // Back leads to the talk list even though that screen was not visited before. No talks are
    // stored, so it has no rows.
    app.tap("back_btn");
    EXPECT_EQ(app.main->currentScreen(), Screens::TALK_LIST);
    EXPECT_TRUE(rows().empty());
}

} // namespace
