#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/GrowingColumn.h"
#include "runtime/Container.h"

namespace rt {
class TextField;
} // namespace rt

// A row of a list, built from its placed item (Day_Comp, Header_Comp, Session_Comp,
// Details_Comp, Notification_Comp, Hotel_Comp). It carries its position in its list, and it
// can grow to its texts: fields that wrap to more lines push what is drawn below them down,
// and the named backgrounds stretch with them, so that a row is as tall as what it shows.
// Hidden fields take no room. RowList puts rows in a list and wires their taps.
class ListRow : public rt::Container {
public:
    explicit ListRow(const std::string& symbol);

    // The row's position in its list, counted from 0.
    int index = 0;

    [[nodiscard]] std::shared_ptr<rt::TextField> field(const std::string& name) const;
    // Sets a field's text; an absent value shows as an empty field.
    void setField(const std::string& name, const std::string& text) const;
    // Applies a format whose only setting is bold to the whole of the field's text.
    void makeBold(const std::string& name) const;
    // The rows alternate two tints; the hall list starts with the second. The row's texts
    // take the colour that reads on the tint: light on the dark one, dark on the light one.
    void tintBackground(const std::string& name, bool startWithSecond = false) const;

    // Moves what lies below a taller field down by what it grew and stretches the named
    // children to match. Run after every text is set.
    void fitToText(const std::vector<std::string>& stretched);

    // What the row shows: its hidden children are left out.
    [[nodiscard]] rt::Rect contentBounds() const override;

    static constexpr std::uint32_t EVEN_TINT = 0x3F4198;
    static constexpr std::uint32_t ODD_TINT = 0x7BA100;
    // White on EVEN_TINT gives 8.7:1, but only 3.0:1 on ODD_TINT; this gives 6.2:1 there.
    static constexpr std::uint32_t TEXT_ON_ODD_TINT = 0x0E1400;
    static constexpr double ROW_GAP = 20;

private:
    GrowingColumn column_;
    // How far the named backgrounds have been stretched.
    double stretched_ = 0;
};
