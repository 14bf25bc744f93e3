// The rules that keep a page from trapping the user, with the real web view over the real
// window and input sent to the window as Qt's test events: the back key after a click in a
// page, page dialogs and windows refused, error pages, links out of http, the drawing scale.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <set>

#include "host/Main.h"
#include "host/Screen.h"
#include "info/Hotel_Comp.h"
#include "runtime/Log.h"
#include "tests/info_web/HeldPage.h"
#include "tests/info_web/WebScreenFixture.h"

namespace {

const char* const PAGE = CONTACT_PAGE;
constexpr int PAGE_MS = 30000;

class WebViewRules : public WindowedWebTest {
protected:
    // The contact screen with this page as the server's answer, shown once it has arrived.
    void showContactPage(const std::string& html, int status = 200)
    {
        showContactHeld();
        held.answer(PAGE, html, status);
        ASSERT_TRUE(waitUntil([&] { return Globals::WEBVIEW->showing(); }, PAGE_MS));
    }

    // Where the current view lies in the window, and a point in it at CSS pixels of its page.
    [[nodiscard]] QRect viewRect(const std::string& holder) const
    {
        return window->toWindow(app.find(holder)->stageBounds());
    }
    [[nodiscard]] static QPoint inPage(const QRect& view, const platform::WebView& web, double cssX, double cssY)
    {
        return view.topLeft() + QPoint(int(cssX * web.zoomFactor()), int(cssY * web.zoomFactor()));
    }

    // Clicks the window where a user would, and waits until the page has the keyboard.
    [[nodiscard]] bool clickIntoPage(QPoint point)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
        return waitUntil(
            [&] {
                QWidget* focus = QApplication::focusWidget();
                return focus && focus != window.get() && window->isAncestorOf(focus);
            },
            PAGE_MS);
    }
    void backKey() { QTest::keyClick(window->windowHandle(), Qt::Key_Escape); }

    [[nodiscard]] static int visibleWindows()
    {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown += w->isVisible() ? 1 : 0;
        return shown;
    }

    rt::LogCapture log;
};

const char* const PLAIN_PAGE = "<!DOCTYPE html><html><body style='margin:0'>"
                               "<div style='height:2000px'><p>Secretariat</p><input id=i></div></body></html>";

TEST_F(WebViewRules, TheBackKeyReachesTheHostAfterAClickHasGivenTheContactPageTheFocus)
{
    showContactPage(PLAIN_PAGE);
    ASSERT_TRUE(clickIntoPage(viewRect("map_mc").center()));
    backKey();
    EXPECT_EQ(host->currentScreen(), Screens::HOME);
    EXPECT_FALSE(Globals::WEBVIEW);
    EXPECT_EQ(liveViews(), 0);
}

TEST_F(WebViewRules, TheBackKeyClosesAMapThatHasTheFocusThenLeavesTheList)
{
    host->showScreen(Screens::ACCOMMODATION);
    app.tapObject(*all<Hotel_Comp>(*host->screen()).at(0)->child("name_mc"));
    ASSERT_TRUE(waitUntil([&] { return Globals::MAP_WEB_VIEW && Globals::MAP_WEB_VIEW->showing(); }, PAGE_MS));
    ASSERT_TRUE(clickIntoPage(viewRect("map_holder_mc").center()));
    backKey();
    EXPECT_EQ(host->currentScreen(), Screens::ACCOMMODATION);
    EXPECT_FALSE(Globals::MAP_WEB_VIEW);
    EXPECT_FALSE(host->screen()->child("map_mc")->visible());
    backKey();
    EXPECT_EQ(host->currentScreen(), Screens::HOME);
}

TEST_F(WebViewRules, PageDialogsAndNewWindowsAreRefusedEachWithOneLine)
{
    const std::string page = "<!DOCTYPE html><html><body><p id=p>page</p><script>"
                             "alert('a');"
                             "var c = confirm('b');"
                             "var p = prompt('c', 'd');"
                             "var w = window.open('"
        + std::string("http://127.0.0.1:1/other")
        + "');"
          "document.getElementById('p').textContent = c + ' ' + p + ' ' + w;"
          "</script></body></html>";
    showContactPage(page);
    const std::vector<std::string> refused = { "alert()", "confirm()", "prompt()", "a new window" };
    ASSERT_TRUE(waitUntil([&] { return log.count("WebView: refused ") >= int(refused.size()); }, PAGE_MS));
    std::vector<std::string> lines;
    for (const std::string& line : log.lines())
        if (line.rfind("WebView: refused ", 0) == 0)
            lines.push_back(line);
    ASSERT_EQ(lines.size(), refused.size());
    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_EQ(lines[i].rfind("WebView: refused " + refused[i] + " from http://127.0.0.1:", 0), 0u) << lines[i];
    EXPECT_EQ(visibleWindows(), 1); // the app's window, nothing over it or beside it
    // The page went on after its dialogs, and the screen works as after any page.
    ASSERT_TRUE(tapUntilLeft(Screens::CONTACT, "back_btn"));
    EXPECT_EQ(host->currentScreen(), Screens::HOME);
}

// The web engine's own desktop dialogs for a page, here its colour chooser, are closed too.
TEST_F(WebViewRules, TheEnginesOwnDialogsForAPageAreRefusedToo)
{
    showContactPage("<!DOCTYPE html><html><body style='margin:0'><input type=color "
                    "style='position:absolute;left:0;top:0;width:300px;height:60px'></body></html>");
    const QRect view = viewRect("map_mc");
    const QPoint at = inPage(view, *Globals::WEBVIEW, 150, 30);
    for (int attempt = 0; attempt < 20 && log.count("WebView: refused a dialog") == 0; ++attempt) {
        QTest::mouseMove(window->windowHandle(), at);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        (void)waitUntil([&] { return log.count("WebView: refused a dialog") > 0; }, 1000);
    }
    EXPECT_EQ(log.count("WebView: refused a dialog ("), 1);
    EXPECT_TRUE(waitUntil([&] { return visibleWindows() == 1; }, PAGE_MS));
    ASSERT_TRUE(tapUntilLeft(Screens::CONTACT, "back_btn"));
}

class ErrorPages : public WebViewRules, public testing::WithParamInterface<int> { };

TEST_P(ErrorPages, AnErrorPageTheServerAnsweredIsAFinishedLoad)
{
    showContactPage("<!DOCTYPE html><html><body><h1>Not here</h1></body></html>", GetParam());
    ASSERT_TRUE(tapUntilLeft(Screens::CONTACT, "home_btn"));
    EXPECT_EQ(host->currentScreen(), Screens::HOME);
    EXPECT_EQ(liveViews(), 0);
}

INSTANTIATE_TEST_SUITE_P(Status, ErrorPages, testing::Values(404, 500));

TEST_F(WebViewRules, APageNoServerAnswersKeepsTheLoadingTextAndOnlyTheBackKeyLeaves)
{
    Globals::SERVER_URL = "http://127.0.0.1:1/"; // nothing listens there
    host->showScreen(Screens::CONTACT);
    std::shared_ptr<platform::WebView> view = Globals::WEBVIEW;
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return view->loadsReported() > 0; }, PAGE_MS));
    app.tap("back_btn");
    app.tap("home_btn");
    EXPECT_EQ(host->currentScreen(), Screens::CONTACT);
    EXPECT_FALSE(view->showing());
    EXPECT_TRUE(app.find("loading_txt")->visible());
    backKey();
    EXPECT_EQ(host->currentScreen(), Screens::HOME);
    EXPECT_EQ(liveViews(), 0);
}

// (file: and data: links the engine itself refuses in a web page, before any navigation;
// the opener's own refusal of them is tested on the opener.)
TEST_F(WebViewRules, LinksOutOfHttpGoToTheUrlOpenerWhichHandsOnOnlyTelAndMailto)
{
    struct Link {
        const char* name;
        const char* href;
        bool opens; // else refused by the opener, with its one line
    };
    const Link links[] = {
        { "tel", "tel:+44-20-7946-0321", true },
        { "mailto", "mailto:desk@morvil2017.example", true },
        { "unknown", "foo:bar", false },
        { "sms", "sms:+442079460321", false },
    };
    std::string page = "<!DOCTYPE html><html><body style='margin:0'>";
    for (std::size_t i = 0; i < std::size(links); ++i)
        page += "<a href='" + std::string(links[i].href) + "' style='position:absolute;left:0;top:"
            + std::to_string(i * 50) + "px;width:300px;height:40px;display:block'>" + links[i].name + "</a>";
    showContactPage(page + "</body></html>");
    const QRect view = viewRect("map_mc");
    auto click = [&](std::size_t i) {
        const QPoint at = inPage(view, *Globals::WEBVIEW, 150, double(i * 50 + 20));
        QTest::mouseMove(window->windowHandle(), at);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    };
    auto wasOpened = [&](const std::string& href) {
        const auto all = opened();
        return std::count(all.begin(), all.end(), href) > 0;
    };
    std::set<std::string> openedHrefs, refusedLines;
    for (const Link& link : links) {
        SCOPED_TRACE(link.name);
        const std::string refused = "UrlOpener: refused " + std::string(link.href);
        (link.opens ? openedHrefs : refusedLines).insert(link.opens ? link.href : refused);
        // A click the engine is not ready for is lost or comes late (the first ones, before
        // the page can be hit, and now and then one soon after another), so the link is
        // clicked until it has been followed.
        bool followed = false;
        for (int attempt = 0; attempt < 20 && !followed; ++attempt) {
            click(std::size_t(&link - links));
            followed = waitUntil([&] { return wasOpened(link.href) || log.count(refused) > 0; }, 1000);
        }
        ASSERT_TRUE(followed);
        EXPECT_EQ(host->currentScreen(), Screens::CONTACT);
        EXPECT_EQ(visibleWindows(), 1);
    }
    // Only tel: and mailto: were handed on; the others gave the opener's line and nothing more.
    const auto handedOn = opened();
    EXPECT_EQ(std::set<std::string>(handedOn.begin(), handedOn.end()), openedHrefs);
    std::set<std::string> lines;
    for (const std::string& line : log.lines())
        if (line.rfind("UrlOpener: ", 0) == 0)
            lines.insert(line);
    EXPECT_EQ(lines, refusedLines);
}

TEST_F(WebViewRules, UntilThePageHasComeTheLayoutsLoadingTextShowsNotTheView)
{
    showContactHeld();
    std::shared_ptr<platform::WebView> view = Globals::WEBVIEW;
    EXPECT_TRUE(view->hasViewport());
    EXPECT_FALSE(view->showing());
    held.answer(PAGE, PLAIN_PAGE);
    EXPECT_TRUE(waitUntil([&] { return view->showing(); }, PAGE_MS));
}

// The contact view is 1000 layout pixels wide, so 1000 * 400 / 1080 CSS pixels; the map
// view fits the snippets' 600-pixel frames to its width.
TEST_F(WebViewRules, PagesAreDrawnAtAPhonesScaleAtEveryWindowSize)
{
    const double contactCss = 1000 * platform::WebView::PHONE_CSS_WIDTH / 1080;
    showContactPage(PLAIN_PAGE);
    const QSize sizes[] = { QSize(540, 960), QSize(1080, 1920), QSize(720, 1280) };
    for (const QSize size : sizes) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        EXPECT_NEAR(viewRect("map_mc").width() / Globals::WEBVIEW->zoomFactor(), contactCss, 1.0);
    }
    pressBack();
    host->showScreen(Screens::ACCOMMODATION);
    app.tapObject(*all<Hotel_Comp>(*host->screen()).at(0)->child("name_mc"));
    for (const QSize size : sizes) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        EXPECT_NEAR(viewRect("map_holder_mc").width() / Globals::MAP_WEB_VIEW->zoomFactor(), 600, 1.0);
    }
}

} // namespace
