#include "host/CodeBuiltText.h"

#include "runtime/Container.h"

std::shared_ptr<rt::TextField> CodeBuiltText::addTo(
    rt::Container& holder, const Style& style, const std::string& html, double top)
{
    auto field = std::make_shared<rt::TextField>();
    rt::TextFormat format;
    format.font = "Open Sans";
    format.size = style.size;
    format.align = style.align;
    field->setDefaultTextFormat(format);
    field->setTextColor(style.color);
    // Word wrap first: sizing without it would shrink the box to its (still empty) text.
    field->setWordWrap(true);
    field->setMultiline(false);
    field->setSelectable(false);
    field->setWidth(style.width);
    field->setAutoSize(style.autoSize);
    field->setHtmlText(html);
    holder.addChild(field);
    field->setPosition(0, top);
    return field;
}
