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
    // Held until the new screen stands: a tap handler of the old one may be what called this.
    std::shared_ptr<Screen> old = std::move(screen_);
    if (old)
        removeChild(old.get()); // runs its lists' and timers' off-screen handlers
    auto screen = r->make ? r->make() : std::make_shared<Screen>();
    rt::Layout::populate(*screen, r->symbol);
    screen->host_ = this;
    screen->row_ = r;
    current_ = id;
    screen_ = screen;
    addChildAt(screen, 0); // below the side menu panel
    screen->build();
    if (r->arrival)
        rt::Log::write(r->arrival);
}

// The splash's arrival step, after its arrival line: the hotels, then the notices, then home.
void Main::onSplash()
{
    std::weak_ptr<Main> self = std::static_pointer_cast<Main>(shared_from_this());
    Globals::getData("hotels.xml", [self](const std::string& text) {
        if (auto host = self.lock())
            host->onHotelList(text);
    });
}

void Main::onHotelList(const std::string& text)
{
    auto doc = platform::XmlDocument::parse(text);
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
    event.preventDefault();
    const ScreenRow* r = row(current_);
    if (!r)
        return;
    if (r->beforeBack && r->beforeBack())
        return;
    if (r->back == Screens::EXIT)
        platform::Application::instance().exit(0);
    else
        showScreen(r->back);
}
