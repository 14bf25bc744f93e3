#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/EventDispatcher.h"
#include "runtime/Geometry.h"
#include "runtime/Graphics.h"

class QPainter;

namespace rt {

class Container;
class Stage;

// One object of the display tree. Every object may carry drawn figures (graphics()),
// and has a name, a place in its container, a scale, a display opacity, visibility,
// an optional tint and an optional mask.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The layout symbol or class the object was built from ("" for plain objects).
    [[nodiscard]] const std::string& symbol() const { return symbol_; }
    void setSymbol(std::string symbol) { symbol_ = std::move(symbol); }

    [[nodiscard]] double x() const { return x_; }
    [[nodiscard]] double y() const { return y_; }
    void setX(double x);
    void setY(double y);
    void setPosition(double x, double y);
    [[nodiscard]] double scaleX() const { return scaleX_; }
    [[nodiscard]] double scaleY() const { return scaleY_; }
    void setScaleX(double s);
    void setScaleY(double s);
    void setScale(double s)
    {
        setScaleX(s);
        setScaleY(s);
    }

    // Shown size in the container's units: the content's extent times the scale.
    // Setting it scales the object, except where a subclass gives it a meaning of its own.
    [[nodiscard]] virtual double width() const;
    [[nodiscard]] virtual double height() const;
    virtual void setWidth(double width);
    virtual void setHeight(double height);

    [[nodiscard]] bool visible() const { return visible_; }
    void setVisible(bool visible);
    // Display opacity, 0 to 1.
    [[nodiscard]] double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    // A solid colour that replaces the object's colours and keeps its transparency.
    [[nodiscard]] std::optional<std::uint32_t> tint() const { return tint_; }
    void setTint(std::optional<std::uint32_t> colour);
    // Drawing and hit testing of this object are clipped to the mask's shape. The mask
    // itself is not drawn.
    [[nodiscard]] const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    [[nodiscard]] bool isMask() const { return maskUsers_ > 0; }

    // Whether the object itself can be the target of pointer events.
    [[nodiscard]] bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }

    Graphics& graphics() { return graphics_; }
    [[nodiscard]] const Graphics& graphics() const { return graphics_; }

    [[nodiscard]] Container* parent() const { return parent_; }
    [[nodiscard]] Stage* stage() const;
    [[nodiscard]] bool onStage() const { return stage() != nullptr; }
    void removeFromParent();

    // Coordinates between this object's own space and the stage's.
    [[nodiscard]] Point localToGlobal(Point p) const;
    [[nodiscard]] Point globalToLocal(Point p) const;
    // The pointer's last position, in this object's own coordinates.
    [[nodiscard]] Point pointerPosition() const;

    // The extent of the object's own drawing and of its children, in its own coordinates.
    [[nodiscard]] virtual Rect contentBounds() const;
    // The same, measured in another object's coordinates (the stage's for nullptr).
    [[nodiscard]] Rect boundsIn(const DisplayObject* space) const;
    [[nodiscard]] Rect stageBounds() const { return boundsIn(nullptr); }
    // Whether the object's own content (not its children) covers a point of its own space.
    [[nodiscard]] virtual bool hitTestContent(Point local) const;

    // Dragging follows the pointer until stopDrag, kept within bounds given in the
    // container's coordinates (for the object's x and y).
    void startDrag(std::optional<Rect> bounds = std::nullopt);
    void stopDrag();

    // Tells the stage that the object's look changed, so that its area is repainted, and
    // drops the measured extent of its containers (their content moved or changed).
    void invalidate();
    // The same for a change of the object's own content (its drawing or its children).
    void contentChanged();
    // Draws the object's own content in its own coordinates; children are drawn by the renderer.
    virtual void paintContent(QPainter& painter) const;

protected:
    // The same as invalidate for a change that leaves every extent as it was (visibility,
    // opacity, tint): measured extents are kept.
    void lookChanged();
    [[nodiscard]] EventDispatcher* eventParent() const override;
    [[nodiscard]] std::shared_ptr<void> keepAlive() override;

private:
    friend class Container;
    void setPlacement(double x, double y, double scaleX, double scaleY);
    std::string name_;
    std::string symbol_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    std::optional<std::uint32_t> tint_;
    std::shared_ptr<DisplayObject> mask_;
    int maskUsers_ = 0;
    Graphics graphics_;
    Container* parent_ = nullptr;

protected:
    // The measured content extent of a container, kept until something inside it changes.
    mutable std::optional<Rect> boundsCache_;
    void dropCachedBounds(bool self);
};

} // namespace rt
