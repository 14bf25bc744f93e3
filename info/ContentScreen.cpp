/*
 * Puts a single item into a touch list laid over scroller_mc. An item symbol makes build() create
 * that layout; without one, makeText() adds the HTML field to the placed scroller_txt and hands
 * that container over as the item.
 */
#include "info/ContentScreen.h"

#include "host/ListHolder.h"
#include "runtime/Layout.h"

// An empty symbol would send build() down the text path, with default style and no text.
ContentScreen::ContentScreen(std::string itemSymbol)
    : itemSymbol_(std::move(itemSymbol))
{
}

ContentScreen::ContentScreen(const TextStyle& style, std::string html)
    : style_(style)
    , html_(std::move(html))
{
}

ContentScreen::~ContentScreen() = default;

void ContentScreen::build()
{
    // The list is sized from the placeholder as drawn, before anything is added to it.
    list_ = addTouchList(*child<rt::Container>("scroller_mc"), 0);
    wireBackAndHome();
    list_->addListItems(itemSymbol_.empty() ? makeText() : rt::Layout::create(itemSymbol_));
}

std::shared_ptr<rt::DisplayObject> ContentScreen::makeText()
{
    auto holder = child<rt::Container>("scroller_mc")->child<rt::Container>("scroller_txt");
    field_ = CodeBuiltText::addTo(*holder, style_, html_);
    return holder;
}
