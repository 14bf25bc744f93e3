// The welcome, about, faculty and highlights screens in the real app offscreen: their texts
// and fields, scrolling within the placeholder, and the ways back to the home screen.
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/Main.h"
#include "info/About.h"
#include "info/ContentScreen.h"
#include "info/Highlight.h"
#include "platform/Application.h"
#include "runtime/Layout.h"
#include "runtime/ManualClock.h"
#include "runtime/Stage.h"
#include "tests/support/AppFixture.h"
#include "touchlist/controls/TouchList.h"

namespace {

// Checks the markup of two fixed texts as plain strings, then drives the running app to see how
// four screens present their content. The fixture starts the app on the first show() and keeps it,
// so one test can walk through several screens in turn. Its accessors look up the current screen
// afresh on each call, so they follow the latest show(). Scrolling tests call drag() and then
// settle(), because the clock moves when the test moves it and the list needs that time to come to
// rest.
std::vector<std::string> split(const std::string& text, char by)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    // getline gives no empty piece after a final separator: with a comma, "a,b," gives two pieces,
    // while "a,,b" gives three, the middle one empty. Empty text gives no pieces.
    for (std::string line; std::getline(in, line, by);)
        out.push_back(line);
    return out;
}

std::string withoutTags(const std::string& html) { return std::regex_replace(html, std::regex("<[^>]*>"), ""); }

bool plainAscii(const std::string& text)
{
    // Read as unsigned, a byte of a multi-byte UTF-8 character such as 0xC3 counts as 195 and
    // fails the upper bound. Tabs and carriage returns fail too, as the newline is the one control
    // character let through.
    for (unsigned char c : text)
        if (c > 126 || (c < 32 && c != '\n'))
            return false;
    // An ampersand would begin an HTML entity, which withoutTags() leaves undecoded, so the
    // stripped text would differ from what a field shows.
    return text.find('&') == std::string::npos;
}

// The highlights' lines: H a heading, P a plain line.
const std::string PATTERN = "HPHPHPHPHHPHPHPHHH";

TEST(FixedTexts, TheHighlightsTextHasEighteenLinesOfHeadingsAndDescriptions)
{
    const std::string text = Highlight::myStr;
    EXPECT_TRUE(plainAscii(text));
    // split() drops an empty last piece, so a trailing newline would not show in the line count
    // below.
    EXPECT_NE(text.back(), '\n');
    const auto lines = split(text, '\n');
    // Fatal, because the loop uses each line's index to read PATTERN.
    ASSERT_EQ(lines.size(), PATTERN.size());
    const std::regex heading(R"(<b><font size="42">([^<]*)</font></b>)");
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        std::smatch m;
        if (PATTERN[i] == 'H') {
            // The whole line has to match, so words outside the tags or a further tag inside them
            // fail. m[1] is the heading without its markup.
            ASSERT_TRUE(std::regex_match(lines[i], m, heading)) << lines[i];
            EXPECT_GE(m[1].length(), 8);
            EXPECT_LE(m[1].length(), 45);
        } else {
            EXPECT_EQ(lines[i].find('<'), std::string::npos) << lines[i];
            EXPECT_GE(lines[i].size(), 30u);
            EXPECT_LE(lines[i].size(), 164u);
        }
    }
}

TEST(FixedTexts, TheAboutTextIsOneParagraphOfTenSentencesWithFiveBluePhrases)
{
    const std::string html = About::myString;
    EXPECT_TRUE(plainAscii(html));
    EXPECT_EQ(html.find('\n'), std::string::npos);
    const std::string plain = withoutTags(html);
    EXPECT_GT(plain.size(), 1400u);
    EXPECT_LT(plain.size(), 1600u);
    // A full stop counts when white space or the end of the text follows, so one inside a number
    // such as 2.5 does not.
    const std::regex sentenceEnd(R"([.](\s|$))");
    EXPECT_EQ(std::distance(std::sregex_iterator(plain.begin(), plain.end(), sentenceEnd), std::sregex_iterator()), 10);

    // The phrases, and the sentence each lies in (counting from 1).
    const std::regex phrase("<font color='#3b5999'><b>([^<]*)</b></font>");
    std::vector<int> sentences;
    size_t longest = 0, longestAt = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), phrase); it != std::sregex_iterator(); ++it) {
        // Cutting at the phrase's opening tag and stripping the rest leaves the readable text
        // ahead of it. Three sentence ends in there put the phrase in sentence 4.
        const std::string before = withoutTags(html.substr(0, it->position()));
        int sentence = 1
            + static_cast<int>(
                std::distance(std::sregex_iterator(before.begin(), before.end(), sentenceEnd), std::sregex_iterator()));
        sentences.push_back(sentence);
        // The phrase was pushed just before, so size() is its position counted from 1. With a
        // strict comparison the first of equally long phrases is kept.
        if ((*it)[1].length() > static_cast<long>(longest)) {
            longest = (*it)[1].length();
            longestAt = sentences.size();
        }
    }
    EXPECT_EQ(sentences, (std::vector<int> { 1, 4, 5, 7, 10 }));
    EXPECT_EQ(longestAt, 4u) << "the international bodies are the longest phrase";
    // Nine sentences end before the last phrase and ten in the whole text, so the closing full
    // stop is inside the bold tags.
    EXPECT_TRUE(html.ends_with("</b></font>"));
    EXPECT_EQ(withoutTags(std::regex_replace(html, phrase, "")).find('<'), std::string::npos);
}

// The app on the test clock, showing one of the four screens.
class ContentScreens : public testing::Test {
protected:
    // Starts the app on first use, which lets a test set up the platform before its first call.
    // Later calls switch screens in the same app.
    void show(ScreenId id)
    {
        if (!app.main)
            app.startApp();
        app.main->showScreen(id);
    }
    // Casting to a reference throws when another kind of screen is showing, so a wrong screen
    // fails the test at once.
    [[nodiscard]] ContentScreen& screen() const { return dynamic_cast<ContentScreen&>(*app.main->screen()); }
    [[nodiscard]] TouchList& list() const { return *screen().touchList(); }
    [[nodiscard]] double contentHeight() const { return list().list->childAt(0)->height(); }
    [[nodiscard]] double areaHeight() const { return list().contentBounds().height; }
    // 0 is the top, and the value falls below 0 as the content moves up.
    [[nodiscard]] double scroll() const { return list().list->y(); }
    // A finger pressed in the middle of the list, moved by dy in steps, lifted there.
    void drag(double dy)
    {
        // Pointer events take stage coordinates, hence the stage bounds and not the list's own.
        rt::Rect area = list().stageBounds();
        rt::Point from { area.x + area.width / 2, area.y + area.height / 2 };
        app.stage->pointerDown(from);
        for (int i = 1; i <= 5; ++i) {
            // Time passes between the moves, 80 in all, so the gesture has a speed. The fifth move
            // already reaches dy, and the release adds no distance.
            clock.advance(16);
            app.stage->pointerMove({ from.x, from.y + dy * i / 5 });
        }
        app.stage->pointerUp({ from.x, from.y + dy });
    }
    // Advances the clock by 3960, enough for the motion after a release to finish before a
    // position is checked.
    void settle() { clock.advance(33 * 120); }

    // Members are destroyed in reverse order, so the clock also outlives the app.
    rt::ManualClock clock; // before the app: its timers run on this clock
    AppFixture app;
};

// name labels the traces and the parameterised tests, while symbol builds a separate copy of the
// screen's layout to compare with.
struct ScreenCase {
    const char* name;
    ScreenId id;
    const char* symbol;
};

const ScreenCase SCREENS[] = { { "welcome", Screens::WELCOME, "Welcome" }, { "about", Screens::ABOUT, "About" },
    { "faculty", Screens::FACULTY, "Faculty" }, { "highlights", Screens::HIGHLIGHTS, "Highlight" } };

TEST_F(ContentScreens, EachShowsOneItemInAListAsLargeAsItsPlaceholderAsDrawn)
{
    for (const ScreenCase& c : SCREENS) {
        SCOPED_TRACE(c.name);
        show(c.id);
        // A fresh copy gives the placeholder's size as laid out, since the one on the screen
        // already holds the list.
        auto drawn = rt::Layout::createAs<rt::Container>(c.symbol)->child<rt::Container>("scroller_mc");
        auto holder = screen().child<rt::Container>("scroller_mc");
        EXPECT_EQ(list().parent(), holder.get());
        EXPECT_EQ(list().contentBounds().width, drawn->width());
        EXPECT_EQ(list().contentBounds().height, drawn->height());
        EXPECT_EQ(list().verticalGap, 0);
        ASSERT_EQ(list().list->numChildren(), 1);
        EXPECT_EQ(list().list->childAt(0)->y(), 0);
        // A tap on the content does nothing.
        app.tapObject(*list().list->childAt(0));
        EXPECT_EQ(app.main->currentScreen(), c.id);
    }
}

TEST_F(ContentScreens, TheHighlightsFieldLaysOutEighteenLinesHeadingsBoldAt42)
{
    show(Screens::HIGHLIGHTS);
    auto field = screen().textField();
    ASSERT_TRUE(field);
    auto holder = std::dynamic_pointer_cast<rt::Container>(list().list->childAt(0));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->name(), "scroller_txt");
    EXPECT_EQ(field->parent(), holder.get());
    EXPECT_EQ(field->x(), 0);
    EXPECT_EQ(field->y(), 0);
    EXPECT_EQ(field->boxWidth(), 1000);
    EXPECT_EQ(field->defaultTextFormat().font, "Open Sans");
    EXPECT_EQ(field->defaultTextFormat().align, rt::TextFormat::Align::Left);
    EXPECT_TRUE(field->wordWrap());
    EXPECT_FALSE(field->multiline());
    EXPECT_FALSE(field->selectable());
    EXPECT_EQ(field->autoSize(), rt::TextField::AutoSize::Left);

    const auto lines = split(field->text(), '\n');
    const auto expected = split(withoutTags(Highlight::myStr), '\n');
    ASSERT_EQ(lines, expected);
    // Each line starts a new line; the long ones wrap onto more.
    EXPECT_GT(field->numLines(), 18);
    // The box grows with the wrapped text: the text's height plus one gutter above and one below.
    EXPECT_NEAR(field->boxHeight(), field->textHeight() + 2 * rt::TextField::GUTTER, 1);
    int begin = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i]);
        // Byte counts serve as character positions because the text is plain ASCII. A first line
        // of 20 characters covers 0 up to 20, and the next begins at 21, past the newline.
        const int end = begin + static_cast<int>(lines[i].size());
        rt::TextFormat f = field->textFormat(begin, end);
        const bool heading = PATTERN[i] == 'H';
        EXPECT_EQ(f.bold, heading);
        EXPECT_EQ(f.size, heading ? 42 : 37);
        EXPECT_EQ(f.color, 0x000000u);
        begin = end + 1;
    }
}

TEST_F(ContentScreens, TheAboutFieldIsJustifiedWithFiveBoldBlueRuns)
{
    show(Screens::ABOUT);
    auto field = screen().textField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->boxWidth(), 960);
    EXPECT_EQ(field->textFormat().align, rt::TextFormat::Align::Justify);
    EXPECT_EQ(field->textFormat().size, 35);
    EXPECT_EQ(field->textFormat().font, "Open Sans");
    EXPECT_EQ(field->autoSize(), rt::TextField::AutoSize::Center);
    EXPECT_TRUE(field->wordWrap());
    EXPECT_FALSE(field->multiline());
    EXPECT_FALSE(field->selectable());
    EXPECT_EQ(field->x(), 0);
    EXPECT_EQ(field->text().find('\n'), std::string::npos);

    struct Run {
        int begin, end;
    };
    // Runs are half-open. Bold characters at 10, 11 and 12 grow one run from {10, 11} to {10, 13}.
    // Two phrases that touched would merge, so finding five also shows that other text separates
    // them.
    std::vector<Run> bold;
    for (int i = 0; i < field->length(); ++i) {
        rt::TextFormat f = field->textFormat(i);
        if (f.bold.value_or(false)) {
            EXPECT_EQ(f.color, 0x3B5999u) << i;
            if (!bold.empty() && bold.back().end == i)
                bold.back().end = i + 1;
            else
                bold.push_back({ i, i + 1 });
        } else {
            EXPECT_EQ(f.color, 0x4A4A4Au) << i;
        }
    }
    ASSERT_EQ(bold.size(), 5u);
    EXPECT_EQ(bold.back().end, field->length()) << "the last phrase ends the text";
    EXPECT_EQ(field->text().substr(bold[2].begin, bold[2].end - bold[2].begin), "Morvil Lanvale 2017");
}

TEST_F(ContentScreens, ContentTallerThanThePlaceholderScrollsWithinIt)
{
    for (ScreenId id : { Screens::WELCOME, Screens::FACULTY }) {
        SCOPED_TRACE(id);
        show(id);
        ASSERT_GT(contentHeight(), areaHeight());
        // The offset at which the content's end meets the bottom of the area: an area of 1000 and
        // content of 1500 give -500.
        const double lowest = areaHeight() - contentHeight();
        drag(-600);
        EXPECT_LT(scroll(), -500);
        settle();
        // A fling may carry on after the release, so any rest position within the range is
        // accepted here.
        EXPECT_LE(scroll(), 0);
        EXPECT_GE(scroll(), lowest);
        // Flung far past the end, it comes back to rest with the end at the bottom.
        for (int i = 0; i < 6; ++i)
            drag(-1200);
        settle();
        EXPECT_NEAR(scroll(), lowest, 0.5);
        // Pulled down at the top, it springs back to the top.
        for (int i = 0; i < 6; ++i)
            drag(1200);
        settle();
        EXPECT_NEAR(scroll(), 0, 0.5);
    }
}

TEST_F(ContentScreens, ContentThatFitsSpringsBackToTheTop)
{
    for (ScreenId id : { Screens::HIGHLIGHTS, Screens::ABOUT }) {
        SCOPED_TRACE(id);
        show(id);
        // Without this the list could rest away from 0 and the spring-back would not be what is
        // tested.
        ASSERT_LT(contentHeight(), areaHeight());
        drag(-400);
        EXPECT_LT(scroll(), 0);
        settle();
        EXPECT_NEAR(scroll(), 0, 0.5);
        drag(300);
        EXPECT_GT(scroll(), 0);
        settle();
        EXPECT_NEAR(scroll(), 0, 0.5);
    }
}

TEST_F(ContentScreens, ComingBackAfterScrollingShowsTheTop)
{
    show(Screens::FACULTY);
    drag(-800);
    settle();
    // Makes sure the list really was scrolled, or the final check would pass without proving
    // anything.
    ASSERT_LT(scroll(), -100);
    app.tap("back_btn");
    show(Screens::FACULTY);
    // Exact and without settle(): the list has to start at the top, not glide there.
    EXPECT_EQ(scroll(), 0);
}

class WaysHome : public ContentScreens, public testing::WithParamInterface<ScreenCase> { };

TEST_P(WaysHome, BackHomeAndTheBackKeyShowTheHomeScreen)
{
    // Set before show() starts the app.
    platform::Application::instance().setArchitectureOverride("ARM");
    for (const char* way : { "back_btn", "home_btn", "key" }) {
        SCOPED_TRACE(way);
        show(GetParam().id);
        ASSERT_EQ(app.main->currentScreen(), GetParam().id);
        // Compared as a string, since comparing the pointers would not compare the characters.
        if (std::string(way) == "key")
            EXPECT_TRUE(platform::Application::instance().pressKey("back"));
        else
            app.tap(way);
        EXPECT_EQ(app.main->currentScreen(), Screens::HOME);
    }
}

// The row's name ends the test's name, so it has to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    FourScreens, WaysHome, testing::ValuesIn(SCREENS), [](const auto& info) { return std::string(info.param.name); });

} // namespace
