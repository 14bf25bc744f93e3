#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "runtime/Container.h"

namespace rt {

// The root of the display tree: 1080 by 1920 layout pixels. It takes pointer input in
// layout pixels, finds the deepest object under the pointer and sends it the events.
class Stage : public Container {
public:
    static constexpr double WIDTH = 1080;
    static constexpr double HEIGHT = 1920;

    Stage();
    ~Stage() override;

    [[nodiscard]] double stageWidth() const { return WIDTH; }
    [[nodiscard]] double stageHeight() const { return HEIGHT; }

    // Pointer input, in layout pixels.
    void pointerDown(Point p);
    void pointerMove(Point p);
    void pointerUp(Point p);
    void pointerLeave();
    [[nodiscard]] Point pointer() const { return pointer_; }

    // The deepest object under a stage point that can take pointer events, or null.
    [[nodiscard]] std::shared_ptr<DisplayObject> hitTarget(Point p) const;

    // Called by every object whose look changes while on this stage (the renderer listens).
    void objectChanged(DisplayObject& object);
    using ChangeListener = std::function<void(DisplayObject&)>;
    void setChangeListener(ChangeListener listener) { changeListener_ = std::move(listener); }
    // An object that only moved, by dx and dy in its container's units, tells this instead
    // where someone listens for moves (the renderer scrolls what it drew); elsewhere its move
    // is an ordinary change.
    void objectMoved(DisplayObject& object, double dx, double dy);
    using MoveListener = std::function<void(DisplayObject&, double dx, double dy)>;
    void setMoveListener(MoveListener listener) { moveListener_ = std::move(listener); }
    [[nodiscard]] bool tracksMoves() const { return static_cast<bool>(moveListener_); }

private:
    friend class DisplayObject;
    struct Drag {
        std::weak_ptr<DisplayObject> object;
        std::optional<Rect> bounds;
        Point grab; // the pointer's offset from the object's position, in its container
    };
    void beginDrag(DisplayObject& object, std::optional<Rect> bounds);
    void endDrag(DisplayObject& object);
    void updateDrag();
    Point pointer_;
    std::weak_ptr<DisplayObject> pressTarget_;
    std::optional<Drag> drag_;
    ChangeListener changeListener_;
    MoveListener moveListener_;
};

} // namespace rt
