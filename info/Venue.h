#pragma once

#include <memory>

#include "host/Screen.h"

class PanZoomMap;

// Screen 3: the venue map in a pan-and-zoom viewer, with a button to zoom in and one to zoom out.
class Venue : public Screen {
public:
    Venue();
    ~Venue() override;
    void build() override;

    [[nodiscard]] const std::shared_ptr<PanZoomMap>& viewer() const { return pz; }

private:
    void zoomIn();
    void zoomOut();

    std::shared_ptr<PanZoomMap> pz;
    double viewerWidth = 1040;
    double viewerHeight = 572;
};
