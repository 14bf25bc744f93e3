#include "info/ContentScreen.h"

#include "host/ListHolder.h"
#include "runtime/Layout.h"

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
    field_ = std::make_shared<rt::TextField>();
    rt::TextFormat format;
    format.font = "Open Sans";
    format.size = style_.size;
    format.align = style_.align;
    field_->setDefaultTextFormat(format);
    field_->setTextColor(style_.color);
    // Word wrap first: sizing without it would shrink the box to its (still empty) text.
    field_->setWordWrap(true);
    field_->setMultiline(false);
    field_->setSelectable(false);
    field_->setWidth(style_.width);
    field_->setAutoSize(style_.autoSize);
    field_->setHtmlText(html_);

    auto holder = child<rt::Container>("scroller_mc")->child<rt::Container>("scroller_txt");
    holder->addChild(field_);
    field_->setPosition(0, 0);
    return holder;
}
