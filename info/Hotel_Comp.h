#pragma once

#include <memory>
#include <string>

#include "host/ListRow.h"

namespace platform {
class XmlElement;
}
namespace rt {
class TextField;
}

// One hotel of the accommodation list, built from its placed item: the name in the tappable
// name_mc, the location, phone, e-mail and web-site texts, the map snippet in the hidden
// iframe_txt, and the call, e-mail and web-site buttons. A text that wraps makes the row
// taller and moves the buttons down with it; so does a long name, which wraps in name_mc.
class Hotel_Comp : public ListRow {
public:
    Hotel_Comp();

    // Fills the texts from one option element; an attribute it lacks shows as empty.
    void setRecord(const platform::XmlElement& record);
    // The current text of one of the row's fields, name_txt included.
    [[nodiscard]] std::string text(const std::string& fieldName) const;

    static constexpr const char* BUTTONS[] = { "call_btn", "email_btn", "website_btn" };

private:
    [[nodiscard]] double textBottom() const;
    [[nodiscard]] std::shared_ptr<rt::TextField> nameField() const;
    void fitName();

    // The space between the lowest text and the buttons, as drawn.
    double buttonsBelowTexts_;
    // Where name_mc is drawn, how tall its name, and how far the card has grown for the name.
    double nameTop_;
    double nameHeight_;
    double nameStretched_ = 0;
};
