// The personal programme on the real app offscreen, against the local server (whose lists
// change with each POST) and, for answers that server never gives, a canned one.
#include <QFile>

#include "CannedServer.h"
#include "model/AgendaItem.h"
#include "platform/Application.h"
#include "runtime/Stage.h"
#include "tests/programme/ProgrammeScreenFixture.h"

namespace {

using Strings = std::vector<std::string>;

// Two topics of two items under one calender, then an item without an end time and one
// without any attribute under a second calender.
const char* const kDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<MyProgram>
  <calender date="12/10/2017">
    <topic name="One">
      <subtopic StartTime="09:00" EndTime="09:22" SubTitle="First" Hall="Hall A" Details="&lt;b&gt;Bold&lt;/b&gt; &amp; more" CID="11" Date="12/10/2017" Alert="Alert 1"/>
      <subtopic StartTime="09:30" EndTime="10:00" SubTitle="Second" Hall="Hall A" Details="Plain" CID="12" Date="12/10/2017" Alert="Alert 2"/>
    </topic>
    <topic name="Two">
      <subtopic StartTime="11:00" EndTime="11:30" SubTitle="Third" Hall="Hall B" Details="" CID="21" Date="12/10/2017" Alert="Alert 3"/>
      <subtopic StartTime="12:00" EndTime="12:30" SubTitle="Fourth" Hall="Hall B" Details="d" CID="22" Date="12/10/2017" Alert="Alert 4"/>
    </topic>
  </calender>
  <calender date="13/10/2017">
    <topic name="Three">
      <subtopic StartTime="14:30" SubTitle="No end" CID="31" Date="13/10/2017"/>
      <subtopic/>
    </topic>
  </calender>
</MyProgram>
)";

// One item without Hall, Details or Date, so that a single removal empties the list.
const char* const kOneItem = R"(<MyProgram><calender><topic>
  <subtopic StartTime="09:00" EndTime="09:22" SubTitle="Only" CID="77" Alert="A"/>
</topic></calender></MyProgram>)";

// The tests share the app's Globals, where the fetched document, its items and their count are
// kept, and check them beside what the screen shows.
class MySessionScreen : public ProgrammeScreens {
protected:
    // A prefix of the server's request lines. The device's IMEI follows it, and a test may add the
    // status as well, as in " 200".
    static constexpr const char* LIST_REQUEST = "GET /myprogram.aspx?imei=";

    // The local server with this personal programme (the shipped one when empty), and the
    // app up to the home screen.
    void startWithList(const std::string& document = {})
    {
        if (document.empty())
            ASSERT_TRUE(app.startServer());
        else
            ASSERT_TRUE(app.startServerWith({ { "myprogram.xml", document } }));
        // The server is up before the app starts, so the app's first requests find it.
        app.startApp();
        ASSERT_TRUE(app.waitForScreen(Screens::HOME));
    }
    // Shows screen 11 and waits until its list stands.
    void showList(std::size_t rowsExpected)
    {
        app.main->showScreen(Screens::MY_SESSION);
        // Waiting for the loader to go as well as for the rows means the fetch is over when a test
        // begins to tap.
        ASSERT_TRUE(waitUntil([&] { return agenda().size() == rowsExpected && !loaderShown(); }))
            << agenda().size() << " rows";
    }

    // The items of the sample personal programme that the local server ships with.
    [[nodiscard]] static std::vector<AgendaItem> shippedItems()
    {
        QFile file(CONF_SERVER_DATA_DIR "/myprogram.xml");
        // A function that returns a value cannot use the fatal ASSERT macros, so failures are
        // noted here and an empty list is returned if the document does not parse.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        auto document = platform::XmlDocument::parse(file.readAll().toStdString());
        EXPECT_TRUE(document);
        return document ? AgendaItem::itemsOf(*document) : std::vector<AgendaItem> {};
    }
    // Counts the list fetches of this device whatever their status, so a fetch that was answered
    // with an error counts too.
    [[nodiscard]] int listRequests() { return app.server().countRequests(LIST_REQUEST + Globals::IMEI); }
    [[nodiscard]] static std::string changeLine(const std::string& action, const std::string& cid)
    {
        // The form the server gives a change in its request record: method, path and status, then
        // the form fields in alphabetical order.
        return "POST /myprogram.aspx 200 action=" + action + " cid=" + cid + " imei=" + Globals::IMEI;
    }
    // True once every reply of the app's HTTP client has been taken in, and the condition holds.
    [[nodiscard]] static bool settled(const std::function<bool()>& condition)
    {
        // The server may have recorded a request before the app has handled its answer. Waiting
        // for open replies too lets a test then check that nothing further was sent or shown.
        return waitUntil([&] { return condition() && !repliesOpen(); });
    }
    // The rows of the list shown now.
    [[nodiscard]] std::vector<std::shared_ptr<ListRow>> agenda() const { return rows("detailsholder_mc"); }
    // wish_mc2 is the control that removes an item and wish_mc1 the one that adds it back. Both
    // are checked, since a row must show one of them and hide the other.
    [[nodiscard]] static bool removeShown(const ListRow& row)
    {
        return row.child("wish_mc2")->visible() && !row.child("wish_mc1")->visible();
    }
    [[nodiscard]] static bool addShown(const ListRow& row)
    {
        return row.child("wish_mc1")->visible() && !row.child("wish_mc2")->visible();
    }
    void tapIn(const ListRow& row, const std::string& child) { app.tapObject(*row.child(child)); }
};

TEST_F(MySessionScreen, EntryFetchesTheDocumentAndListsEveryItem)
{
    startWithList(kDocument);
    // Clearing the log makes its first line the one that the screen writes on entry.
    log.clear();
    app.main->showScreen(Screens::MY_SESSION);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0], "SESSION XML :  ") << "nothing fetched yet in this run";
    // The answer arrives through the event loop, which has not run since the screen was shown, so
    // the loader must still be up and the list empty.
    EXPECT_TRUE(loaderShown());
    EXPECT_TRUE(agenda().empty());

    ASSERT_TRUE(waitUntil([&] { return !loaderShown(); }));
    EXPECT_TRUE(app.server().hasRequest(LIST_REQUEST + Globals::IMEI + " 200"));
    // The subtopic without attributes counts as an item: two and two under the first calender, two
    // under the second.
    EXPECT_EQ(Globals::SESSION_COUNT, 6);
    ASSERT_TRUE(Globals::SESSION_XML && Globals::SESSION_XML->root());
    EXPECT_EQ(Globals::SESSION_XML->root()->name(), "MyProgram");
    ASSERT_TRUE(Globals::SESSION_XMLLIST);
    EXPECT_EQ(Globals::SESSION_XMLLIST->size(), 6u);

    struct Expected {
        const char* start;
        const char* time;
        const char* title;
        const char* hall;
        const char* details;
        const char* cid;
        const char* date;
    };
    // The first row's details are escaped in the document: the reader turns them into <b>Bold</b>
    // & more, and the row then drops the markup. The last row comes from the bare subtopic, whose
    // time is the separator alone.
    const Expected expected[] = {
        { "09:00", "09:00 - 09:22", "First", "Hall A", "Bold & more", "11", "12/10/2017" },
        { "09:30", "09:30 - 10:00", "Second", "Hall A", "Plain", "12", "12/10/2017" },
        { "11:00", "11:00 - 11:30", "Third", "Hall B", "", "21", "12/10/2017" },
        { "12:00", "12:00 - 12:30", "Fourth", "Hall B", "d", "22", "12/10/2017" },
        { "14:30", "14:30 - ", "No end", "", "", "31", "13/10/2017" },
        { "", " - ", "", "", "", "", "" },
    };
    const auto shown = agenda();
    ASSERT_EQ(shown.size(), std::size(expected));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const ListRow& row = *shown[i];
        const Expected& e = expected[i];
        EXPECT_EQ((Strings { text(row, "starttime_txt"), text(row, "time_txt"), text(row, "subtitle_txt"),
                      text(row, "hall_txt"), text(row, "details_txt"), text(row, "cid_txt"), text(row, "date_txt") }),
            (Strings { e.start, e.time, e.title, e.hall, e.details, e.cid, e.date }))
            << "row " << i;
        EXPECT_EQ(row.index, static_cast<int>(i));
        EXPECT_TRUE(removeShown(row)) << "row " << i;
        EXPECT_FALSE(row.child("details_bg")->tint()) << "personal rows are not tinted";
        EXPECT_FALSE(row.field("subtitle_txt")->textFormat().bold.value_or(false));
        EXPECT_EQ(text(row, "chair_txt"), "") << "left as drawn";
        if (i > 0) {
            // Rows are stacked by the actual height of the one above plus a gap of 20, so a row
            // with longer text pushes the later ones down.
            EXPECT_DOUBLE_EQ(row.y(), shown[i - 1]->y() + shown[i - 1]->height() + 20);
        }
    }
    EXPECT_DOUBLE_EQ(shown[0]->y(), 0);

    // Building a row logs its item's Alert. An item without one still logs a line, which ends in
    // the two blanks after the colon.
    Strings data;
    for (const auto& line : log.lines())
        if (line.rfind("DATA:", 0) == 0)
            data.push_back(line);
    EXPECT_EQ(data,
        (Strings { "DATA:  Alert 1", "DATA:  Alert 2", "DATA:  Alert 3", "DATA:  Alert 4", "DATA:  ", "DATA:  " }));

    // The next entry logs the items of this fetch before it asks again.
    log.clear();
    app.main->showScreen(Screens::MY_SESSION);
    ASSERT_FALSE(log.lines().empty());
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix.
    EXPECT_EQ(log.lines()[0].rfind("SESSION XML :  <subtopic", 0), 0u) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("CID=\"31\""), std::string::npos);
    // The second entry has sent a fetch of its own. The test waits for it so that no reply is open
    // when the app is taken down.
    EXPECT_TRUE(settled([&] { return listRequests() == 2; }));
}

// The removal is posted, its answer starts a new fetch, and that fetch finds no items, which is
// what leads to the home screen.
TEST_F(MySessionScreen, RemovingTheOnlyItemShowsHomeAfterTheFollowUpFetch)
{
    startWithList(kOneItem);
    showList(1);
    // The shared pointer keeps the row usable for the checks below even if the screen drops its
    // list.
    const auto row = agenda()[0];
    tapIn(*row, "wish_mc2");
    EXPECT_TRUE(loaderShown());
    // The control changes with the tap itself, before the server has answered.
    EXPECT_TRUE(addShown(*row));
    EXPECT_EQ(app.main->currentScreen(), Screens::MY_SESSION);

    ASSERT_TRUE(app.waitForScreen(Screens::HOME));
    EXPECT_TRUE(app.server().hasRequest(changeLine("remove", "77")));
    // One fetch on entry and one after the removal.
    EXPECT_EQ(listRequests(), 2);
    EXPECT_EQ(Globals::SESSION_COUNT, 0);
}

TEST_F(MySessionScreen, RemoveThenAddBackSendsAddWithTheSameIdAndFetchesNothing)
{
    startWithList();
    showList(shippedItems().size());
    // The test uses the second row, so the shipped document has to hold at least two items.
    ASSERT_GE(agenda().size(), 2u);
    const auto row = agenda()[1];
    // The CID is read before the tap, because the fetch after the removal may replace the rows.
    const std::string cid = text(*row, "cid_txt");

    tapIn(*row, "wish_mc2");
    ASSERT_TRUE(addShown(*row));
    // The second tap follows without a wait in between, so the add may go out while the removal is
    // still open.
    tapIn(*row, "wish_mc1");
    EXPECT_TRUE(removeShown(*row));
    EXPECT_TRUE(loaderShown());

    ASSERT_TRUE(settled([&] {
        // At least two rather than exactly two, so that a surplus fetch ends the wait and is
        // reported by the check below.
        return app.server().hasRequest(changeLine("remove", cid)) && app.server().hasRequest(changeLine("add", cid))
            && listRequests() >= 2;
    }));
    EXPECT_EQ(listRequests(), 2) << "only the removal fetches again";
    EXPECT_FALSE(loaderShown());
}

TEST_F(MySessionScreen, RowTapOpensTheItemOnTheTalkDetailsScreen)
{
    startWithList(kDocument);
    showList(6);
    tapIn(*agenda()[0], "click_mc");
    ASSERT_EQ(app.main->currentScreen(), Screens::TALK_DETAILS);
    EXPECT_EQ(Globals::TITLETEXT, "First");
    // The global keeps the markup that the row leaves out, because the details screen renders it
    // as HTML.
    EXPECT_EQ(Globals::DETAILS, "<b>Bold</b> & more");
    EXPECT_EQ(screen().child<rt::TextField>("title_txt")->text(), "First");
    auto scroller = std::dynamic_pointer_cast<rt::Container>(screen().findByName("scroller_txt"));
    ASSERT_TRUE(scroller && scroller->numChildren() == 1);
    auto description = std::dynamic_pointer_cast<rt::TextField>(scroller->childAt(0));
    ASSERT_TRUE(description);
    EXPECT_EQ(description->htmlText(), "<b>Bold</b> & more");
    EXPECT_EQ(description->text(), "Bold & more") << "rendered as HTML";
    // The first four characters are the word Bold, which stood inside the b element.
    EXPECT_TRUE(description->textFormat(0, 4).bold.value_or(false));
}

TEST_F(MySessionScreen, RowShowsTheDescriptionsTextAndTalkDetailsItsHtml)
{
    // The details are escaped for the attribute, so the ampersand is escaped twice: &amp;amp; in
    // the document reads as &amp; in Details and shows as & in both places. The font colour stands
    // in single quotes because the attribute itself uses double ones.
    startWithList(
        R"(<r><calender><topic><subtopic SubTitle="Heart" CID="1" Details=")"
        R"(&lt;p&gt;&lt;b&gt;Heart failure&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Dr. &lt;font color='#3b5999'&gt;Rahman&lt;/font&gt;)"
        R"( &amp;amp; team&lt;br/&gt;Room 2&lt;/p&gt;"/></topic></calender></r>)");
    showList(1);
    const auto row = agenda()[0];
    auto details = row->field("details_txt");
    EXPECT_EQ(details->text(), "Heart failure\nDr. Rahman & team\nRoom 2");
    EXPECT_EQ(details->htmlText(), "") << "set as plain text";
    const rt::TextFormat drawn = details->defaultTextFormat();
    // Samples the start of the first line, the start of the second and the last character. "Heart
    // failure" has 13 characters and the line break is at 13, so the second line starts at 14. The
    // first words are bold in the HTML, which must not carry over to the row.
    for (int i : { 0, 14, details->length() - 1 }) {
        EXPECT_FALSE(details->textFormat(i, i + 1).bold.value_or(false)) << i;
        EXPECT_EQ(details->textFormat(i, i + 1).color, drawn.color) << i;
    }

    tapIn(*row, "click_mc");
    ASSERT_EQ(app.main->currentScreen(), Screens::TALK_DETAILS);
    EXPECT_EQ(Globals::DETAILS,
        "<p><b>Heart failure</b></p><p>Dr. <font color='#3b5999'>Rahman</font> &amp; team<br/>Room 2</p>");
    auto scroller = std::dynamic_pointer_cast<rt::Container>(screen().findByName("scroller_txt"));
    ASSERT_TRUE(scroller);
    auto description = std::dynamic_pointer_cast<rt::TextField>(scroller->childAt(scroller->numChildren() - 1));
    ASSERT_TRUE(description);
    EXPECT_EQ(description->text(), details->text()) << "the same words, rendered";
    EXPECT_TRUE(description->textFormat(0, 5).bold.value_or(false));
}

TEST_F(MySessionScreen, TalkDetailsShowTheItemsFactsAndBackLeadsToTheList)
{
    // Set before the app starts, so that it already holds during start-up.
    platform::Application::instance().setArchitectureOverride("ARM"); // the hardware back key
    startWithList(kDocument);
    // A talk of the drill-down first, as a user who browsed the programme before.
    show(Screens::DAY_LIST);
    // The day list is the one step waited for here; each later tap finds its rows without a wait.
    ASSERT_TRUE(waitUntil([&] { return !rows("dayholder_mc").empty(); }));
    app.tapObject(*rows("dayholder_mc")[0]);
    app.tapObject(*rows("titleholder_mc")[0]);
    // This holder name is used on more than one screen: here its row opens the talk list, and
    // below a row of the talk list opens the details.
    app.tapObject(*rows("detailsholder_mc")[0]);
    ASSERT_EQ(app.main->currentScreen(), Screens::TALK_LIST);
    app.tapObject(*rows("detailsholder_mc")[0]);
    ASSERT_EQ(app.main->currentScreen(), Screens::TALK_DETAILS);
    auto facts = [&] {
        return Strings { text(screen(), "date_txt"), text(screen(), "hall_txt"), text(screen(), "time_txt"),
            text(screen(), "chair_persons_txt") };
    };
    // Kept for the end of the test, where the same talk must show the same facts after two
    // personal items have been opened.
    const Strings talk = facts();
    // Without chair persons here, the empty field expected for personal items would prove nothing.
    ASSERT_FALSE(talk[3].empty()) << "the session has chair persons";

    struct Opening {
        std::size_t row;
        const char* title;
        Strings facts; // date, hall, time, chair persons
        bool key; // back by the hardware key rather than the button
    };
    // Two different rows, so that facts left over from the first opening would show in the second,
    // and one way back each.
    const Opening openings[] = {
        { 1, "Second", { "12/10/2017", "Hall A", "09:30 - 10:00", "" }, false },
        { 2, "Third", { "12/10/2017", "Hall B", "11:00 - 11:30", "" }, true },
    };
    showList(6);
    for (const Opening& o : openings) {
        // The count is taken anew for each opening, so the check below asks for one more fetch
        // whatever went before.
        const int fetches = listRequests();
        // The rows are looked up again each time, since coming back to the list builds new ones.
        tapIn(*agenda()[o.row], "click_mc");
        ASSERT_EQ(app.main->currentScreen(), Screens::TALK_DETAILS) << o.title;
        EXPECT_EQ(text(screen(), "title_txt"), o.title);
        EXPECT_EQ(facts(), o.facts) << o.title;
        EXPECT_FALSE(screen().child("chair_label_txt")->visible()) << "an item has no chair persons";
        if (o.key)
            EXPECT_TRUE(platform::Application::instance().pressKey("back"));
        else
            app.tap("back_btn");
        ASSERT_EQ(app.main->currentScreen(), Screens::MY_SESSION) << o.title;
        ASSERT_TRUE(settled([&] { return listRequests() == fetches + 1 && agenda().size() == 6; }))
            << o.title << ": the list is fetched again on entry";
    }

    // Opened from the talk list again, the drill-down's facts show, and back leads there.
    show(Screens::TALK_LIST);
    app.tapObject(*rows("detailsholder_mc")[0]);
    ASSERT_EQ(app.main->currentScreen(), Screens::TALK_DETAILS);
    // The facts of the personal items must not stay behind: date, hall, time and chair persons are
    // those of the talk again.
    EXPECT_EQ(facts(), talk);
    EXPECT_TRUE(screen().child("chair_label_txt")->visible());
    app.tap("back_btn");
    EXPECT_EQ(app.main->currentScreen(), Screens::TALK_LIST);
}

TEST_F(MySessionScreen, DragOpensNothingWhileTheControlsKeepWorking)
{
    startWithList(kDocument);
    showList(6);
    // Pointer events take stage coordinates, so the point comes from the object's bounds on the
    // stage and not from its own position.
    auto centre = [](const rt::DisplayObject& o) {
        const rt::Rect b = o.stageBounds();
        return rt::Point { b.x + b.width / 2, b.y + b.height / 2 };
    };
    const auto shown = agenda();
    // The drag starts on the part of the row that opens the item, where a plain tap would choose
    // it.
    const rt::Point p = centre(*shown[1]->child("click_mc"));
    app.stage->pointerDown(p);
    app.stage->pointerMove({ p.x, p.y - 30 });
    // The pointer has gone 90 up in two moves when it is released, which must count as a scroll
    // and not as a choice.
    app.stage->pointerMove({ p.x, p.y - 90 });
    app.stage->pointerUp({ p.x, p.y - 90 });
    EXPECT_EQ(app.main->currentScreen(), Screens::MY_SESSION);

    // Straight after the drag the rows take no tap, but the remove control does.
    const rt::Point q = centre(*shown[1]->child("click_mc"));
    app.stage->pointerDown(q);
    app.stage->pointerUp(q);
    EXPECT_EQ(app.main->currentScreen(), Screens::MY_SESSION);
    tapIn(*shown[2], "wish_mc2");
    EXPECT_TRUE(addShown(*shown[2]));
    EXPECT_TRUE(loaderShown());

    // A tap with a small move chooses its row again.
    const rt::Point r = centre(*shown[1]->child("click_mc"));
    app.stage->pointerDown(r);
    // A move of 4 across and 3 down is 5 in all, which must still count as a tap.
    app.stage->pointerMove({ r.x + 4, r.y + 3 });
    app.stage->pointerUp({ r.x + 4, r.y + 3 });
    EXPECT_EQ(app.main->currentScreen(), Screens::TALK_DETAILS);
    EXPECT_EQ(Globals::TITLETEXT, "Second");
    // CID 21 belongs to the third row, whose remove control was tapped. The two fetches are the
    // one on entry and the one after the removal, which goes out although the details screen is
    // now up.
    EXPECT_TRUE(settled([&] { return app.server().hasRequest(changeLine("remove", "21")) && listRequests() == 2; }));
}

TEST_F(MySessionScreen, AnswerAfterLeavingIsStoredButShowsNoScreen)
{
    startWithList("<MyProgram/>");
    app.main->showScreen(Screens::MY_SESSION);
    // The list screen is left before the event loop has run, so the answer comes in when another
    // screen is up.
    app.main->showScreen(Screens::ABOUT);
    // No answer can give a count of -1, so finding 0 afterwards shows that this answer was stored.
    Globals::SESSION_COUNT = -1;
    ASSERT_TRUE(settled([&] { return listRequests() == 1; }));
    EXPECT_EQ(Globals::SESSION_COUNT, 0) << "stored";
    EXPECT_TRUE(Globals::SESSION_XML);
    EXPECT_EQ(app.main->currentScreen(), Screens::ABOUT) << "an empty list leads home only from its own screen";
}

TEST_F(MySessionScreen, RemovalOfALeftScreenStillFetchesButBuildsNothing)
{
    startWithList(kDocument);
    showList(6);
    tapIn(*agenda()[0], "wish_mc2");
    // Left and shown again before the removal has been answered: the new screen asks for
    // its own list, the old one's follow-up fetch still goes out.
    app.main->showScreen(Screens::HOME);
    app.main->showScreen(Screens::MY_SESSION);
    // The new screen has not had its answer yet, so the DATA lines counted below are those of its
    // own build.
    log.clear();
    // Three fetches: the first entry, the second entry and the follow-up of the removal.
    ASSERT_TRUE(settled([&] { return app.server().hasRequest(changeLine("remove", "11")) && listRequests() == 3; }));
    const auto shown = agenda();
    // Both sizes are right, since the new screen's fetch may reach the server before or after the
    // removal.
    EXPECT_TRUE(shown.size() == 5 || shown.size() == 6) << shown.size();
    // Each row built logs one DATA line. A second build by the old screen's follow-up fetch would
    // give more lines than rows.
    EXPECT_EQ(log.count("DATA:"), static_cast<int>(shown.size())) << "the new screen built its list once";
    EXPECT_FALSE(loaderShown());
}

TEST_F(MySessionScreen, FailedChangeLeavesTheLoaderAndTheControlAsTapped)
{
    startWithList(kDocument);
    showList(6);
    // Stopped once the list stands, so that the change is the first request to fail.
    app.server().stop();
    const auto row = agenda()[1];
    tapIn(*row, "wish_mc2");
    ASSERT_TRUE(settled([&] { return log.contains("ioErrorHandler: "); }));
    // A follow-up fetch would fail as well and log a second line.
    EXPECT_EQ(log.count("ioErrorHandler: "), 1) << "no fetch follows a failed removal";
    EXPECT_TRUE(loaderShown());
    EXPECT_TRUE(addShown(*row));
    EXPECT_EQ(agenda().size(), 6u);
}

// Answers that the local server never gives, from a canned server.
struct AnswerCase {
    const char* name;
    std::vector<CannedServer::Answer> answers;
    bool stored; // a document and its count are stored
    bool home; // screen 2 follows
};

std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<calender>";
    for (int i = 0; i < depth; ++i)
        text += "</calender>";
    return text;
}

// The fixture already derives from the test base class, so the parameter comes through the bare
// interface; TestWithParam would bring in that base a second time.
class MySessionAnswers : public MySessionScreen, public testing::WithParamInterface<AnswerCase> { };

TEST_P(MySessionAnswers, OnEntry)
{
    startWithList();
    CannedServer canned(GetParam().answers);
    // Changed after the app has started from the local server and before the screen is shown, so
    // the list fetch is the request that the canned server gets.
    Globals::SERVER_URL = canned.baseUrl();
    Globals::SESSION_COUNT = -1;
    app.main->showScreen(Screens::MY_SESSION);
    // Exactly one request once all replies are in: a failed fetch is not tried again.
    ASSERT_TRUE(settled([&] { return canned.requests().size() == 1; }));
    EXPECT_EQ(canned.requests()[0], "GET /myprogram.aspx?imei=" + Globals::IMEI);
    EXPECT_EQ(Globals::SESSION_XML.has_value(), GetParam().stored);
    // -1 means the count was left alone, while 0 means that a document without items was taken in.
    EXPECT_EQ(Globals::SESSION_COUNT, GetParam().stored ? 0 : -1);
    if (GetParam().home) {
        EXPECT_EQ(app.main->currentScreen(), Screens::HOME);
    } else {
        EXPECT_EQ(app.main->currentScreen(), Screens::MY_SESSION);
        EXPECT_TRUE(loaderShown());
        EXPECT_TRUE(agenda().empty());
    }
}

// The error case sends a well-formed body, so its status alone must keep it from being stored. An
// empty body and plain text parse as documents without items and therefore lead home like an empty
// list, whereas broken XML leaves the loader up.
INSTANTIATE_TEST_SUITE_P(Cases, MySessionAnswers,
    testing::Values(AnswerCase { "NotWellFormed", { { 200, "<MyProgram><calender>" } }, false, false },
        AnswerCase { "TwoRoots", { { 200, "<a/><b/>" } }, false, false },
        AnswerCase { "NestedTooDeep", { { 200, nested(100000) } }, false, false },
        AnswerCase { "ServerError", { { 500, "<MyProgram/>" } }, false, false },
        AnswerCase { "EmptyBody", { { 200, "" } }, true, true },
        AnswerCase { "PlainText", { { 200, "Service temporarily unavailable" } }, true, true },
        AnswerCase {
            "NoItems", { { 200, "<MyProgram><calender><subtopic CID=\"1\"/></calender></MyProgram>" } }, true, true }),
    [](const auto& info) { return std::string(info.param.name); });

// The limit applies to the rows and not to the data: all 250 items are stored, 200 get a row and
// the last row says how many are left, 250 - 200 = 50.
TEST_F(MySessionScreen, AHugeListGetsTwoHundredRowsAndOneThatCountsTheRest)
{
    startWithList();
    std::string document = "<r><calender><topic>";
    for (int i = 0; i < 250; ++i)
        document += "<subtopic SubTitle=\"Talk " + std::to_string(i) + "\" CID=\"" + std::to_string(i) + "\"/>";
    document += "</topic></calender></r>";
    CannedServer canned({ { 200, document } });
    Globals::SERVER_URL = canned.baseUrl();
    showList(201);
    EXPECT_EQ(Globals::SESSION_COUNT, 250) << "the whole document is stored";
    const auto shown = agenda();
    EXPECT_EQ(text(*shown[199], "subtitle_txt"), "Talk 199");
    const ListRow& counting = *shown[200];
    EXPECT_EQ(text(counting, "subtitle_txt"), "50 more items are not shown");
    for (const char* control : { "wish_mc1", "wish_mc2", "cid_txt", "time_txt" })
        EXPECT_FALSE(counting.child(control)->visible()) << control;

    // Scrolled to the end, where the last item's row and the counting row both show.
    const rt::Rect area = screen().child("detailsholder_mc")->stageBounds();
    // Moves the holder of the rows until the counting row's lower edge meets the lower edge of the
    // visible area.
    counting.parent()->setY(area.height - counting.y() - counting.height());
    // Tests the centre of the tap target, since a row that is partly visible could have its centre
    // outside the area.
    auto onScreen = [&](const ListRow& row) {
        const rt::Rect b = row.child("click_mc")->stageBounds();
        return area.contains({ b.x + b.width / 2, b.y + b.height / 2 });
    };
    // Needed for the next checks to mean anything: a tap outside the visible area would open
    // nothing either.
    ASSERT_TRUE(onScreen(counting) && onScreen(*shown[199]));
    tapIn(counting, "click_mc");
    EXPECT_EQ(app.main->currentScreen(), Screens::MY_SESSION) << "the counting row opens nothing";
    EXPECT_FALSE(loaderShown());
    EXPECT_EQ(canned.requests().size(), 1u);
    tapIn(*shown[199], "click_mc");
    EXPECT_EQ(app.main->currentScreen(), Screens::TALK_DETAILS) << "a tap there reaches the rows";
    EXPECT_EQ(Globals::TITLETEXT, "Talk 199");
}

TEST_F(MySessionScreen, FailedFetchAfterARemovalKeepsThePreviousRows)
{
    startWithList();
    // The answers are used in order: the list on entry, the removal, then an error for the
    // follow-up fetch.
    CannedServer canned({ { 200, kDocument }, { 200, "<result status=\"ok\"/>" }, { 500, "" } });
    Globals::SERVER_URL = canned.baseUrl();
    showList(6);
    const auto row = agenda()[1];
    tapIn(*row, "wish_mc2");
    ASSERT_TRUE(settled([&] { return canned.requests().size() == 3; }));
    EXPECT_EQ(canned.requests()[1], "POST /myprogram.aspx");
    ASSERT_EQ(canned.forms().size(), 1u);
    // Each field is looked for by itself, so the test does not depend on their order in the form.
    for (const std::string& field : Strings { "action=remove", "cid=12", "imei=" + Globals::IMEI })
        EXPECT_NE(canned.forms()[0].find(field), std::string::npos) << canned.forms()[0];
    EXPECT_EQ(agenda().size(), 6u);
    EXPECT_TRUE(addShown(*row));
    // With the follow-up fetch failed, the loader that the tap brought up stays, over the rows of
    // the first fetch.
    EXPECT_TRUE(loaderShown());
}

TEST_F(MySessionScreen, AddBackAfterAFailedRemovalFetchesNothing)
{
    startWithList();
    // The list, a refused removal, then an accepted add. A fourth request would get the last
    // answer again and show up in the count.
    CannedServer canned({ { 200, kDocument }, { 500, "" }, { 200, "<result status=\"ok\"/>" } });
    Globals::SERVER_URL = canned.baseUrl();
    showList(6);
    const auto row = agenda()[0];
    tapIn(*row, "wish_mc2");
    ASSERT_TRUE(settled([&] { return canned.requests().size() == 2; }));
    // After the refused removal the row still offers to add the item, which is what makes the next
    // tap possible.
    ASSERT_TRUE(addShown(*row));
    tapIn(*row, "wish_mc1");
    EXPECT_TRUE(removeShown(*row));
    // The accepted add takes away the loader that the refused removal had left up.
    ASSERT_TRUE(settled([&] { return canned.requests().size() == 3 && !loaderShown(); }));
    EXPECT_EQ(canned.requests().size(), 3u) << "no fetch after an add";
    // Forms holds the bodies of the POSTs alone, so the add is the second entry although it is the
    // third request.
    ASSERT_EQ(canned.forms().size(), 2u);
    EXPECT_NE(canned.forms()[1].find("action=add"), std::string::npos);
    EXPECT_NE(canned.forms()[1].find("cid=11"), std::string::npos);
}

} // namespace
