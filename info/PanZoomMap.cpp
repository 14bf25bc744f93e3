/*
 * Nests the picture in a container that is moved for panning, inside one that is scaled for
 * zooming, and clips the result with a fixed mask. A zoom change recomputes the pan limits and
 * then pulls the position inside them. Drags use the same limits, and run from a press on the
 * picture until the pointer is lifted, leaves the stage, or the viewer is removed from it.
 */
#include "info/PanZoomMap.h"

#include <algorithm>

#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

// The sizes are read from mapImg, not from picture, which is empty once moved from; mapImg must
// therefore stay declared before them.
PanZoomMap::PanZoomMap(std::shared_ptr<rt::DisplayObject> picture, double width, double height)
    : mapImg(std::move(picture))
    , mapWidth(mapImg->width())
    , mapHeight(mapImg->height())
    , size { 0, 0, width, height }
    , masky(std::make_shared<rt::DisplayObject>())
    , panContainer(std::make_shared<rt::Container>())
    , zoomContainer(std::make_shared<rt::Container>())
{
    setSymbol("PanZoomMap");
    masky->setName("masky");
    panContainer->setName("panContainer");
    zoomContainer->setName("zoomContainer");

    panContainer->addChild(mapImg);
    // Centring the picture on panContainer's origin makes scaling work about the viewport's
    // centre.
    mapImg->setPosition(-mapWidth / 2, -mapHeight / 2);
    zoomContainer->addChild(panContainer);
    zoomContainer->setPosition(width / 2, height / 2);

    masky->graphics().beginFill(0x000000);
    masky->graphics().drawRect(0, 0, width, height);
    masky->graphics().endFill();
    zoomContainer->setMask(masky);
    addChild(zoomContainer);
    addChild(masky);

    setAllowPanning(true);
    // A picture without extent would give an endless zoom; it is shown at its own size.
    minZoom = mapWidth > 0 && mapHeight > 0 ? std::min(height / mapHeight, width / mapWidth) : 1;
    zoomTo(minZoom);

    // A drag still under way when the screen is left ends with it, and lets go of the stage.
    addEventListener(rt::Event::REMOVED_FROM_STAGE, [this](rt::Event&) { stopPan(); });
}

PanZoomMap::~PanZoomMap() = default;

void PanZoomMap::zoomTo(double zoom)
{
    zoomAmount = zoom >= minZoom ? zoom : minZoom;
    zoomContainer->setScale(zoomAmount);
    getLimits();
    checkBounds();
}

// For a 2000 by 1000 picture in a 1040 by 572 viewport, zoom 1 gives x from -480 to 480 and y from
// -214 to 214. At zoom 0.52 both ranges shrink to 0, which keeps the picture centred.
void PanZoomMap::getLimits()
{
    const double halfW = size.width / 2 / zoomAmount, halfH = size.height / 2 / zoomAmount;
    const double left = std::min(0.0, halfW - mapWidth / 2);
    const double top = std::min(0.0, halfH - mapHeight / 2);
    const double right = std::max(0.0, mapWidth / 2 - halfW);
    const double bottom = std::max(0.0, mapHeight / 2 - halfH);
    dragLimits = { left, top, right - left, bottom - top };
}

void PanZoomMap::checkBounds()
{
    double x = panContainer->x(), y = panContainer->y();
    if (x < dragLimits.x)
        x = dragLimits.x;
    if (y < dragLimits.y)
        y = dragLimits.y;
    if (x > dragLimits.right())
        x = dragLimits.right();
    if (y > dragLimits.bottom())
        y = dragLimits.bottom();
    panContainer->setPosition(x, y);
}

void PanZoomMap::panTo(rt::Point point)
{
    const double x = mapImg->x() + point.x * mapImg->scaleX();
    const double y = mapImg->y() + point.y * mapImg->scaleY();
    // The sign flips because bringing a point right of the centre into the middle means moving the
    // picture left.
    panContainer->setPosition(-x, -y);
    checkBounds();
}

rt::Point PanZoomMap::panPosition() const { return { panContainer->x(), panContainer->y() }; }

bool PanZoomMap::allowPanning() const { return pressHandler.active(); }

void PanZoomMap::setAllowPanning(bool allow)
{
    // Without this check a repeated call would register the press listener again.
    if (allow == allowPanning())
        return;
    if (allow)
        pressHandler = panContainer->listen(rt::PointerEvent::DOWN, [this](rt::Event&) { startPan(); });
    else
        pressHandler.reset();
}

void PanZoomMap::startPan()
{
    rt::Stage* screen = stage();
    if (!screen)
        return;
    // The stage moves panContainer by the pointer's movement in zoomContainer's units, that
    // is divided by the zoom, so the picture follows the finger one to one.
    panContainer->startDrag(dragLimits);
    // The active stageUp handle is also what dragging() reports.
    stageUp = screen->listen(rt::PointerEvent::UP, [this](rt::Event&) { stopPan(); });
    stageLeave = screen->listen(rt::PointerEvent::LEAVE, [this](rt::Event&) { stopPan(); });
}

void PanZoomMap::stopPan()
{
    panContainer->stopDrag();
    stageUp.reset();
    stageLeave.reset();
}
