// The app's lists driven through the real window with Qt's test mouse events, as a user
// drives them, against the local server; drags run on the test clock.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>

#include "platform/UrlOpener.h"
#include "runtime/ManualClock.h"
#include "runtime/TreeDump.h"
#include "runtime/Window.h"
#include "tests/programme/ProgrammeScreenFixture.h"
#include "tests/support/ScopedOverride.h"
#include "touchlist/controls/TouchList.h"

namespace {

class WindowGestures : public ProgrammeScreens {
protected:
    void TearDown() override { platform::UrlOpener::clearOpened(); }

    // The local server on its shipped data, the app on the home screen, and its window.
    [[nodiscard]] bool startOnTheShippedData()
    {
        if (!app.startServer())
            return false;
        app.startApp();
        const bool home = app.waitForScreen(Screens::HOME);
        openWindow();
        return home;
    }
    void openWindow()
    {
        window = std::make_unique<rt::Window>(*app.stage);
        window->resize(rt::Window::DEFAULT_WIDTH, rt::Window::DEFAULT_HEIGHT);
        window->show();
    }
    [[nodiscard]] QPoint toWindow(rt::Point p) const
    {
        return { static_cast<int>(p.x * window->width() / rt::Stage::WIDTH),
            static_cast<int>(p.y * window->height() / rt::Stage::HEIGHT) };
    }
    void press(rt::Point p) { QTest::mousePress(window.get(), Qt::LeftButton, {}, toWindow(p)); }
    void move(rt::Point p) { QTest::mouseMove(window.get(), toWindow(p)); }
    void release(rt::Point p) { QTest::mouseRelease(window.get(), Qt::LeftButton, {}, toWindow(p)); }
    // A finger that goes up (dy < 0) or down from p in steps of 10 layout pixels, a frame apart,
    // and lifts where it stopped.
    void drag(rt::Point p, double dy)
    {
        press(p);
        const double step = dy < 0 ? -10 : 10;
        for (double d = step; std::abs(d) <= std::abs(dy); d += step) {
            clock.advance(16);
            move({ p.x, p.y + d });
        }
        release({ p.x, p.y + dy });
    }
    // Lets the lists glide and spring back to rest.
    void settle() { clock.advance(5000); }

    [[nodiscard]] static rt::Point centre(const rt::DisplayObject& o)
    {
        const rt::Rect b = o.stageBounds();
        return { b.x + b.width / 2, b.y + b.height / 2 };
    }
    [[nodiscard]] std::shared_ptr<ListRow> firstRow(const std::string& symbol) const
    {
        for (const auto& row : rows())
            if (row->symbol() == symbol)
                return row;
        return nullptr;
    }
    // The first shown object of the automation's dump that satisfies the test.
    [[nodiscard]] QJsonObject dumped(const std::function<bool(const QJsonObject&)>& test) const
    {
        const QJsonObject tree
            = QJsonDocument::fromJson(QByteArray::fromStdString(rt::TreeDump::toJson(*app.stage, {}))).object();
        std::function<QJsonObject(const QJsonObject&)> find = [&](const QJsonObject& o) -> QJsonObject {
            if (!o["visible"].toBool())
                return {};
            if (test(o))
                return o;
            for (const auto& child : o["children"].toArray())
                if (auto hit = find(child.toObject()); !hit.isEmpty())
                    return hit;
            return {};
        };
        return find(tree);
    }
    [[nodiscard]] QJsonObject dumpOf(const std::string& name) const
    {
        return dumped([&](const QJsonObject& o) { return o["name"].toString().toStdString() == name; });
    }

    testsupport::ScopedUrlRecording recording { true };
    rt::ManualClock clock;
    std::unique_ptr<rt::Window> window;
};

// A press on the lower part of one field of a row and a release on the upper part of another
// field of that row, a small move apart, opens the row on every list.
struct FieldToField {
    const char* list;
    ScreenId screen;
    const char* row;
    const char* pressOn;
    const char* releaseOn;
    ScreenId opens;
};

class RowTaps : public WindowGestures, public testing::WithParamInterface<FieldToField> { };

TEST_P(RowTaps, APressOnOneFieldAndAReleaseOnAnotherOpensTheRow)
{
    const FieldToField& c = GetParam();
    ASSERT_TRUE(startOnTheShippedData());
    // The drill-down screens read what the screens before them chose.
    const std::pair<ScreenId, const char*> before[] = { { Screens::DAY_LIST, "Day_Comp" },
        { Screens::HALL_LIST, "Header_Comp" }, { Screens::SESSION_LIST, "Session_Comp" } };
    show(c.screen == Screens::NOTICES || c.screen == Screens::MY_SESSION ? c.screen : Screens::DAY_LIST);
    for (const auto& [id, symbol] : before) {
        if (id == c.screen || c.screen == Screens::NOTICES || c.screen == Screens::MY_SESSION)
            break;
        ASSERT_TRUE(waitUntil([&] { return firstRow(symbol) != nullptr; })) << symbol;
        app.tapObject(*firstRow(symbol));
    }
    ASSERT_EQ(app.main->currentScreen(), c.screen);
    ASSERT_TRUE(waitUntil([&] { return firstRow(c.row) != nullptr; })) << c.row;
    auto row = firstRow(c.row);
    const rt::Rect a = row->child(c.pressOn)->stageBounds();
    const rt::Rect b = row->child(c.releaseOn)->stageBounds();
    const rt::Point p { a.x + 40, a.y + a.height - 8 };
    // On a background that holds the pressed field: just below that field.
    const bool around = b.y <= a.y && b.y + b.height >= a.y + a.height;
    const rt::Point q { a.x + 40, around ? a.y + a.height + 8 : b.y + 8 };
    ASSERT_LT(std::abs(q.y - p.y), 40) << "a small move, under the drag threshold";
    press(p);
    move({ p.x, (p.y + q.y) / 2 });
    move(q);
    release(q);
    EXPECT_EQ(app.main->currentScreen(), c.opens) << c.list;
}

INSTANTIATE_TEST_SUITE_P(Lists, RowTaps,
    testing::Values(FieldToField { "Days", Screens::DAY_LIST, "Day_Comp", "day_txt", "date_txt", Screens::HALL_LIST },
        FieldToField { "Halls", Screens::HALL_LIST, "Header_Comp", "hall_txt", "topic_bg", Screens::SESSION_LIST },
        FieldToField {
            "Sessions", Screens::SESSION_LIST, "Session_Comp", "time_txt", "maintopic_txt", Screens::TALK_LIST },
        FieldToField { "Talks", Screens::TALK_LIST, "Details_Comp", "subtitle_txt", "hall_txt", Screens::TALK_DETAILS },
        FieldToField {
            "MyProgramme", Screens::MY_SESSION, "Details_Comp", "subtitle_txt", "hall_txt", Screens::TALK_DETAILS },
        FieldToField {
            "Notices", Screens::NOTICES, "Notification_Comp", "date_txt", "title_txt", Screens::NOTICE_DETAILS }),
    [](const auto& info) { return std::string(info.param.list); });

// A drag begun on a control inside a row, on a list long enough to follow the finger, fires
// nothing when the finger lifts over that control; a tap on it afterwards still does.
struct ControlDrag {
    const char* name;
    ScreenId screen;
    const char* row;
    const char* control;
    // Whether a tap afterwards is tried too (a map would start the web engine here).
    bool tapAfter = true;
};

class ControlDrags : public WindowGestures, public testing::WithParamInterface<ControlDrag> {
protected:
    [[nodiscard]] int changeForms() { return app.server().countRequests("POST /myprogram.aspx"); }
    [[nodiscard]] bool somethingFired()
    {
        return changeForms() > 0 || !platform::UrlOpener::opened().empty() || Globals::MAP_WEB_VIEW != nullptr;
    }
};

TEST_P(ControlDrags, ADragBegunOnTheControlSendsAndOpensNothing)
{
    const ControlDrag& c = GetParam();
    ASSERT_TRUE(startOnTheShippedData());
    show(c.screen);
    ASSERT_TRUE(waitUntil([&] { return rows().size() > 2 && (c.screen != Screens::MY_SESSION || !loaderShown()); }));
    auto row = rows()[1];
    if (std::string(c.control) == "wish_mc1") {
        // The add control shows once an item has been taken off, until the list is rebuilt.
        row->child("wish_mc2")->setVisible(false);
        row->child("wish_mc1")->setVisible(true);
    }
    auto control = row->child(c.control);
    const rt::Point start = centre(*control);
    press(start);
    for (double d = 10; d <= 200; d += 10) {
        clock.advance(16);
        move({ start.x, start.y - d });
    }
    EXPECT_LT(control->stageBounds().y, start.y - 150) << "the list followed the finger";
    release(centre(*control)); // over the control, which moved with the finger
    EXPECT_TRUE(waitUntil([&] { return !repliesOpen(); }));
    EXPECT_FALSE(somethingFired()) << c.name;
    EXPECT_EQ(app.main->currentScreen(), c.screen);

    if (!c.tapAfter)
        return;
    // The handler stayed attached: a tap at rest fires it.
    settle();
    const rt::Point at = centre(*control);
    press(at);
    release(at);
    EXPECT_TRUE(waitUntil([&] { return somethingFired(); })) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlDrags,
    testing::Values(ControlDrag { "Remove", Screens::MY_SESSION, "Details_Comp", "wish_mc2" },
        ControlDrag { "Add", Screens::MY_SESSION, "Details_Comp", "wish_mc1" },
        ControlDrag { "Call", Screens::ACCOMMODATION, "Hotel_Comp", "call_btn" },
        ControlDrag { "Email", Screens::ACCOMMODATION, "Hotel_Comp", "email_btn" },
        ControlDrag { "Website", Screens::ACCOMMODATION, "Hotel_Comp", "website_btn" },
        ControlDrag { "HotelName", Screens::ACCOMMODATION, "Hotel_Comp", "name_mc", false }),
    [](const auto& info) { return std::string(info.param.name); });

// A feed of twelve days: the day list scrolls, and the twelfth day can be brought on screen
// and chosen.
TEST_F(WindowGestures, TheTwelfthOfTwelveDaysCanBeBroughtOnScreen)
{
    QJsonArray feed;
    for (int day = 1; day <= 12; ++day)
        feed.append(QJsonObject { { "session_date", QString("%1-10-2017").arg(day, 2, 10, QChar('0')) },
            { "hall_name", "Hall A" }, { "parent_cat_id", "1" }, { "TID", day } });
    startWith(QJsonDocument(feed).toJson().toStdString());
    openWindow();
    show(Screens::DAY_LIST);
    ASSERT_TRUE(waitUntil([&] { return rows("dayholder_mc").size() == 12; }));
    auto twelfth = rows("dayholder_mc").back();
    EXPECT_GT(twelfth->stageBounds().y, rt::Stage::HEIGHT) << "below the screen at first";
    drag({ 540, 1700 }, -1500);
    settle();
    // In the dump, the twelfth day's date lies on the screen.
    const QJsonObject date
        = dumped([](const QJsonObject& o) { return o["name"] == "date_txt" && o["text"] == "12-10-2017"; });
    ASSERT_FALSE(date.isEmpty());
    const QJsonObject b = date["bounds"].toObject();
    EXPECT_GE(b["y"].toDouble(), 0);
    EXPECT_LE(b["y"].toDouble() + b["height"].toDouble(), rt::Stage::HEIGHT);
    app.tapObject(*twelfth);
    EXPECT_EQ(app.main->currentScreen(), Screens::HALL_LIST);
    EXPECT_EQ(Globals::CDATE, "12-10-2017");
}

// A notice longer than its field stays in the field, and a drag on its text scrolls it to
// its last line; the dump tells how far.
TEST_F(WindowGestures, TheEndOfALongNoticeCanBeBroughtOnScreen)
{
    std::string body;
    for (int i = 1; i <= 60; ++i)
        body += "Line " + std::to_string(i) + " of a long notice about the programme changes. ";
    body += "THE END";
    ASSERT_TRUE(app.startServerWith({ { "Notification.xml",
        "<NewDataSet><notifications body=\"" + body + "\" Pdate=\"10/14/2017 5:30:00 PM\"/></NewDataSet>" } }));
    app.startApp();
    ASSERT_TRUE(app.waitForScreen(Screens::HOME));
    openWindow();
    show(Screens::NOTICES);
    app.tapObject(*firstRow("Notification_Comp")->child("date_txt")); // the row is taller than the screen
    ASSERT_EQ(app.main->currentScreen(), Screens::NOTICE_DETAILS);
    auto details = screen().child<rt::TextField>("details_txt");
    const rt::Rect placed = details->stageBounds();
    ASSERT_GT(details->maxScrollY(), 0) << "longer than its field";
    EXPECT_EQ(dumpOf("details_txt")["scrollY"].toDouble(-1), 0);

    // Up by a little more than what lies below the field, in three drags.
    const double below = details->maxScrollY();
    for (int i = 0; i < 3; ++i)
        drag({ 540, placed.y + placed.height - 100 }, -(below / 3 + 20));
    const QJsonObject dumped = dumpOf("details_txt");
    EXPECT_DOUBLE_EQ(dumped["scrollY"].toDouble(), below) << "scrolled to its last line";
    EXPECT_EQ(details->stageBounds().y, placed.y) << "the field stays where it was placed";
    EXPECT_TRUE(dumped["text"].toString().endsWith("THE END"));
    // Down again: back to the top, and no further.
    drag({ 540, placed.y + 100 }, below + 400);
    EXPECT_EQ(dumpOf("details_txt")["scrollY"].toDouble(-1), 0);
}

} // namespace
