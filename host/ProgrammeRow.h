#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Container.h"

namespace rt {
class Graphics;
class TextField;
} // namespace rt

// A row of the programme lists, built from its placed item (Day_Comp, Header_Comp,
// Session_Comp, Details_Comp). It carries its position in its list, and it can grow to its
// texts: fields that wrap to more lines push the fields below them down, and the named
// backgrounds stretch with them, so that a row is as tall as what it shows.
class ProgrammeRow : public rt::Container {
public:
    explicit ProgrammeRow(const std::string& symbol);

    // The row's position in its list, counted from 0.
    int index = 0;

    [[nodiscard]] std::shared_ptr<rt::TextField> field(const std::string& name) const;
    // Sets a field's text; an absent value shows as an empty field.
    void setField(const std::string& name, const std::string& text) const;
    // Applies a format whose only setting is bold to the whole of the field's text.
    void makeBold(const std::string& name) const;
    // The rows alternate two tints; the hall list starts with the second.
    void tintBackground(const std::string& name, bool startWithSecond = false) const;

    // Runs the handler on each tap on the row (whichever of its children was hit).
    void onTap(std::function<void(const ProgrammeRow&)> handler);
    // Places the row in a plain column of rows: (its own height + 20) times its index.
    void placeInColumn();

    // Moves the fields below a taller field down by what it grew and stretches the named
    // children to match. Run once, after every text is set.
    void fitToText(const std::vector<std::string>& stretched);

    static constexpr std::uint32_t EVEN_TINT = 0x3F4198;
    static constexpr std::uint32_t ODD_TINT = 0x7BA100;

private:
    static void stretchDrawing(rt::Graphics& graphics, double extra);
    struct Drawn {
        std::shared_ptr<rt::TextField> field;
        double y;
        double height;
    };
    std::vector<Drawn> drawn_;
};
