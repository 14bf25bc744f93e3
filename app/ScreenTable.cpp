// The one table from screen numbers to screen classes. A screen whose class is not built
// yet is shown from its layout with only its back and home buttons wired.
#include <memory>

#include "app/Home.h"
#include "app/Main.h"
#include "app/Screen.h"
#include "programme/FullDetails.h"
#include "programme/MainTopic.h"
#include "programme/Programme.h"
#include "programme/SubTopic.h"
#include "programme/TopicDetails.h"

namespace {

// Stands in with a layout and, where a way back is given, the two navigation buttons.
class PlaceholderScreen : public Screen {
public:
    PlaceholderScreen(const std::string& symbol, ScreenId backTo)
        : Screen(symbol)
        , backTo_(backTo)
    {
    }
    void build() override
    {
        // Zero means no way back, as for the splash. Wiring it anyway would throw if the layout
        // has no back_btn or home_btn.
        if (backTo_ > 0)
            wireBackAndHome(backTo_);
    }

private:
    ScreenId backTo_;
};

// Nothing is built until the factory is called, and each call makes a new screen, so no state
// carries over from an earlier visit except through Globals.
template <typename T>
Main::Factory make()
{
    return [] { return std::make_shared<T>(); };
}

// The symbol is captured as a bare pointer, so pass a string literal or other text that outlives
// the factory.
Main::Factory placeholder(const char* symbol, ScreenId backTo)
{
    return [symbol, backTo] { return std::make_shared<PlaceholderScreen>(symbol, backTo); };
}

} // namespace

// Screen numbers given here a placeholder can move to a real class by changing their one line to
// make<T>().
Main::Factory Main::factoryFor(ScreenId id)
{
    switch (id) {
    case Screens::SPLASH:
        return placeholder("Splash", 0);
    case Screens::HOME:
        return make<Home>();
    case Screens::VENUE:
        return placeholder("Venue", Screens::HOME);
    case Screens::CONTACT:
        return placeholder("Contact", Screens::HOME);
    case Screens::WELCOME:
        return placeholder("Welcome", Screens::HOME);
    case Screens::DAY_LIST:
        return make<Programme>();
    case Screens::HALL_LIST:
        return make<MainTopic>();
    case Screens::SESSION_LIST:
        return make<SubTopic>();
    case Screens::TALK_LIST:
        return make<TopicDetails>();
    case Screens::TALK_DETAILS:
        return make<FullDetails>();
    case Screens::MY_SESSION:
        return placeholder("MySession", Screens::HOME);
    case Screens::ABOUT:
        return placeholder("About", Screens::HOME);
    case Screens::ACCOMMODATION:
        return placeholder("Accomodation", Screens::HOME);
    case Screens::NOTICES:
        return placeholder("Notifications", Screens::HOME);
    case Screens::NOTICE_DETAILS:
        // The same target as backTarget() gives the back key in Main.cpp; change both together.
        return placeholder("NotificationDetails", Screens::NOTICES);
    case Screens::FACULTY:
        return placeholder("Faculty", Screens::HOME);
    case Screens::HIGHLIGHTS:
        return placeholder("Highlight", Screens::HOME);
    // An empty factory tells showScreen() to stay where it is.
    default:
        return {};
    }
}
