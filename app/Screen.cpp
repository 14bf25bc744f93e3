/*
 * Gives every screen its layout, its way back to the host and its tap wiring. Main sets the host
 * after construction and before build(), so navigation is available from build() on but not in a
 * constructor.
 */
#include "app/Screen.h"

#include "app/Main.h"
#include "runtime/Layout.h"
#include "runtime/PointerEvent.h"

Screen::Screen(const std::string& symbol) { rt::Layout::populate(*this, symbol); }

Screen::~Screen() = default;

Main& Screen::host() const
{
    if (!host_)
        throw rt::LayoutError("screen \"" + symbol() + "\" is not shown on the screen host");
    return *host_;
}

void Screen::showScreen(ScreenId id) const { host().showScreen(id); }

void Screen::onTap(const std::string& childName, std::function<void()> handler)
{
    auto target = findByName(childName);
    // A misnamed button fails when the screen is built, not silently when it is tapped.
    if (!target)
        throw rt::LayoutError("layout: symbol \"" + symbol() + "\" has no child \"" + childName + "\"");
    target->addEventListener(
        rt::PointerEvent::TAP, [handler = std::move(handler)](rt::Event&) { handler(); }, this);
}

void Screen::wireBackAndHome(ScreenId backTo)
{
    onTap("back_btn", [this, backTo] { showScreen(backTo); });
    onTap("home_btn", [this] { showScreen(Screens::HOME); });
}
