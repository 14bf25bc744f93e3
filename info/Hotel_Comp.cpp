/*
 * Fills a hotel row from its record and makes the drawn card fit the texts. The constructor
 * measures the drawn layout first, and setRecord() compares against those measurements once the
 * texts are in. The row's own fields are fitted before the name, and the buttons come last because
 * their place depends on where the texts end.
 */
#include "info/Hotel_Comp.h"

#include <algorithm>

#include "host/GrowingColumn.h"
#include "platform/XmlElement.h"
#include "runtime/TextField.h"

Hotel_Comp::Hotel_Comp()
    : ListRow("Hotel_Comp")
    , buttonsBelowTexts_(child(BUTTONS[0])->y() - textBottom())
    , nameTop_(child("name_mc")->y())
    , nameHeight_(nameField()->height())
{
}

std::shared_ptr<rt::TextField> Hotel_Comp::nameField() const
{
    return child<rt::Container>("name_mc")->child<rt::TextField>("name_txt");
}

void Hotel_Comp::setRecord(const platform::XmlElement& record)
{
    auto name = nameField();
    name->setText(record.attributeText("name"));
    name->setTextFormat(rt::TextFormat::boldOnly());
    setField("location_txt", record.attributeText("location"));
    setField("phone_txt", record.attributeText("phone"));
    setField("email_txt", record.attributeText("email"));
    setField("website_txt", record.attributeText("website"));
    // The map snippet is kept in a field of the row, where the map action reads it back through
    // text().
    setField("iframe_txt", record.text());

    fitToText({ "card_bg" });
    fitName();
    // With a drawn gap of 20 and texts now ending at 260, a button at 250 moves to 280 and one
    // already at 290 stays.
    const double buttonsY = textBottom() + buttonsBelowTexts_;
    for (const char* button : BUTTONS)
        child(button)->setY(std::max(child(button)->y(), buttonsY));
}

void Hotel_Comp::fitName()
{
    // The name wraps inside name_mc, which the row's column does not look into: what is
    // drawn below the name's clip moves down by what the name grew, and the card and the
    // clip's tap area grow with it.
    const double grown = std::max(0.0, nameField()->height() - nameHeight_);
    auto nameMc = child<rt::Container>("name_mc");
    for (const auto& object : children())
        if (object != nameMc && object->y() > nameTop_)
            object->setY(object->y() + grown);
    GrowingColumn::stretch(child("card_bg")->graphics(), grown - nameStretched_);
    GrowingColumn::stretch(nameMc->graphics(), grown - nameStretched_);
    nameStretched_ = grown;
}

std::string Hotel_Comp::text(const std::string& fieldName) const
{
    // The name sits inside name_mc, so it is fetched from there rather than through field().
    if (fieldName == "name_txt")
        return child<rt::Container>("name_mc")->child<rt::TextField>(fieldName)->text();
    return field(fieldName)->text();
}

// Hidden fields and the name inside name_mc do not count; with no visible text field the result is
// 0.
double Hotel_Comp::textBottom() const
{
    double bottom = 0;
    for (const auto& object : children())
        if (auto* text = dynamic_cast<const rt::TextField*>(object.get()); text && text->visible())
            bottom = std::max(bottom, text->y() + text->height());
    return bottom;
}
