/*
 * Moves the layout's map picture into a pan-and-zoom viewer and lets two buttons change its zoom
 * by a factor of 1.5.
 */
#include "info/Venue.h"

#include "info/PanZoomMap.h"

Venue::Venue() = default;

Venue::~Venue() = default;

void Venue::build()
{
    wireBackAndHome();
    pz = std::make_shared<PanZoomMap>(child("mapImg"), viewerWidth, viewerHeight);
    pz->setPosition(20, 620);
    addChild(pz);
    onTap("zoomin_btn", [this] { zoomIn(); });
    onTap("zoomout_btn", [this] { zoomOut(); });
}

void Venue::zoomIn() { pz->zoomTo(pz->zoomAmount * 1.5); }

void Venue::zoomOut()
{
    // At 1.2 times minZoom a step would give 0.8 times, so it stops at minZoom.
    if (pz->zoomAmount / 1.5 >= pz->minZoom)
        pz->zoomTo(pz->zoomAmount / 1.5);
    else
        pz->zoomTo(pz->minZoom);
}
