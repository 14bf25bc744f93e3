#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Geometry.h"

namespace rt {

class DisplayObject;

// Drawn figures of one object. The figures between one beginFill and the next make one
// fill and combine by the even-odd rule: where two of them overlap they cancel.
class Graphics {
public:
    struct Figure {
        enum class Kind { Rect, RoundRect, Ellipse };
        Kind kind = Kind::Rect;
        Rect rect;
        double ellipseWidth = 0;
        double ellipseHeight = 0;
    };
    struct Group {
        bool filled = false;
        std::uint32_t fillColor = 0;
        double fillAlpha = 1;
        double lineThickness = -1; // below 0: no outline
        std::uint32_t lineColor = 0;
        double lineAlpha = 1;
        std::vector<Figure> figures;
    };

    explicit Graphics(DisplayObject* owner = nullptr)
        : owner_(owner)
    {
    }

    void clear();
    void beginFill(std::uint32_t color, double alpha = 1);
    void endFill();
    // A thickness below 0 ends the outline.
    void lineStyle(double thickness, std::uint32_t color = 0, double alpha = 1);
    void drawRect(double x, double y, double width, double height);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth, double ellipseHeight = -1);
    void drawEllipse(double x, double y, double width, double height);
    void drawCircle(double cx, double cy, double radius)
    {
        drawEllipse(cx - radius, cy - radius, 2 * radius, 2 * radius);
    }

    [[nodiscard]] const std::vector<Group>& groups() const { return groups_; }
    [[nodiscard]] bool empty() const { return groups_.empty(); }
    // The area the figures cover, outlines included.
    [[nodiscard]] Rect bounds() const;
    // True where a filled group covers the point by the even-odd rule, or an outline passes.
    [[nodiscard]] bool hitTest(Point p) const;

private:
    void addFigure(const Figure& figure);
    void changed();
    // The outline style for figures drawn from now on.
    double lineThickness_ = -1;
    std::uint32_t lineColor_ = 0;
    double lineAlpha_ = 1;
    int openGroup_ = -1; // index of the fill that beginFill opened, or -1
    std::vector<Group> groups_;
    DisplayObject* owner_;
};

} // namespace rt
