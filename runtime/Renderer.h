#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "runtime/Geometry.h"

class QPainter;

namespace rt {

class DisplayObject;
class Stage;

// Paints the display tree into an image of any size (the stage stretched to it, x and y
// independently). It keeps the last frame and repaints only the areas that changed since,
// which it learns from the stage's change listener; children outside the area being painted
// are skipped, so a long list costs what is on screen. When the one thing that changed is an
// object moved by whole frame pixels over an even background (a list scrolled under a
// rectangular mask), what was drawn of it is moved within the frame and only the uncovered
// strip is painted.
class Renderer {
public:
    explicit Renderer(Stage& stage);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The frame's size in device pixels; a new size repaints everything.
    void setSize(int width, int height);
    [[nodiscard]] int width() const { return frame_.width(); }
    [[nodiscard]] int height() const { return frame_.height(); }
    void setBackground(std::uint32_t color);

    // Brings the frame up to date and returns it.
    const QImage& frame();
    void invalidateAll();
    [[nodiscard]] bool hasDirty() const { return !dirty_.isEmpty() || move_.has_value(); }
    // Told of every newly dirty area, in frame pixels (the window asks for a repaint there).
    void setDirtyCallback(std::function<void(const QRect&)> callback) { onDirty_ = std::move(callback); }
    // How many objects the last frame() painted; culling shows here.
    [[nodiscard]] int paintedLastFrame() const { return painted_; }
    // How many frame pixels the last frame() painted afresh (moved ones do not count).
    [[nodiscard]] long paintedPixelsLastFrame() const { return paintedPixels_; }

    // The area of the frame that an area of the stage covers.
    [[nodiscard]] QRect toFrame(const Rect& stageRect) const;

    // The whole tree, painted afresh into a new image of that size.
    [[nodiscard]] static QImage render(const Stage& stage, int width, int height, std::uint32_t background = 0xFFFFFF);

private:
    // A move not yet painted: the object and how far it went, in stage units.
    struct Move {
        const DisplayObject* object;
        std::weak_ptr<const DisplayObject> alive;
        double dx, dy;
    };
    void objectChanged(const DisplayObject& object);
    void objectMoved(const DisplayObject& object, double dx, double dy);
    // The pending move as two changed areas: where the object was and where it is.
    void settleMove();
    // Moves the pixels of the pending move within the frame; false where that would not
    // give what painting gives.
    bool scrollMove();
    void markDirty(const QRect& r);
    // Where the object shows in the frame (masks applied), had it been moved back by dx, dy.
    [[nodiscard]] QRect frameArea(const DisplayObject& object, double dx = 0, double dy = 0) const;
    void paintArea(QPainter& painter, const QRect& area);
    Stage& stage_;
    QImage frame_;
    QRegion dirty_;
    std::optional<Move> move_;
    std::uint32_t background_ = 0xFFFFFF;
    std::function<void(const QRect&)> onDirty_;
    int painted_ = 0;
    long paintedPixels_ = 0;
};

} // namespace rt
