#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <functional>

#include "runtime/Geometry.h"

class QPainter;

namespace rt {

class Stage;

// Paints the display tree into an image of any size (the stage stretched to it, x and y
// independently). It keeps the last frame and repaints only the areas that changed since,
// which it learns from the stage's change listener; children outside the area being painted
// are skipped, so a long list costs what is on screen.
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
    [[nodiscard]] bool hasDirty() const { return !dirty_.isEmpty(); }
    // Told of every newly dirty area, in frame pixels (the window asks for a repaint there).
    void setDirtyCallback(std::function<void(const QRect&)> callback) { onDirty_ = std::move(callback); }
    // How many objects the last frame() painted; culling shows here.
    [[nodiscard]] int paintedLastFrame() const { return painted_; }

    // The area of the frame that an area of the stage covers.
    [[nodiscard]] QRect toFrame(const Rect& stageRect) const;

    // The whole tree, painted afresh into a new image of that size.
    [[nodiscard]] static QImage render(const Stage& stage, int width, int height, std::uint32_t background = 0xFFFFFF);

private:
    void objectChanged(const class DisplayObject& object);
    void paintArea(QPainter& painter, const QRect& area);
    Stage& stage_;
    QImage frame_;
    QRegion dirty_;
    std::uint32_t background_ = 0xFFFFFF;
    std::function<void(const QRect&)> onDirty_;
    int painted_ = 0;
};

} // namespace rt
