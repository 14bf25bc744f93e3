#pragma once

#include <memory>

#include "runtime/Container.h"
#include "runtime/Geometry.h"
#include "runtime/ListenerHandle.h"

// Shows a picture larger than its room (the venue map) inside a fixed rectangle, the viewport,
// whose top-left corner is the viewer's origin. The owner sets the zoom; the user drags the
// picture, never so far that it stops covering the viewport in a direction in which it is
// larger, and never off centre in a direction in which it is not.
//
// The pan position is the position of panContainer, in picture units: pan (0, 0) puts the
// picture's centre on the viewport's centre.
class PanZoomMap : public rt::Container {
public:
    // Takes the picture over from wherever the layout put it; its current shown size, scale
    // included, is the map's size.
    PanZoomMap(std::shared_ptr<rt::DisplayObject> picture, double width, double height);
    ~PanZoomMap() override;

    // Sets the zoom (never below minZoom) about the viewport's centre, then pulls the picture
    // back inside the limits of the new zoom.
    void zoomTo(double zoom);
    // Brings a point of the picture (in its own coordinates) to the viewport's centre, as far
    // as the limits allow.
    void panTo(rt::Point point);

    // Whether a press on the picture starts a drag. Switching it off does not end a drag.
    [[nodiscard]] bool allowPanning() const;
    void setAllowPanning(bool allow);

    [[nodiscard]] rt::Point panPosition() const;
    [[nodiscard]] const rt::Rect& limits() const { return dragLimits; }
    [[nodiscard]] bool dragging() const { return stageUp.active(); }

private:
    void getLimits();
    void checkBounds();
    void startPan();
    void stopPan();

    std::shared_ptr<rt::DisplayObject> mapImg;
    double mapWidth;
    double mapHeight;
    rt::Rect size;

public:
    // The zoom at which the whole picture fits, and the current zoom: read, never written, by
    // the owner.
    double minZoom = 1;
    double zoomAmount = 1;

private:
    rt::Rect dragLimits;
    std::shared_ptr<rt::DisplayObject> masky;
    std::shared_ptr<rt::Container> panContainer;
    std::shared_ptr<rt::Container> zoomContainer;

    rt::ListenerHandle pressHandler;
    // A drag listens on the whole screen for its end, wherever the finger is lifted.
    rt::ListenerHandle stageUp, stageLeave;
};
