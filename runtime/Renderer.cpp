#include "runtime/Renderer.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstring>
#include <typeinfo>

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

// The children of a container that may reach into an area of the stage, in drawing order.
std::pair<int, int> childrenReaching(const Container& container, const QTransform& toStage, const QRectF& area)
{
    const double scale = toStage.m22();
    if (scale == 0 || !std::isfinite(scale))
        return { 0, container.numChildren() };
    // With the margin that the antialiased edges of a child take.
    double top = (area.top() - 2 - toStage.dy()) / scale, bottom = (area.bottom() + 2 - toStage.dy()) / scale;
    if (top > bottom)
        std::swap(top, bottom);
    return container.childrenInBand(top, bottom);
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
        if (const auto* container = dynamic_cast<const Container*>(&o)) {
            const auto& children = container->children();
            auto [from, to] = childrenReaching(*container, toStage, cull);
            for (int i = from; i < to; ++i)
                if (mayShow(*children[i], toStage))
                    paint(*children[i], toStage, alpha);
        }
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

// Whether b is a or lies inside it.
bool within(const DisplayObject& a, const DisplayObject* b)
{
    for (; b; b = b->parent())
        if (b == &a)
            return true;
    return false;
}

// Objects of unknown kinds may draw content of their own; plain objects and containers do not.
bool drawsContent(const DisplayObject& o)
{
    return typeid(o) != typeid(DisplayObject) && !dynamic_cast<const Container*>(&o);
}

// A mask whose shape is one rectangle: its clip is the same wherever the content under it is.
bool rectangularMask(const DisplayObject& mask)
{
    const auto& groups = mask.graphics().groups();
    if (groups.size() != 1 || !groups[0].filled || groups[0].figures.size() != 1
        || groups[0].figures[0].kind != Graphics::Figure::Kind::Rect || drawsContent(mask))
        return false;
    const auto* container = dynamic_cast<const Container*>(&mask);
    return !container || container->numChildren() == 0;
}

QRectF margined(const QRectF& r) { return r.adjusted(-2, -2, 2, 2); }

// A clear fill without an outline draws nothing.
bool clearGroup(const Graphics::Group& g)
{
    return g.figures.empty() || ((!g.filled || g.fillAlpha <= 0) && (g.lineThickness < 0 || g.lineAlpha <= 0));
}

// An object that draws nothing at all, wherever it is and however it looks (a clear hit area,
// a bar drawn transparent): its changes need no repaint. A mask shapes what others show.
bool drawsNothing(const DisplayObject& o)
{
    if (o.isMask() || drawsContent(o))
        return false;
    if (const auto* container = dynamic_cast<const Container*>(&o); container && container->numChildren() > 0)
        return false;
    const auto& groups = o.graphics().groups();
    return std::all_of(groups.begin(), groups.end(), clearGroup);
}

// Whether the object's own drawing is one colour all over an area of the stage, or absent there.
bool ownDrawingEven(const DisplayObject& o, const QTransform& toStage, const QRectF& area)
{
    const double scale = std::max(std::abs(toStage.m11()), std::abs(toStage.m22()));
    for (const auto& g : o.graphics().groups()) {
        if (clearGroup(g))
            continue;
        QRectF extent;
        for (const auto& f : g.figures)
            extent = extent.united(toQt(f.rect));
        const double line = g.lineThickness >= 0 ? g.lineThickness * scale / 2 + 2 : 0;
        if (!margined(toStage.mapRect(extent)).adjusted(-line, -line, line, line).intersects(area))
            continue;
        if (!g.filled || g.figures.size() != 1 || g.figures[0].kind != Graphics::Figure::Kind::Rect)
            return false;
        // Antialiased edges and the outline stay outside the area; an edge at or past the
        // stage's has none within it.
        const QRectF full = toStage.mapRect(toQt(g.figures[0].rect));
        QRectF inside = full.adjusted(line + 2, line + 2, -line - 2, -line - 2);
        constexpr double FAR = 1e9;
        if (full.left() <= 0)
            inside.setLeft(-FAR);
        if (full.top() <= 0)
            inside.setTop(-FAR);
        if (full.right() >= Stage::WIDTH)
            inside.setRight(FAR);
        if (full.bottom() >= Stage::HEIGHT)
            inside.setBottom(FAR);
        if (!inside.contains(area))
            return false;
    }
    return !drawsContent(o) || !margined(toStage.mapRect(toQt(o.contentBounds()))).intersects(area);
}

bool subtreeEven(const DisplayObject& o, const QTransform& parentToStage, const QRectF& area)
{
    if (!o.visible() || o.isMask() || o.alpha() <= 0)
        return true;
    QTransform toStage = localTransform(o) * parentToStage;
    if (!margined(toStage.mapRect(toQt(o.contentBounds()))).intersects(area))
        return true;
    // A mask's edge inside the area would not be even.
    if (o.mask() || !ownDrawingEven(o, toStage, area))
        return false;
    if (const auto* container = dynamic_cast<const Container*>(&o)) {
        auto [from, to] = childrenReaching(*container, toStage, area);
        for (int i = from; i < to; ++i)
            if (!subtreeEven(*container->children()[i], toStage, area))
                return false;
    }
    return true;
}

// Whether everything drawn before the object (its containers' own drawing, the siblings
// below it and theirs) is one colour all over the area, so that it looks the same wherever
// the object's pixels are moved within it.
bool evenBelow(const std::vector<const DisplayObject*>& chain, const QRectF& area)
{
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
        const auto& holder = static_cast<const Container&>(*chain[k]);
        QTransform toStage = stageTransform(holder);
        if (!ownDrawingEven(holder, toStage, area))
            return false;
        for (const auto& child : holder.children()) {
            if (child.get() == chain[k + 1])
                break;
            if (!subtreeEven(*child, toStage, area))
                return false;
        }
    }
    return true;
}

// Moves the pixels of an area of the image by (dx, dy); dest is where they land.
void movePixels(QImage& image, const QRect& dest, int dx, int dy)
{
    const qsizetype stride = image.bytesPerLine();
    constexpr int BYTES = 4;
    uchar* bits = image.bits();
    if (dx == 0 && dest.left() == 0 && dest.width() == image.width() && stride == image.width() * BYTES) {
        std::memmove(bits + dest.top() * stride, bits + (dest.top() - dy) * stride,
            static_cast<std::size_t>(stride) * dest.height());
        return;
    }
    const auto row = static_cast<std::size_t>(dest.width()) * BYTES;
    auto moveRow = [&](int y) {
        std::memmove(
            bits + y * stride + dest.left() * BYTES, bits + (y - dy) * stride + (dest.left() - dx) * BYTES, row);
    };
    // Rows are taken before they are written over.
    if (dy > 0)
        for (int y = dest.bottom(); y >= dest.top(); --y)
            moveRow(y);
    else
        for (int y = dest.top(); y <= dest.bottom(); ++y)
            moveRow(y);
}

} // namespace

Renderer::Renderer(Stage& stage)
    : stage_(stage)
{
    stage_.setChangeListener([this](DisplayObject& object) { objectChanged(object); });
    stage_.setMoveListener([this](DisplayObject& object, double dx, double dy) { objectMoved(object, dx, dy); });
    setSize(static_cast<int>(Stage::WIDTH), static_cast<int>(Stage::HEIGHT));
}

Renderer::~Renderer()
{
    stage_.setChangeListener({});
    stage_.setMoveListener({});
}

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
    move_.reset();
    dirty_ = QRegion(frame_.rect());
    if (onDirty_)
        onDirty_(frame_.rect());
}

QRect Renderer::toFrame(const Rect& r) const
{
    double sx = frame_.width() / Stage::WIDTH, sy = frame_.height() / Stage::HEIGHT;
    return QRectF(r.x * sx, r.y * sy, r.width * sx, r.height * sy).toAlignedRect();
}

QRect Renderer::frameArea(const DisplayObject& object, double dx, double dy) const
{
    // Antialiased edges and outlines reach a little past the bounds, but never past a mask.
    Rect area = object.stageBounds();
    area = { area.x - dx - 2, area.y - dy - 2, area.width + 4, area.height + 4 };
    for (const DisplayObject* node = &object; node; node = node->parent())
        if (const auto& mask = node->mask()) {
            Rect clip = mask->stageBounds();
            // A mask inside the object went along with it.
            if (within(object, mask.get())) {
                clip.x -= dx;
                clip.y -= dy;
            }
            area = area.intersected(clip);
        }
    area = area.intersected({ 0, 0, Stage::WIDTH, Stage::HEIGHT });
    if (area.isEmpty())
        return {};
    return toFrame(area).intersected(frame_.rect());
}

void Renderer::markDirty(const QRect& r)
{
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

void Renderer::objectChanged(const DisplayObject& object)
{
    if (drawsNothing(object))
        return;
    // A change to the moved object, inside it or above it: the move is painted as areas.
    if (move_ && (move_->alive.expired() || within(object, move_->object) || within(*move_->object, &object)))
        settleMove();
    // Called before and after each change, so the old and the new area both get here.
    markDirty(frameArea(object));
}

void Renderer::objectMoved(const DisplayObject& object, double dx, double dy)
{
    if (drawsNothing(object))
        return;
    for (const DisplayObject* node = object.parent(); node; node = node->parent()) {
        dx *= node->scaleX();
        dy *= node->scaleY();
    }
    if (object.isMask()) {
        // What it shows of others stays in place: both its areas are painted.
        markDirty(frameArea(object, dx, dy));
        markDirty(frameArea(object));
        return;
    }
    if (move_ && move_->object == &object && !move_->alive.expired()) {
        move_->dx += dx;
        move_->dy += dy;
    } else {
        settleMove();
        move_ = Move { &object, object.weak_from_this(), dx, dy };
    }
    if (onDirty_)
        onDirty_(frameArea(object).united(frameArea(object, dx, dy)));
}

void Renderer::settleMove()
{
    if (!move_)
        return;
    const Move move = *move_;
    move_.reset();
    auto object = move.alive.lock();
    if (!object || object->stage() != &stage_) {
        invalidateAll();
        return;
    }
    markDirty(frameArea(*object, move.dx, move.dy));
    markDirty(frameArea(*object));
}

bool Renderer::scrollMove()
{
    const Move move = *move_;
    auto object = move.alive.lock();
    if (!object || object->stage() != &stage_ || QRegion(frame_.rect()).subtracted(dirty_).isEmpty())
        return false;
    const double fx = frame_.width() / Stage::WIDTH, fy = frame_.height() / Stage::HEIGHT;
    const double ddx = move.dx * fx, ddy = move.dy * fy;
    const int dx = static_cast<int>(std::lround(ddx)), dy = static_cast<int>(std::lround(ddy));
    // Part-pixel moves draw edges differently: those are painted.
    if (std::abs(ddx - dx) > 1e-6 || std::abs(ddy - dy) > 1e-6)
        return false;
    if (dx == 0 && dy == 0) {
        move_.reset();
        return true;
    }

    // The clip the object is seen through, which stays in place while it moves.
    std::vector<const DisplayObject*> chain;
    Rect clip { 0, 0, Stage::WIDTH, Stage::HEIGHT };
    for (const DisplayObject* node = object.get(); node; node = node->parent()) {
        chain.insert(chain.begin(), node);
        if (const auto& mask = node->mask()) {
            if (!rectangularMask(*mask) || within(*object, mask.get()))
                return false;
            clip = clip.intersected(mask->stageBounds());
        }
    }
    // Only pixels wholly inside the clip look the same wherever the content moves.
    QRectF clipInFrame(clip.x * fx, clip.y * fy, clip.width * fx, clip.height * fy);
    QRect inner(QPoint(static_cast<int>(std::ceil(clipInFrame.left())), static_cast<int>(std::ceil(clipInFrame.top()))),
        QPoint(static_cast<int>(std::floor(clipInFrame.right())) - 1,
            static_cast<int>(std::floor(clipInFrame.bottom())) - 1));
    const QRect changed = frameArea(*object).united(frameArea(*object, move.dx, move.dy));
    const QRect area = changed.intersected(inner).intersected(frame_.rect());
    const QRect dest = area.intersected(area.translated(dx, dy));
    if (dest.isEmpty())
        return false;
    const QRectF areaOnStage(area.x() / fx, area.y() / fy, area.width() / fx, area.height() / fy);
    if (!evenBelow(chain, areaOnStage))
        return false;

    // What else changed is painted where it is and where its stale pixels are moved to.
    QRegion repaint = QRegion(changed).subtracted(QRegion(dest));
    for (const QRect& r : dirty_) {
        repaint += r;
        repaint += r.translated(dx, dy).intersected(dest);
    }
    // So is whatever is drawn over the object: it stays while the pixels under it move.
    for (std::size_t k = chain.size() - 1; k-- > 0;) {
        const auto& children = static_cast<const Container&>(*chain[k]).children();
        auto it = std::find_if(
            children.begin(), children.end(), [&](const auto& child) { return child.get() == chain[k + 1]; });
        for (++it; it != children.end(); ++it) {
            if (!(*it)->visible() || (*it)->isMask())
                continue;
            QRect over = frameArea(**it);
            if (over.intersects(area)) {
                repaint += over;
                repaint += over.translated(dx, dy).intersected(dest);
            }
        }
    }
    movePixels(frame_, dest, dx, dy);
    move_.reset();
    dirty_ = repaint;
    if (dirty_.rectCount() > 16)
        dirty_ = QRegion(dirty_.boundingRect());
    return true;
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
    paintedPixels_ = 0;
    if (move_ && !scrollMove())
        settleMove();
    if (dirty_.isEmpty())
        return frame_;
    QRegion region = dirty_;
    dirty_ = QRegion();
    QPainter painter(&frame_);
    setHints(painter);
    for (const QRect& r : region) {
        paintArea(painter, r);
        paintedPixels_ += static_cast<long>(r.width()) * r.height();
    }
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
