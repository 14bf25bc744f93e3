// The contact screen with its real web view: the page from the configured server, the two
// links, and back, home and the back key, each releasing the view.
#include "host/Main.h"
#include "host/Screen.h"
#include "runtime/TextField.h"
#include "tests/info_web/HeldPage.h"
#include "tests/info_web/WebScreenFixture.h"

namespace {

const char* const PAGE = CONTACT_PAGE;

class ContactTest : public WebScreenTest {
protected:
    // Looks on the screen that is current at the call, so after another showScreen() it finds the
    // new screen's field.
    [[nodiscard]] std::shared_ptr<rt::TextField> field(const std::string& name) const
    {
        return host->screen()->child<rt::TextField>(name);
    }
};

class ContactButtons : public ContactTest, public testing::WithParamInterface<const char*> { };

TEST_P(ContactButtons, DoNothingUntilThePageHasLoadedThenShowHomeAndReleaseTheView)
{
    // The server keeps the page back until answer() below, so the first tap is certain to come
    // before the load.
    showContactHeld();
    std::shared_ptr<platform::WebView> view = Globals::WEBVIEW;
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->hasViewport());
    EXPECT_EQ(liveViews(), 1);

    app.tap(GetParam());
    EXPECT_EQ(host->currentScreen(), Screens::CONTACT);
    // The early tap must leave the very same view in place, neither released nor replaced by a new
    // one.
    EXPECT_EQ(Globals::WEBVIEW, view);
    EXPECT_FALSE(view->isDisposed());

    held.answer(PAGE, "<!DOCTYPE html><html><body><h1>Secretariat</h1></body></html>");
    // The page arrives some time after the answer, so the button is tapped again and again until
    // it works. Taps stop once the contact screen is gone, so none lands on the home screen.
    ASSERT_TRUE(tapUntilLeft(Screens::CONTACT, GetParam()));
    EXPECT_EQ(host->currentScreen(), Screens::HOME);
    EXPECT_FALSE(Globals::WEBVIEW);
    EXPECT_TRUE(view->isDisposed());
    EXPECT_FALSE(view->hasViewport());
    EXPECT_EQ(liveViews(), 0);
}

INSTANTIATE_TEST_SUITE_P(BackAndHome, ContactButtons, testing::Values("back_btn", "home_btn"));

TEST_F(ContactTest, TheBackKeyBeforeThePageHasLoadedReleasesTheViewAndShowsHome)
{
    showContactHeld();
    std::shared_ptr<platform::WebView> view = Globals::WEBVIEW;
    ASSERT_TRUE(view);
    // The page is never answered here: unlike the two buttons, the back key does not wait for it.
    pressBack();
    EXPECT_EQ(host->currentScreen(), Screens::HOME);
    EXPECT_FALSE(Globals::WEBVIEW);
    EXPECT_TRUE(view->isDisposed());
    EXPECT_EQ(liveViews(), 0);
}

TEST_F(ContactTest, EachVisitLoadsTheConfiguredServersPageInANewView)
{
    for (int visit = 1; visit <= 2; ++visit) {
        host->showScreen(Screens::CONTACT);
        // The button works only after the load, so getting away proves that the page came. The
        // request count must then equal the visit, 1 and then 2, which shows that the second visit
        // asked the server again.
        ASSERT_TRUE(tapUntilLeft(Screens::CONTACT, "home_btn"));
        // The server's log line may trail the page by a moment.
        EXPECT_TRUE(waitUntil([&] { return app.server().countRequests(std::string("GET ") + PAGE + " 200") == visit; }))
            << "visit " << visit;
        EXPECT_EQ(liveViews(), 0);
    }
}

// The links work from the start, while the page is still loading.
TEST_F(ContactTest, TheLinksHandTheOpenerTheSiteSettingAndMailtoWithTheAddressAsShown)
{
    // Changes one value in a copy of the running settings, so everything else stays as the app was
    // started with.
    platform::Settings settings = app.settings();
    settings.siteRootUrl = "https://www.site-root.example/home/";
    Globals::configure(settings);
    struct Case {
        const char* name;
        const char* emailText; // nullptr: as the layout draws it
        const char* tapped;
        std::string expected;
    };
    const Case cases[] = {
        { "site", nullptr, "website_txt", settings.siteRootUrl },
        { "layoutEmail", nullptr, "email_txt", "mailto:secretariat@morvil2017.example" },
        { "emailAsShown", " Desk <desk@x.example> ", "email_txt", "mailto: Desk <desk@x.example> " },
        { "emptyEmail", "", "email_txt", "mailto:" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->showScreen(Screens::CONTACT);
        // The text drawn differs from the setting, so the address expected below cannot have been
        // taken from the field.
        EXPECT_NE(field("website_txt")->text(), settings.siteRootUrl);
        // Null keeps the layout's text, while an empty string is a real value that blanks the
        // field and must give a bare mailto:.
        if (c.emailText)
            field("email_txt")->setText(c.emailText);
        platform::UrlOpener::clearOpened();
        app.tap(c.tapped);
        EXPECT_EQ(opened(), std::vector<std::string> { c.expected });
        EXPECT_EQ(host->currentScreen(), Screens::CONTACT);
        // The back key leaves even while the page is loading, so every case starts on a newly
        // shown screen with the layout's own text.
        pressBack();
    }
    EXPECT_EQ(liveViews(), 0);
}

} // namespace
