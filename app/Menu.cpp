/*
 * Slides the side panel away on any tap, and for its three entries also asks the host for a
 * screen. The panel reaches the host through its parent, so it works only as a direct child of
 * Main.
 */
#include "app/Menu.h"

#include "host/Main.h"
#include "host/ScreenId.h"
#include "runtime/Animator.h"
#include "runtime/Layout.h"
#include "runtime/PointerEvent.h"

Menu::Menu()
{
    rt::Layout::populate(*this, "Menu");
    // Entries run before the panel: a tap travels from what was hit up to its containers.
    auto entry = [this](const char* name, ScreenId id) {
        child(name)->addEventListener(rt::PointerEvent::TAP, [this, id](rt::Event&) {
            hide();
            showScreen(id);
        });
    };
    entry("menu_home_btn", Screens::HOME);
    entry("menu_session_btn", Screens::DAY_LIST);
    entry("menu_mysession_btn", Screens::MY_SESSION);
    addEventListener(rt::PointerEvent::TAP, [this](rt::Event&) { hide(); });
}

Menu::~Menu() = default;

// Has to run before Main populates its layout, which is when the placed panel is created.
void Menu::registerClass()
{
    rt::Layout::registerClass("Menu", [] { return std::make_shared<Menu>(); });
}

// shared_from_this() needs an owning shared pointer, so this cannot be called from the
// constructor.
void Menu::hide() { rt::Animator::instance().moveTo(shared_from_this(), rt::Animator::Property::X, HIDDEN_X, MOVE_MS); }

void Menu::showScreen(int id)
{
    if (auto* host = dynamic_cast<Main*>(parent()))
        host->showScreen(id);
}
