// The notice list and the notice details on the real app offscreen, the notices document
// served by the local server and loaded by the splash as at every start.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "tests/programme/ProgrammeScreenFixture.h"
#include "touchlist/controls/TouchList.h"

namespace {

const char* const kThreeNotices = R"(<?xml version="1.0" encoding="utf-8"?>
<feed>
  <notifications body="Registration opens at 08:00." Pdate="7/4/20 10:30:00 AM" />
  <other body="Not a notice" Pdate="1/1/2017 1:00:00 PM" />
  <group>
    <notifications body="Nested, not a notice" Pdate="1/1/2017 1:00:00 PM" />
  </group>
  <notifications body="&lt;b&gt;Lunch&lt;/b&gt; &amp;amp; coffee in the &lt;i&gt;foyer&lt;/i&gt;" Pdate="12/05/21 12:30:00 PM" />
  <notifications body="Poster session moved." Pdate="03/14/2017  4:00:00 PM" />
</feed>
)";

// What a notice row shows.
struct Shown {
    const char* title;
    const char* date;
    const char* time;
};

// The shared screen fixture (the real app and the local server), on the notices document.
class NoticeScreens : public ProgrammeScreens {
protected:
    // The app on the home screen with this notices document, then the notice list.
    void openNotices(const std::string& document)
    {
        ASSERT_TRUE(app.startServerWith({ { "Notification.xml", document } }));
        app.startApp();
        ASSERT_TRUE(app.waitForScreen(Screens::HOME));
        app.tap("notification_btn");
        ASSERT_EQ(app.main->currentScreen(), Screens::NOTICES);
    }

    [[nodiscard]] std::shared_ptr<rt::Container> scroller() const
    {
        return screen().child<rt::Container>("scroller_mc");
    }
    [[nodiscard]] std::vector<std::shared_ptr<ListRow>> noticeRows() const { return rows("scroller_mc"); }

    // The rows show these texts, in order, the title bold and as plain characters.
    void expectRows(const std::vector<Shown>& expected) const
    {
        const auto shown = noticeRows();
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& row = *shown[i];
            EXPECT_EQ(row.symbol(), "Notification_Comp");
            EXPECT_EQ(text(row, "title_txt"), expected[i].title) << i;
            EXPECT_TRUE(row.field("title_txt")->htmlText().empty()) << i;
            if (*expected[i].title) {
                EXPECT_TRUE(bold(row, "title_txt")) << i;
            }
            EXPECT_EQ(text(row, "date_txt"), expected[i].date) << i;
            EXPECT_EQ(text(row, "time_txt"), expected[i].time) << i;
        }
    }

    void press(rt::Point p) { app.stage->pointerDown(p); }
    void move(rt::Point p) { app.stage->pointerMove(p); }
    void release(rt::Point p) { app.stage->pointerUp(p); }
    [[nodiscard]] static rt::Point middleOf(const rt::DisplayObject& row)
    {
        const rt::Rect b = row.stageBounds();
        return { b.x + b.width / 2, b.y + b.height / 2 };
    }
};

TEST_F(NoticeScreens, ListsTheRootsNoticesInDocumentOrderTwentyApart)
{
    openNotices(kThreeNotices);
    ASSERT_TRUE(Globals::NOTIFICATION_XMLLIST);
    EXPECT_TRUE(log.contains("DATA:  " + platform::XmlElement::toXmlString(*Globals::NOTIFICATION_XMLLIST)));

    // The holder keeps its first drawn child only, then the list, as large as the holder.
    auto holder = scroller();
    ASSERT_EQ(holder->numChildren(), 2);
    EXPECT_EQ(holder->childAt(0)->name(), "area_mc");
    auto list = std::dynamic_pointer_cast<TouchList>(holder->childAt(1));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->width(), 1000);
    EXPECT_EQ(list->height(), 1690);

    expectRows({
        { "Registration opens at 08:00.", "4-Jul-20", "10:30:00 AM" },
        // Markup in a notice is shown as the characters it is.
        { "<b>Lunch</b> &amp; coffee in the <i>foyer</i>", "05-Dec-21", "12:30:00 PM" },
        // Two blanks in a row: the time's first part is the empty one.
        { "Poster session moved.", "14-Mar-2017", " 4:00:00" },
    });
    const auto shown = noticeRows();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_FALSE(shown[i]->child("card_mc")->tint()) << i;
        const double expectedY = i == 0 ? 0 : shown[i - 1]->y() + shown[i - 1]->height() + 20;
        EXPECT_DOUBLE_EQ(shown[i]->y(), expectedY) << i;
    }
    EXPECT_FALSE(screen().child("empty_txt")->visible());
}

TEST_F(NoticeScreens, ATapShowsThatRowsThreeTextsAndBackRebuildsTheList)
{
    openNotices(kThreeNotices);
    auto tapped = noticeRows().at(1);
    const std::string title = text(*tapped, "title_txt");
    const std::string date = text(*tapped, "date_txt");
    const std::string time = text(*tapped, "time_txt");
    app.tapObject(*tapped->child("date_txt"));
    ASSERT_EQ(app.main->currentScreen(), Screens::NOTICE_DETAILS);
    EXPECT_EQ(Globals::NOTIFICATION_TITLE, title);
    EXPECT_EQ(Globals::NOTIFICATION_DATE, date);
    EXPECT_EQ(Globals::NOTIFICATION_TIME, time);

    EXPECT_EQ(text(screen(), "details_txt"), title);
    EXPECT_TRUE(screen().child<rt::TextField>("details_txt")->htmlText().empty());
    EXPECT_TRUE(bold(screen(), "details_txt"));
    EXPECT_EQ(text(screen(), "date_txt"), "05-Dec-21");
    EXPECT_EQ(text(screen(), "time_txt"), "12:30:00 PM");

    app.tap("back_btn");
    ASSERT_EQ(app.main->currentScreen(), Screens::NOTICES);
    ASSERT_EQ(noticeRows().size(), 3u);
    EXPECT_EQ(noticeRows()[0]->stageBounds().y, scroller()->stageBounds().y);
    app.tapObject(*noticeRows()[2]);
    ASSERT_EQ(app.main->currentScreen(), Screens::NOTICE_DETAILS);
    EXPECT_EQ(text(screen(), "details_txt"), "Poster session moved.");
    app.tap("home_btn");
    EXPECT_EQ(app.main->currentScreen(), Screens::HOME);
}

TEST_F(NoticeScreens, ADragSelectsNothingAndTheNextTapSelects)
{
    openNotices(kThreeNotices);
    auto first = noticeRows().at(0);
    rt::Point p = middleOf(*first);
    press(p);
    move({ p.x, p.y + 30 });
    move({ p.x, p.y + 70 });
    release({ p.x, p.y + 70 });
    EXPECT_EQ(app.main->currentScreen(), Screens::NOTICES);
    EXPECT_FALSE(Globals::NOTIFICATION_TITLE);

    // Right after the drag a tap with no move in between still counts as part of it; one
    // with a small move chooses its row.
    p = middleOf(*first);
    press(p);
    release(p);
    EXPECT_EQ(app.main->currentScreen(), Screens::NOTICES);
    press(p);
    move({ p.x + 4, p.y + 3 });
    release({ p.x + 4, p.y + 3 });
    ASSERT_EQ(app.main->currentScreen(), Screens::NOTICE_DETAILS);
    EXPECT_EQ(Globals::NOTIFICATION_TITLE, "Registration opens at 08:00.");
}

TEST_F(NoticeScreens, BadNoticesShowWhatIsThereAndStillOpen)
{
    openNotices(R"(<list>
  <notifications Pdate="13/4/2017 9:00:00 AM" />
  <notifications body="No date at all" />
  <notifications body="Short date" Pdate="7/4" />
  <notifications body="Huge month" Pdate="99999999999999999999/1/2017 1:00 PM" />
</list>)");
    expectRows({
        { "", "13/4/2017", "9:00:00 AM" },
        { "No date at all", "", "" },
        { "Short date", "7/4", "" },
        { "Huge month", "99999999999999999999/1/2017", "1:00 PM" },
    });
    const auto shown = noticeRows();
    // A notice without a text opens with an empty title; its date, time and buttons work.
    app.tapObject(*shown[0]);
    ASSERT_EQ(app.main->currentScreen(), Screens::NOTICE_DETAILS);
    EXPECT_EQ(text(screen(), "details_txt"), "");
    EXPECT_EQ(text(screen(), "date_txt"), "13/4/2017");
    EXPECT_EQ(text(screen(), "time_txt"), "9:00:00 AM");
    app.tap("back_btn");
    EXPECT_EQ(app.main->currentScreen(), Screens::NOTICES);
}

TEST_F(NoticeScreens, ADocumentWithoutNoticesGivesAnEmptyListAndSaysSo)
{
    openNotices("<NewDataSet><Table body=\"x\" /></NewDataSet>");
    EXPECT_TRUE(noticeRows().empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<TouchList>(scroller()->childAt(scroller()->numChildren() - 1)));
    EXPECT_TRUE(screen().child("empty_txt")->visible());
    EXPECT_TRUE(log.contains("DATA:  "));
    app.tap("back_btn");
    EXPECT_EQ(app.main->currentScreen(), Screens::HOME);
}

} // namespace
