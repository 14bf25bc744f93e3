/*
 * Gives screens their default wiring and their way back to the host. Main sets the host and row
 * after construction, so host(), row() and showScreen() work from build() onwards and throw in a
 * constructor.
 */
#include "host/Screen.h"

#include "host/Main.h"
#include "host/ScreenRow.h"
#include "runtime/Layout.h"
#include "runtime/PointerEvent.h"

Screen::Screen() = default;

Screen::~Screen() = default;

void Screen::build()
{
    // Screens whose back leads to EXIT get no button wiring, so their symbols need no back_btn or
    // home_btn.
    if (row().back != Screens::EXIT)
        wireBackAndHome();
}

Main& Screen::host() const
{
    if (!host_)
        throw rt::LayoutError("screen \"" + symbol() + "\" is not shown on the screen host");
    return *host_;
}

const ScreenRow& Screen::row() const
{
    if (!row_)
        throw rt::LayoutError("screen \"" + symbol() + "\" is not shown on the screen host");
    return *row_;
}

void Screen::showScreen(ScreenId id) const { host().showScreen(id); }

void Screen::onTap(const std::string& childName, std::function<void()> handler)
{
    auto target = findByName(childName);
    // A missing child stops the build with an error naming it, instead of leaving a dead button.
    if (!target)
        throw rt::LayoutError("layout: symbol \"" + symbol() + "\" has no child \"" + childName + "\"");
    target->addEventListener(rt::PointerEvent::TAP, [handler = std::move(handler)](rt::Event&) { handler(); });
}

void Screen::wireBackAndHome()
{
    const ScreenId back = row().back;
    onTap("back_btn", [this, back] { showScreen(back); });
    onTap("home_btn", [this] { showScreen(Screens::HOME); });
}
