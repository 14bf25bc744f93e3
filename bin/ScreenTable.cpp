#include "bin/ScreenTable.h"

#include <memory>

#include "app/Home.h"
#include "host/Globals.h"
#include "host/Screen.h"
#include "notices/NotificationDetails.h"
#include "notices/Notifications.h"
#include "platform/WebView.h"
#include "programme/FullDetails.h"
#include "programme/MainTopic.h"
#include "programme/Programme.h"
#include "programme/SubTopic.h"
#include "programme/TopicDetails.h"
#include "runtime/DisplayObject.h"

namespace {

template <typename T>
std::function<std::shared_ptr<Screen>()> make()
{
    return [] { return std::make_shared<T>(); };
}

// The back key on the contact screen lets go of its web view first.
bool releaseContactView()
{
    Globals::releaseWebView(Globals::WEBVIEW);
    return false;
}

// The back key on the hotel list closes an open map and stays; without one it leads back.
bool closeHotelMap()
{
    if (!Globals::MAP_WEB_VIEW)
        return false;
    Globals::releaseWebView(Globals::MAP_WEB_VIEW);
    if (Globals::IFRAME_MC)
        Globals::IFRAME_MC->setVisible(false);
    return true;
}

} // namespace

ScreenTable conferenceScreens()
{
    using namespace Screens;
    // A row without a class shows its layout with only back and home wired.
    // The arrival words belong to the number, not to the screen: screen 3 really writes
    // "MAIN TOPIC" and screen 6 "MY SESSION".
    return {
        { SPLASH, "Splash", {}, EXIT, "SPLASH", {} },
        { HOME, "Home", make<Home>(), EXIT, "HOME", {} },
        { VENUE, "Venue", {}, HOME, "MAIN TOPIC", {} },
        { CONTACT, "Contact", {}, HOME, "SUB TOPIC", releaseContactView },
        { WELCOME, "Welcome", {}, HOME, "FULL DETAILS", {} },
        { DAY_LIST, "Programme", make<Programme>(), HOME, "MY SESSION", {} },
        { HALL_LIST, "MainTopic", make<MainTopic>(), DAY_LIST, nullptr, {} },
        { SESSION_LIST, "SubTopic", make<SubTopic>(), HALL_LIST, nullptr, {} },
        { TALK_LIST, "TopicDetails", make<TopicDetails>(), SESSION_LIST, nullptr, {} },
        { TALK_DETAILS, "FullDetails", make<FullDetails>(), TALK_LIST, nullptr, {} },
        { MY_SESSION, "MySession", {}, HOME, nullptr, {} },
        { ABOUT, "About", {}, HOME, nullptr, {} },
        { ACCOMMODATION, "Accomodation", {}, HOME, nullptr, closeHotelMap },
        { NOTICES, "Notifications", make<Notifications>(), HOME, nullptr, {} },
        { NOTICE_DETAILS, "NotificationDetails", make<NotificationDetails>(), NOTICES, nullptr, {} },
        { FACULTY, "Faculty", {}, HOME, nullptr, {} },
        { HIGHLIGHTS, "Highlight", {}, HOME, nullptr, {} },
    };
}
