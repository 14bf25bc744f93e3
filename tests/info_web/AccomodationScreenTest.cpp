// The hotel list with its real map web view: rows from the hotel list, the row actions as the
// URL opener receives them, and the map panel opened, replaced and closed in every way.
#include "host/Main.h"
#include "host/Screen.h"
#include "info/Hotel_Comp.h"
#include "platform/XmlDocument.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "tests/info_web/WebScreenFixture.h"

namespace {

// Its count in the captured log is the only signal these tests have that a map's page has arrived,
// so they wait on the count instead of on the view.
const char* const MAP_LOADED = "Map Loaded";
// A page takes a fraction of a second; the whole suite runs many engines at once.
constexpr int PAGE_MS = 30000;

class AccomodationTest : public WebScreenTest {
protected:
    // Shows the hotel list, built from the given file's text instead of the shipped one.
    void showWith(const std::string& hotelsXml)
    {
        // A fatal assertion returns only from the function it stands in, so a text that does not
        // parse ends this helper before the list is replaced or the screen shown.
        auto doc = platform::XmlDocument::parse(hotelsXml);
        ASSERT_TRUE(doc);
        Globals::HOTEL_XMLLIST = doc->rootChildren("option");
        show();
    }
    void show() { host->showScreen(Screens::ACCOMMODATION); }

    [[nodiscard]] std::vector<std::shared_ptr<Hotel_Comp>> rows() const { return all<Hotel_Comp>(*host->screen()); }
    [[nodiscard]] std::shared_ptr<rt::DisplayObject> panel() const { return host->screen()->child("map_mc"); }
    void tapIn(const Hotel_Comp& row, const std::string& control) { app.tapObject(*row.child(control)); }
    // Rows are collected anew at each call, in the order all() meets them, and at() throws for an
    // index past the last row.
    void openMap(int index) { tapIn(*rows().at(static_cast<std::size_t>(index)), "name_mc"); }
    [[nodiscard]] bool mapOpen() const { return Globals::MAP_WEB_VIEW && panel()->visible(); }
    // Not the plain opposite of mapOpen(): a view that has left the global but still counts as
    // live makes both of them false.
    [[nodiscard]] bool noMap() const { return !Globals::MAP_WEB_VIEW && !panel()->visible() && liveViews() == 0; }

    rt::LogCapture log;
};

TEST_F(AccomodationTest, OneRowPerShippedHotelWithItsTextsAndItsSnippet)
{
    show();
    const auto& hotels = *Globals::HOTEL_XMLLIST;
    const auto shown = rows();
    // Pins the number of hotels in the shipped file, so adding or removing one there means
    // changing it here. The next check holds for a list of any length.
    ASSERT_EQ(shown.size(), 10u);
    ASSERT_EQ(shown.size(), hotels.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Hotel_Comp& row = *shown[i];
        EXPECT_EQ(row.text("name_txt"), hotels[i].attributeText("name")) << i;
        auto name = row.child<rt::Container>("name_mc")->child<rt::TextField>("name_txt");
        EXPECT_EQ(name->textFormat().bold, true) << i;
        for (const char* field : { "location", "phone", "email", "website" })
            EXPECT_EQ(row.text(std::string(field) + "_txt"), hotels[i].attributeText(field)) << i << field;
        // The snippet without the line break and tabs around its CDATA section.
        EXPECT_EQ(row.text("iframe_txt").rfind("<iframe src=\"https://", 0), 0u) << i;
        // A line break or tab left over from the file would stand here as the last character.
        EXPECT_EQ(row.text("iframe_txt").back(), '>') << i;
        // A web address that wraps (one shipped address does) pushes the buttons down in the card.
        auto web = row.field("website_txt");
        // Each button must start at or below the bottom of the web address and end inside the
        // card, so a card that fails to grow with a wrapped address shows up here.
        for (const char* button : Hotel_Comp::BUTTONS) {
            const auto b = row.child(button);
            EXPECT_GE(b->y(), web->y() + web->height()) << i << button;
            EXPECT_LE(b->y() + b->height(), row.child("card_bg")->height()) << i << button;
        }
    }
    // The panel is already there while hidden, but no web view exists until a row's name is
    // tapped.
    EXPECT_EQ(Globals::IFRAME_MC, panel());
    EXPECT_FALSE(panel()->visible());
    EXPECT_EQ(liveViews(), 0);
}

// Holds three records: row 0 has every text and a snippet, row 1 has nothing but a name, and row 2
// has a web address of a scheme the opener refuses. The parser turns &amp; into &, which is why
// the expected address below reads ref=congress&lang=en.
const char* const TWO_HOTELS = R"(<hotels>
  <option name="Spaced Inn" location="Quay 1" phone="+44 20 7946 0101" email="desk@spaced.example"
          website="https://spaced.example/book?ref=congress&amp;lang=en">
    <![CDATA[<iframe src="https://maps.example.org/embed?q=spaced" width="600" height="450"></iframe>]]>
  </option>
  <option name="Bare Lodge"/>
  <option name="Odd Scheme Hotel" website="javascript:alert(1);"/>
</hotels>)";

TEST_F(AccomodationTest, ALongNameWrapsAndItsRowGrowsByWhatTheNameGrew)
{
    // The two records differ in the name alone, so a difference between the rows' heights can come
    // only from the name.
    showWith(R"(<hotels>
  <option name="Short Inn" location="Quay 1" phone="1" email="a@b.example" website="https://a.example/"/>
  <option name="The Grand Harbour View Hotel and Conference Residence of the Old Lanvale Quays"
          location="Quay 1" phone="1" email="a@b.example" website="https://a.example/"/>
</hotels>)");
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 2u);
    auto name
        = [](const Hotel_Comp& row) { return row.child<rt::Container>("name_mc")->child<rt::TextField>("name_txt"); };
    EXPECT_EQ(name(*shown[0])->numLines(), 1);
    // Fatal, because the measurements below mean nothing unless the second name really wraps.
    ASSERT_GE(name(*shown[1])->numLines(), 2);
    // If the name field were 40 high on one line and 80 on two, grown would be 40, and the second
    // row would have to be 39 to 41 higher than the first.
    const double grown = name(*shown[1])->height() - name(*shown[0])->height();
    EXPECT_GT(grown, 0);
    EXPECT_NEAR(shown[1]->height() - shown[0]->height(), grown, 1.0);
    // Everything below the name moved down by as much, inside the card.
    for (const char* child : { "location_txt", "phone_txt", "website_txt", "call_btn" })
        EXPECT_NEAR(shown[1]->child(child)->y() - shown[0]->child(child)->y(), grown, 0.5) << child;
    const auto nameMc = shown[1]->child("name_mc");
    // The text field's y counts from name_mc, so both offsets are added to reach the row's own
    // coordinates. The location may overlap the field's bottom edge by up to 10.
    EXPECT_GE(
        shown[1]->child("location_txt")->y(), nameMc->y() + name(*shown[1])->y() + name(*shown[1])->height() - 10);
    EXPECT_NEAR(shown[1]->child("card_bg")->height() - shown[0]->child("card_bg")->height(), grown, 1.0);
    // The rows follow one another as tall as they are.
    EXPECT_NEAR(shown[1]->y(), shown[0]->y() + shown[0]->height(), 1.0);
}

TEST_F(AccomodationTest, RowActionsHandTheOpenerTheRowsTextsAsTheyStand)
{
    // An empty expected address stands for a refusal: nothing may be recorded and exactly one
    // refusal line is logged. Any other value must be the only address recorded, with no refusal
    // line.
    struct Case {
        const char* name;
        int row;
        const char* control;
        std::string expected;
    };
    const Case cases[] = {
        { "phoneWithSpaces", 0, "call_btn", "tel:+44 20 7946 0101" },
        { "email", 0, "email_btn", "mailto:desk@spaced.example" },
        { "website", 0, "website_btn", "https://spaced.example/book?ref=congress&lang=en" },
        { "noEmail", 1, "email_btn", "mailto:" }, { "noPhone", 1, "call_btn", "tel:" },
        { "websiteOfAnotherScheme", 2, "website_btn", "" }, // refused: nothing opens
    };
    showWith(TWO_HOTELS);
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 3u);
    for (const Case& c : cases) {
        // Both records would otherwise add up over the cases, and the checks below are meant for a
        // single tap.
        platform::UrlOpener::clearOpened();
        log.clear();
        tapIn(*shown[static_cast<std::size_t>(c.row)], c.control);
        EXPECT_EQ(opened(), c.expected.empty() ? std::vector<std::string> {} : std::vector<std::string> { c.expected })
            << c.name;
        EXPECT_EQ(log.count("UrlOpener: refused "), c.expected.empty() ? 1 : 0) << c.name;
    }
    // The row's fields are read at the tap, not the record.
    shown[0]->field("phone_txt")->setText("+44-20-7946-0199");
    platform::UrlOpener::clearOpened();
    tapIn(*shown[0], "call_btn");
    EXPECT_EQ(opened(), std::vector<std::string> { "tel:+44-20-7946-0199" });
    EXPECT_EQ(host->currentScreen(), Screens::ACCOMMODATION);
    EXPECT_EQ(liveViews(), 0);
}

// A press that has become a drag of the list is a tap on nothing, even when it is lifted over
// the control it began on (which moved with the finger).
TEST_F(AccomodationTest, APressDraggedAndLiftedOverTheSameControlTriggersNothing)
{
    show();
    const auto shown = rows();
    ASSERT_GE(shown.size(), 2u);
    auto button = shown[1]->child("call_btn");
    const rt::Rect b = button->stageBounds();
    const rt::Point start { b.x + b.width / 2, b.y + b.height / 2 };
    app.stage->pointerDown(start);
    // Six moves of 10 carry the finger 60 upwards, in steps as a real drag would come.
    for (int dy = 10; dy <= 60; dy += 10)
        app.stage->pointerMove({ start.x, start.y - dy });
    const rt::Rect moved = button->stageBounds();
    EXPECT_LT(moved.y, b.y); // the list followed the finger
    // The lift is aimed at where the button is now, not at the last move. With a button at y 800
    // and 80 high, the press is at 840; if the list followed all 60, the button is at 740 and the
    // lift at 780, its middle again.
    app.stage->pointerUp({ start.x, moved.y + moved.height / 2 });
    EXPECT_EQ(opened(), std::vector<std::string> {});
}

TEST_F(AccomodationTest, ASecondMapReplacesTheFirstAndOneCloseLeavesNone)
{
    show();
    const auto shown = rows();
    openMap(0);
    EXPECT_EQ(log.count("iframe_txt:  " + shown[0]->text("iframe_txt")), 1);
    ASSERT_TRUE(mapOpen());
    // Keeps the first view's object alive, so that it can still be asked for its state once the
    // global points to the second.
    std::shared_ptr<platform::WebView> first = Globals::MAP_WEB_VIEW;
    EXPECT_TRUE(first->hasViewport());
    ASSERT_TRUE(waitUntil([&] { return log.count(MAP_LOADED) >= 1; }, PAGE_MS));

    openMap(1);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_FALSE(first->hasViewport());
    EXPECT_NE(Globals::MAP_WEB_VIEW, first);
    EXPECT_TRUE(mapOpen());
    // The test still holds the first view, so a count of 1 shows that disposal takes a view out of
    // the count, not the end of its last reference.
    EXPECT_EQ(liveViews(), 1);
    // The log is not cleared between the maps, so the second page brings the total to 2.
    ASSERT_TRUE(waitUntil([&] { return log.count(MAP_LOADED) >= 2; }, PAGE_MS));

    app.tap("close_btn");
    EXPECT_TRUE(noMap());
    EXPECT_EQ(host->currentScreen(), Screens::ACCOMMODATION);
}

TEST_F(AccomodationTest, MapLoadedIsWrittenOncePerLoadedPage)
{
    show();
    // Replaced before its page could load: that page is never reported.
    openMap(0);
    openMap(1);
    ASSERT_TRUE(waitUntil([&] { return log.count(MAP_LOADED) >= 1; }, PAGE_MS));
    app.tap("close_btn");
    // One page has been reported by now, so the loop starts at 2; pages % 2 then opens rows 0, 1
    // and 0.
    for (int pages = 2; pages <= 4; ++pages) {
        openMap(pages % 2);
        // The page must be in before the map is closed, because a page dropped on its way is not
        // reported and the total would fall short.
        ASSERT_TRUE(waitUntil([&] { return log.count(MAP_LOADED) >= pages; }, PAGE_MS));
        app.tap("close_btn");
        EXPECT_TRUE(noMap());
    }
    // One page before the loop and three in it make 4 loads. The snippet line is written at every
    // opening, including the one replaced early, so it comes to 2 + 3 = 5.
    EXPECT_EQ(log.count(MAP_LOADED), 4);
    EXPECT_EQ(log.count("iframe_txt:  "), 5);
}

TEST_F(AccomodationTest, ARecordWithoutTextOpensAPageOfTwoEmptyBlocks)
{
    showWith(TWO_HOTELS);
    // Row 1 has no snippet, yet opening it still logs the snippet line and loads a page that is
    // reported like any other.
    openMap(1);
    EXPECT_EQ(log.count("iframe_txt:  "), 1);
    ASSERT_TRUE(waitUntil([&] { return log.count(MAP_LOADED) == 1; }, PAGE_MS));
    EXPECT_TRUE(mapOpen());
}

TEST_F(AccomodationTest, TheBackKeyClosesAnOpenMapAndStaysThenShowsHome)
{
    show();
    openMap(0);
    ASSERT_TRUE(mapOpen());
    // The map takes the first press and the screen stays; only the second press, with no map open,
    // leaves the list.
    pressBack();
    EXPECT_EQ(host->currentScreen(), Screens::ACCOMMODATION);
    EXPECT_TRUE(noMap());
    pressBack();
    EXPECT_EQ(host->currentScreen(), Screens::HOME);
}

class HotelButtons : public AccomodationTest, public testing::WithParamInterface<const char*> { };

TEST_P(HotelButtons, LeaveForHomeWithNoMapLeftOver)
{
    show();
    openMap(0);
    // Leaving the screen empties the global, so this reference is what lets the test see that the
    // view was disposed and not just dropped.
    std::shared_ptr<platform::WebView> view = Globals::MAP_WEB_VIEW;
    ASSERT_TRUE(waitUntil([&] { return log.count(MAP_LOADED) >= 1; }, PAGE_MS));
    app.tap(GetParam());
    EXPECT_EQ(host->currentScreen(), Screens::HOME);
    // The global is checked directly because noMap() looks for the panel on the current screen,
    // which is the home screen by now.
    EXPECT_FALSE(Globals::MAP_WEB_VIEW);
    EXPECT_TRUE(view->isDisposed());
    EXPECT_EQ(liveViews(), 0);
}

INSTANTIATE_TEST_SUITE_P(BackAndHome, HotelButtons, testing::Values("back_btn", "home_btn"));

TEST_F(AccomodationTest, AFileWithoutHotelsGivesAnEmptyListThatBackStillLeaves)
{
    // The text parses, but its one child is not an option, so the list handed to the screen exists
    // and is empty.
    showWith("<hotels><other/></hotels>");
    EXPECT_TRUE(rows().empty());
    app.tap("back_btn");
    EXPECT_EQ(host->currentScreen(), Screens::HOME);
}

} // namespace
