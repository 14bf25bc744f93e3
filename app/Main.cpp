/*
 * Runs the app's screens: start() shows the splash, loads the hotel list and then the notices, and
 * moves to the home screen once both have parsed. From then on showScreen() is the single way to
 * swap screens, used by taps, the menu and the back key alike. Replies can arrive after this
 * object is gone, so each callback checks a shared flag before touching it.
 */
#include "app/Main.h"

#include "app/Globals.h"
#include "app/Screen.h"
#include "platform/Application.h"
#include "platform/KeyEvent.h"
#include "platform/XmlDocument.h"
#include "runtime/Layout.h"
#include "runtime/Log.h"

namespace {

// The words written on arrival belong to the number, not to the screen's content.
const char* arrivalLine(ScreenId id)
{
    // A null result means that nothing is logged for that screen.
    switch (id) {
    case Screens::HOME:
        return "HOME";
    case Screens::VENUE:
        return "MAIN TOPIC";
    case Screens::CONTACT:
        return "SUB TOPIC";
    case Screens::WELCOME:
        return "FULL DETAILS";
    case Screens::DAY_LIST:
        return "MY SESSION";
    default:
        return nullptr;
    }
}

// Where the back key leads from each screen (the splash and home exit instead).
ScreenId backTarget(ScreenId id)
{
    switch (id) {
    case Screens::HALL_LIST:
        return Screens::DAY_LIST;
    case Screens::SESSION_LIST:
        return Screens::HALL_LIST;
    case Screens::TALK_LIST:
        return Screens::SESSION_LIST;
    case Screens::TALK_DETAILS:
        return Screens::TALK_LIST;
    case Screens::NOTICE_DETAILS:
        return Screens::NOTICES;
    default:
        return Screens::HOME;
    }
}

// Clears the whole tree below the object, since a handler on a nested child can hold a shared
// pointer that keeps the screen alive just as well as one on the screen itself.
void releaseListeners(rt::DisplayObject& object)
{
    object.removeAllEventListeners();
    if (auto* container = dynamic_cast<rt::Container*>(&object))
        for (const auto& child : container->children())
            releaseListeners(*child);
}

} // namespace

Main::Main()
    : alive_(std::make_shared<bool>(true))
{
    rt::Layout::populate(*this, "Main");
}

Main::~Main()
{
    *alive_ = false;
    if (screen_)
        releaseListeners(*screen_);
    auto& app = platform::Application::instance();
    // Zero marks a handler that was not registered, as on devices other than "ARM".
    if (activateHandler_)
        app.removeHandler(activateHandler_);
    if (keyHandler_)
        app.removeHandler(keyHandler_);
}

void Main::start()
{
    auto& app = platform::Application::instance();
    if (app.architectureName() == "ARM") {
        activateHandler_ = app.onActivate([this] { handleActivate(); });
        keyHandler_ = app.onKeyDown([this](platform::KeyEvent& event) { handleKeys(event); });
    }
    // The splash has to be up before loading starts; otherwise a reply delivered at once could
    // show the home screen and then be covered by the splash.
    showScreen(Screens::SPLASH);
    onSplash();
}

void Main::showScreen(ScreenId id)
{
    // An unknown number leaves the current screen untouched, because the factory is checked before
    // anything is taken down.
    Factory factory = factoryFor(id);
    if (!factory)
        return;
    if (screen_) {
        // Taking it off the screen runs its lists' and timers' off-screen handlers.
        auto old = screen_;
        screen_.reset();
        removeChild(old.get());
        // A discarded screen runs nothing again; its handlers may hold parts of it, so
        // letting them go is what frees it.
        releaseListeners(*old);
    }
    auto screen = factory();
    // The host must be set before build(), as Screen::host() throws without it.
    screen->host_ = this;
    current_ = id;
    screen_ = screen;
    addChildAt(screen, 0); // below the side menu panel
    screen->build();
    if (const char* line = arrivalLine(id))
        rt::Log::write(line);
}

void Main::onSplash()
{
    rt::Log::write("SPLASH");
    // The weak pointer does not prolong the flag's life: after the destructor the lock fails, and
    // during it the flag already reads false.
    std::weak_ptr<bool> alive = alive_;
    Globals::getData("hotels.xml", [this, alive](const std::string& text) {
        if (alive.lock() && *alive.lock())
            onHotelList(text);
    });
}

void Main::onHotelList(const std::string& text)
{
    auto doc = platform::XmlDocument::parse(text);
    if (!doc)
        return; // the splash stays
    Globals::HOTEL_XMLLIST = doc->rootChildren("option");
    std::weak_ptr<bool> alive = alive_;
    // The file name is appended as it stands, so SERVER_URL has to bring its own closing slash.
    // This request starts only once the hotel list has parsed.
    Globals::getData(Globals::SERVER_URL + "Notification.aspx", [this, alive](const std::string& reply) {
        if (alive.lock() && *alive.lock())
            onNotificationList(reply);
    });
}

void Main::onNotificationList(const std::string& text)
{
    auto doc = platform::XmlDocument::parse(text);
    if (!doc)
        return; // the splash stays
    Globals::NOTIFICATION_XMLLIST = doc->rootChildren("notifications");
    showScreen(Screens::HOME);
}

void Main::handleActivate() { platform::Application::instance().setKeepAwake(true); }

void Main::handleKeys(platform::KeyEvent& event)
{
    if (event.key() != "back")
        return;
    // Keeps the platform from also acting on the key, which is handled in full below.
    event.preventDefault();
    switch (current_) {
    case Screens::SPLASH:
    case Screens::HOME:
        platform::Application::instance().exit(0);
        return;
    case Screens::CONTACT:
        // The view is held by Globals and not by the screen, so dropping the screen would not
        // close it.
        Globals::releaseWebView(Globals::WEBVIEW);
        showScreen(Screens::HOME);
        return;
    case Screens::ACCOMMODATION:
        // The first press only closes the open map and stays on this screen; with the map gone,
        // the next press leads home.
        if (Globals::MAP_WEB_VIEW) {
            Globals::releaseWebView(Globals::MAP_WEB_VIEW);
            if (Globals::IFRAME_MC)
                Globals::IFRAME_MC->setVisible(false);
            return;
        }
        showScreen(Screens::HOME);
        return;
    default:
        showScreen(backTarget(current_));
    }
}
