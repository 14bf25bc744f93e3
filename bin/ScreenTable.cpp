/*
 * Builds the table that ties each screen number to its layout name, a factory for its class, the
 * screen that back leads to, the arrival words and, for two screens, a function of the screen's
 * class. No screen object is made while the table is built; a row holds only the means to make
 * one.
 */
#include "bin/ScreenTable.h"

#include <memory>

#include "app/Home.h"
#include "host/Screen.h"
#include "info/About.h"
#include "info/Accomodation.h"
#include "info/Contact.h"
#include "info/Faculty.h"
#include "info/Highlight.h"
#include "info/Venue.h"
#include "info/Welcome.h"
#include "notices/NotificationDetails.h"
#include "notices/Notifications.h"
#include "programme/FullDetails.h"
#include "programme/MainTopic.h"
#include "programme/MySession.h"
#include "programme/Programme.h"
#include "programme/SubTopic.h"
#include "programme/TopicDetails.h"

namespace {

// T must derive from Screen and be constructible without arguments, or the row naming it does not
// compile.
template <typename T>
std::function<std::shared_ptr<Screen>()> make()
{
    // Each call makes a new object, so members of an earlier showing do not carry over.
    return [] { return std::make_shared<T>(); };
}

} // namespace

// Entries are matched by position, so a new row must keep the order. Back targets form chains:
// TALK_LIST leads to SESSION_LIST, HALL_LIST, DAY_LIST, HOME and then EXIT. TALK_DETAILS has no
// fixed target and takes it from FullDetails::backScreen.
ScreenTable conferenceScreens()
{
    using namespace Screens;
    // A row without a class shows its layout with only back and home wired.
    // The arrival words belong to the number, not to the screen: screen 3 really writes
    // "MAIN TOPIC" and screen 6 "MY SESSION".
    return {
        { SPLASH, "Splash", {}, EXIT, "SPLASH", {} },
        { HOME, "Home", make<Home>(), EXIT, "HOME", {} },
        { VENUE, "Venue", make<Venue>(), HOME, "MAIN TOPIC", {} },
        { CONTACT, "Contact", make<Contact>(), HOME, "SUB TOPIC", Contact::releaseView },
        { WELCOME, "Welcome", make<Welcome>(), HOME, "FULL DETAILS", {} },
        { DAY_LIST, "Programme", make<Programme>(), HOME, "MY SESSION", {} },
        { HALL_LIST, "MainTopic", make<MainTopic>(), DAY_LIST, nullptr, {} },
        { SESSION_LIST, "SubTopic", make<SubTopic>(), HALL_LIST, nullptr, {} },
        { TALK_LIST, "TopicDetails", make<TopicDetails>(), SESSION_LIST, nullptr, {} },
        { TALK_DETAILS, "FullDetails", make<FullDetails>(), ScreenRow::Back(FullDetails::backScreen), nullptr, {} },
        { MY_SESSION, "MySession", make<MySession>(), HOME, nullptr, {} },
        { ABOUT, "About", make<About>(), HOME, nullptr, {} },
        { ACCOMMODATION, "Accomodation", make<Accomodation>(), HOME, nullptr, Accomodation::closeMap },
        { NOTICES, "Notifications", make<Notifications>(), HOME, nullptr, {} },
        { NOTICE_DETAILS, "NotificationDetails", make<NotificationDetails>(), NOTICES, nullptr, {} },
        { FACULTY, "Faculty", make<Faculty>(), HOME, nullptr, {} },
        { HIGHLIGHTS, "Highlight", make<Highlight>(), HOME, nullptr, {} },
    };
}
