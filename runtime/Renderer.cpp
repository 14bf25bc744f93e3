#include "runtime/Renderer.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "runtime/Button.h"
#include "runtime/Stage.h"

namespace rt {

namespace {

QTransform localTransform(const DisplayObject& o) { return QTransform(o.scaleX(), 0, 0, o.scaleY(), o.x(), o.y()); }

// From the object's own space to the stage's.
QTransform stageTransform(const DisplayObject& o)
{
    QTransform t;
    for (const DisplayObject* node = &o; node; node = node->parent())
        t = t * localTransform(*node);
    return t;
}

QRectF toQt(const Rect& r) { return { r.x, r.y, r.width, r.height }; }

QColor colour(std::uint32_t rgb, double alpha = 1)
{
    QColor c = QColor::fromRgb(rgb & 0xFFFFFF);
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QPainterPath figurePath(const Graphics::Group& group)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const auto& f : group.figures) {
        QRectF r = toQt(f.rect);
        switch (f.kind) {
        case Graphics::Figure::Kind::Rect:
            path.addRect(r);
            break;
        case Graphics::Figure::Kind::RoundRect:
            path.addRoundedRect(r, f.ellipseWidth / 2, f.ellipseHeight / 2);
            break;
        case Graphics::Figure::Kind::Ellipse:
            path.addEllipse(r);
            break;
        }
    }
    return path;
}

// The shape of a mask in stage space: its filled figures, the boxes of text and pictures,
// and the same of its children.
void addMaskShape(const DisplayObject& o, const QTransform& toStage, QPainterPath& out)
{
    for (const auto& g : o.graphics().groups())
        if (g.filled)
            out.addPath(toStage.map(figurePath(g)));
    const auto* container = dynamic_cast<const Container*>(&o);
    if (!container && o.graphics().empty())
        out.addPolygon(toStage.map(QPolygonF(toQt(o.contentBounds()))));
    if (container)
        for (const auto& child : container->children())
            if (!child->isMask() && child->visible())
                addMaskShape(*child, localTransform(*child) * toStage, out);
}

struct TreePainter {
    QPainter& painter;
    QTransform device; // stage space to the painter's device
    QRectF cull; // the stage area being painted
    int painted = 0;

    void paintGraphics(const Graphics& graphics)
    {
        for (const auto& g : graphics.groups()) {
            if (g.figures.empty())
                continue;
            QPainterPath path = figurePath(g);
            if (g.filled)
                painter.fillPath(path, colour(g.fillColor, g.fillAlpha));
            if (g.lineThickness >= 0) {
                // Thickness 0 is a hairline: one device pixel at any scale.
                QPen pen(colour(g.lineColor, g.lineAlpha), g.lineThickness);
                pen.setCosmetic(g.lineThickness == 0);
                pen.setJoinStyle(Qt::MiterJoin);
                painter.strokePath(path, pen);
            }
        }
    }

    void paintOwn(const DisplayObject& o, const QTransform& toStage, double alpha)
    {
        ++painted;
        painter.setTransform(toStage * device);
        painter.setOpacity(alpha);
        paintGraphics(o.graphics());
        o.paintContent(painter);
        if (const auto* container = dynamic_cast<const Container*>(&o))
            for (const auto& child : container->children())
                if (mayShow(*child, toStage))
                    paint(*child, toStage, alpha);
    }

    // A quick look at a child's place before anything is set up for it, so that a long list
    // costs little more than the rows that show. Transforms here only scale and move.
    bool mayShow(const DisplayObject& child, const QTransform& parentToStage) const
    {
        if (!child.visible() || child.isMask())
            return false;
        Rect b = child.contentBounds();
        double x0 = child.x() + b.x * child.scaleX(), x1 = child.x() + b.right() * child.scaleX();
        double y0 = child.y() + b.y * child.scaleY(), y1 = child.y() + b.bottom() * child.scaleY();
        double sx0 = parentToStage.m11() * x0 + parentToStage.dx(), sx1 = parentToStage.m11() * x1 + parentToStage.dx();
        double sy0 = parentToStage.m22() * y0 + parentToStage.dy(), sy1 = parentToStage.m22() * y1 + parentToStage.dy();
        QRectF r
            = QRectF(QPointF(std::min(sx0, sx1), std::min(sy0, sy1)), QPointF(std::max(sx0, sx1), std::max(sy0, sy1)))
                  .adjusted(-2, -2, 2, 2);
        return r.intersects(cull);
    }

    void paint(const DisplayObject& o, const QTransform& parentToStage, double parentAlpha)
    {
        if (!o.visible() || o.isMask())
            return;
        double alpha = parentAlpha * o.alpha();
        if (alpha <= 0)
            return;
        QTransform toStage = localTransform(o) * parentToStage;
        QRectF bounds = toStage.mapRect(toQt(o.contentBounds())).adjusted(-2, -2, 2, 2);
        if (!bounds.intersects(cull))
            return;
        painter.save();
        QRectF savedCull = cull;
        if (o.mask()) {
            QPainterPath shape;
            addMaskShape(*o.mask(), stageTransform(*o.mask()), shape);
            painter.setTransform(device);
            painter.setClipPath(shape, Qt::IntersectClip);
            cull = cull.intersected(shape.boundingRect());
        }
        const auto* button = dynamic_cast<const Button*>(&o);
        bool layered = o.tint() || (button && button->pressed());
        if (!layered) {
            paintOwn(o, toStage, alpha);
        } else if (QRect area = device.mapRect(bounds.intersected(cull)).toAlignedRect(); !area.isEmpty()) {
            // The subtree is painted on its own, recoloured there, then laid on the frame.
            QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            QPainter lp(&layer);
            lp.setRenderHints(painter.renderHints());
            lp.setClipRect(layer.rect());
            TreePainter inner { lp, device * QTransform::fromTranslate(-area.x(), -area.y()), cull };
            inner.paintOwn(o, toStage, 1);
            painted += inner.painted;
            lp.resetTransform();
            lp.setOpacity(1);
            if (o.tint()) {
                lp.setCompositionMode(QPainter::CompositionMode_SourceIn);
                lp.fillRect(layer.rect(), colour(*o.tint()));
            }
            if (button && button->pressed()) {
                lp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
                lp.fillRect(layer.rect(), colour(0, Button::PRESSED_DARKEN));
            }
            lp.end();
            painter.resetTransform();
            painter.setOpacity(alpha);
            painter.drawImage(area.topLeft(), layer);
        }
        cull = savedCull;
        painter.restore();
    }
};

void setHints(QPainter& p)
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

} // namespace

Renderer::Renderer(Stage& stage)
    : stage_(stage)
{
    stage_.setChangeListener([this](DisplayObject& object) { objectChanged(object); });
    setSize(static_cast<int>(Stage::WIDTH), static_cast<int>(Stage::HEIGHT));
}

Renderer::~Renderer() { stage_.setChangeListener({}); }

void Renderer::setSize(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (frame_.width() == width && frame_.height() == height)
        return;
    frame_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    invalidateAll();
}

void Renderer::setBackground(std::uint32_t color)
{
    background_ = color & 0xFFFFFF;
    invalidateAll();
}

void Renderer::invalidateAll()
{
    dirty_ = QRegion(frame_.rect());
    if (onDirty_)
        onDirty_(frame_.rect());
}

QRect Renderer::toFrame(const Rect& r) const
{
    double sx = frame_.width() / Stage::WIDTH, sy = frame_.height() / Stage::HEIGHT;
    return QRectF(r.x * sx, r.y * sy, r.width * sx, r.height * sy).toAlignedRect();
}

void Renderer::objectChanged(const DisplayObject& object)
{
    // Called before and after each change, so the old and the new area both get here.
    Rect area = object.stageBounds();
    for (const DisplayObject* node = &object; node; node = node->parent())
        if (node->mask())
            area = area.intersected(node->mask()->stageBounds());
    area = area.intersected({ 0, 0, Stage::WIDTH, Stage::HEIGHT });
    if (area.isEmpty())
        return;
    // Antialiased edges and outlines reach a little past the bounds.
    QRect r = toFrame({ area.x - 2, area.y - 2, area.width + 4, area.height + 4 }).intersected(frame_.rect());
    // (QRegion::contains tells overlap, not cover.)
    if (r.isEmpty() || QRegion(r).subtracted(dirty_).isEmpty())
        return;
    dirty_ += r;
    // Many small areas cost more to walk than one that holds them.
    if (dirty_.rectCount() > 16)
        dirty_ = QRegion(dirty_.boundingRect());
    if (onDirty_)
        onDirty_(r);
}

void Renderer::paintArea(QPainter& painter, const QRect& area)
{
    double sx = frame_.width() / Stage::WIDTH, sy = frame_.height() / Stage::HEIGHT;
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, colour(background_));
    TreePainter tree { painter, QTransform::fromScale(sx, sy),
        QRectF(area.x() / sx, area.y() / sy, area.width() / sx, area.height() / sy) };
    tree.paint(stage_, QTransform(), 1);
    painted_ += tree.painted;
    painter.restore();
}

const QImage& Renderer::frame()
{
    painted_ = 0;
    if (dirty_.isEmpty())
        return frame_;
    QRegion region = dirty_;
    dirty_ = QRegion();
    QPainter painter(&frame_);
    setHints(painter);
    for (const QRect& r : region)
        paintArea(painter, r);
    return frame_;
}

QImage Renderer::render(const Stage& stage, int width, int height, std::uint32_t background)
{
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(colour(background));
    QPainter painter(&image);
    setHints(painter);
    painter.setClipRect(image.rect());
    double sx = image.width() / Stage::WIDTH, sy = image.height() / Stage::HEIGHT;
    TreePainter tree { painter, QTransform::fromScale(sx, sy), QRectF(0, 0, Stage::WIDTH, Stage::HEIGHT) };
    tree.paint(stage, QTransform(), 1);
    return image;
}

} // namespace rt
