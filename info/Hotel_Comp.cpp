#include "info/Hotel_Comp.h"

#include <algorithm>

#include "platform/XmlElement.h"
#include "runtime/TextField.h"

Hotel_Comp::Hotel_Comp()
    : ListRow("Hotel_Comp")
    , buttonsBelowTexts_(child(BUTTONS[0])->y() - textBottom())
{
}

void Hotel_Comp::setRecord(const platform::XmlElement& record)
{
    auto name = child<rt::Container>("name_mc")->child<rt::TextField>("name_txt");
    name->setText(record.attributeText("name"));
    name->setTextFormat(rt::TextFormat::boldOnly());
    setField("location_txt", record.attributeText("location"));
    setField("phone_txt", record.attributeText("phone"));
    setField("email_txt", record.attributeText("email"));
    setField("website_txt", record.attributeText("website"));
    setField("iframe_txt", record.text());

    fitToText({ "card_bg" });
    const double buttonsY = textBottom() + buttonsBelowTexts_;
    for (const char* button : BUTTONS)
        child(button)->setY(std::max(child(button)->y(), buttonsY));
}

std::string Hotel_Comp::text(const std::string& fieldName) const
{
    if (fieldName == "name_txt")
        return child<rt::Container>("name_mc")->child<rt::TextField>(fieldName)->text();
    return field(fieldName)->text();
}

double Hotel_Comp::textBottom() const
{
    double bottom = 0;
    for (const auto& object : children())
        if (auto* text = dynamic_cast<const rt::TextField*>(object.get()); text && text->visible())
            bottom = std::max(bottom, text->y() + text->height());
    return bottom;
}
