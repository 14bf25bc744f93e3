#include "host/Main.h"

#include "host/Globals.h"
#include "host/Screen.h"
#include "platform/Application.h"
#include "platform/KeyEvent.h"
#include "platform/XmlDocument.h"
#include "runtime/Layout.h"
#include "runtime/Log.h"

Main::Main(ScreenTable table)
    : table_(std::move(table))
{
    rt::Layout::populate(*this, "Main");
}

Main::~Main() = default;

const ScreenRow* Main::row(ScreenId id) const
{
    for (const ScreenRow& r : table_)
        if (r.id == id)
            return &r;
    return nullptr;
}

void Main::start()
{
    auto& app = platform::Application::instance();
    if (app.architectureName() == "ARM") {
        activateHandler_ = app.onActivate([this] { handleActivate(); });
        keyHandler_ = app.onKeyDown([this](platform::KeyEvent& event) { handleKeys(event); });
    }
    showScreen(Screens::SPLASH); // writes "SPLASH"
    onSplash();
}

void Main::showScreen(ScreenId id)
{
    const ScreenRow* r = row(id);
    if (!r)
        return;
    // The new screen's layout is read before the old screen goes, so that a layout that fails
    // (a picture that cannot be read, a bad colour) leaves the old one where it was.
    std::shared_ptr<Screen> screen;
    try {
        screen = r->make ? r->make() : std::make_shared<Screen>();
        rt::Layout::populate(*screen, r->symbol);
    } catch (const rt::LayoutError& e) {
        refused(id, e);
        return;
    }
    // Held until the new screen stands: a tap handler of the old one may be what called this.
    std::shared_ptr<Screen> old = std::move(screen_);
    const ScreenId was = current_;
    if (old)
        removeChild(old.get()); // runs its lists' and timers' off-screen handlers
    screen->host_ = this;
    screen->row_ = r;
    current_ = id;
    screen_ = screen;
    addChildAt(screen, 0); // below the side menu panel
    try {
        screen->build();
    } catch (const rt::LayoutError& e) {
        // A child the screen needs is missing: the old screen goes back, as it was taken off
        // (its lists let their rows go then).
        removeChild(screen.get());
        current_ = was;
        screen_ = old;
        if (old)
            addChildAt(old, 0);
        refused(id, e);
        return;
    }
    if (r->arrival)
        rt::Log::write(r->arrival);
}

// One line for a screen that could not be built, inside the handler that caught the error.
// Before any screen is shown (at start-up) there is nothing to stay on: the error goes on to
// the start-up's own handling.
void Main::refused(ScreenId id, const rt::LayoutError& e)
{
    if (!screen_)
        throw;
    std::string line = "showScreen " + std::to_string(id) + ": " + e.what();
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    rt::Log::write(line);
}

// The splash's arrival step, after its arrival line: the hotels, then the notices, then home.
void Main::onSplash()
{
    // A weak reference lets a late reply find the host gone and do nothing. shared_from_this()
    // needs the host to be owned by a shared_ptr already, so this cannot run from the constructor.
    std::weak_ptr<Main> self = std::static_pointer_cast<Main>(shared_from_this());
    Globals::getData("hotels.xml", [self](const std::string& text) {
        if (auto host = self.lock())
            host->onHotelList(text);
    });
}

void Main::onHotelList(const std::string& text)
{
    auto doc = platform::XmlDocument::parse(text, { "option" });
    if (!doc)
        return; // the splash stays
    Globals::HOTEL_XMLLIST = doc->rootChildren("option");
    std::weak_ptr<Main> self = std::static_pointer_cast<Main>(shared_from_this());
    Globals::getData(Globals::SERVER_URL + "Notification.aspx", [self](const std::string& reply) {
        if (auto host = self.lock())
            host->onNotificationList(reply);
    });
}

void Main::onNotificationList(const std::string& text)
{
    auto doc = platform::XmlDocument::parse(text, { "notifications" });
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
    // Keys other than back keep their default action. Back is taken over even when no row matches,
    // as when current_ is still 0.
    event.preventDefault();
    const ScreenRow* r = row(current_);
    if (!r)
        return;
    // A step that returns true uses up the key press; false, or no step at all, lets the key lead
    // on.
    if (r->beforeBack && r->beforeBack())
        return;
    if (r->back == Screens::EXIT)
        platform::Application::instance().exit(0);
    else
        showScreen(r->back);
}
