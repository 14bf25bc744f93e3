// The venue screen in the real app offscreen: the shipped map in the viewer, the zoom buttons
// at every zoom, and the ways back.
#include <cmath>
#include <gtest/gtest.h>

#include "host/Main.h"
#include "info/PanZoomMap.h"
#include "info/Venue.h"
#include "runtime/Picture.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"
#include "tests/support/AppFixture.h"

namespace {

constexpr rt::Rect VIEWPORT { 20, 620, 1040, 572 };

class VenueScreen : public testing::Test {
protected:
    VenueScreen()
    {
        app.startApp();
        app.main->showScreen(Screens::VENUE);
    }
    [[nodiscard]] Venue& venue() const { return dynamic_cast<Venue&>(*app.main->screen()); }
    [[nodiscard]] PanZoomMap& viewer() const { return *venue().viewer(); }
    [[nodiscard]] std::shared_ptr<rt::Picture> map() const
    {
        return std::dynamic_pointer_cast<rt::Picture>(app.stage->findByName("mapImg"));
    }
    void dragMap(double dx, double dy)
    {
        rt::Point from { VIEWPORT.x + VIEWPORT.width / 2, VIEWPORT.y + VIEWPORT.height / 2 };
        app.stage->pointerDown(from);
        app.stage->pointerMove({ from.x + dx / 2, from.y + dy / 2 });
        app.stage->pointerMove({ from.x + dx, from.y + dy });
        app.stage->pointerUp({ from.x + dx, from.y + dy });
    }

    AppFixture app;
};

TEST_F(VenueScreen, TheMapOpensWholeAndCentredInTheViewport)
{
    PanZoomMap& pz = viewer();
    EXPECT_EQ(pz.x(), VIEWPORT.x);
    EXPECT_EQ(pz.y(), VIEWPORT.y);
    EXPECT_EQ(venue().childAt(venue().numChildren() - 1).get(), &pz) << "the viewer lies above the placed content";
    auto picture = map();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(pz.contains(picture.get()));
    // Larger than the viewport, and drawn so that three zoom-ins show it pixel for pixel.
    EXPECT_GT(picture->width(), VIEWPORT.width);
    EXPECT_GT(picture->height(), VIEWPORT.height);
    EXPECT_EQ(pz.zoomAmount, pz.minZoom);
    rt::Rect shown = picture->stageBounds();
    EXPECT_NEAR(shown.x + shown.width / 2, VIEWPORT.x + VIEWPORT.width / 2, 1e-6);
    EXPECT_NEAR(shown.y + shown.height / 2, VIEWPORT.y + VIEWPORT.height / 2, 1e-6);
    EXPECT_LE(shown.width, VIEWPORT.width + 1e-6);
    EXPECT_LE(shown.height, VIEWPORT.height + 1e-6);
    EXPECT_TRUE(std::abs(shown.width - VIEWPORT.width) < 1e-6 || std::abs(shown.height - VIEWPORT.height) < 1e-6);
    // A drag at the opening zoom does not move it.
    dragMap(300, 200);
    EXPECT_NEAR(pz.panPosition().x, 0, 1e-9);
    EXPECT_NEAR(pz.panPosition().y, 0, 1e-9);
}

TEST_F(VenueScreen, ThreeZoomInsAndThreeZoomOutsReturnToTheOpeningZoom)
{
    PanZoomMap& pz = viewer();
    const double m = pz.minZoom;
    for (double factor : { 1.5, 2.25, 3.375 }) {
        app.tap("zoomin_btn");
        EXPECT_NEAR(pz.zoomAmount, m * factor, 1e-12);
    }
    // The picture is drawn at this zoom's size: one picture pixel to at most one layout pixel.
    EXPECT_LE(pz.zoomAmount * map()->scaleX(), 1 + 1e-9);
    for (double factor : { 2.25, 1.5 }) {
        app.tap("zoomout_btn");
        EXPECT_NEAR(pz.zoomAmount, m * factor, 1e-12);
    }
    app.tap("zoomout_btn");
    EXPECT_DOUBLE_EQ(pz.zoomAmount, m);
    EXPECT_GE(pz.zoomAmount, m);
    // At the opening zoom, zooming out changes nothing.
    app.tap("zoomout_btn");
    EXPECT_DOUBLE_EQ(pz.zoomAmount, m);
    EXPECT_EQ(pz.panPosition().x, 0);
    EXPECT_EQ(pz.panPosition().y, 0);
}

TEST_F(VenueScreen, ZoomedInAndDraggedToACornerAZoomOutPullsTheMapIn)
{
    PanZoomMap& pz = viewer();
    app.tap("zoomin_btn");
    app.tap("zoomin_btn");
    dragMap(-5000, 5000); // towards the bottom left: the map's top-right corner shows
    rt::Rect shown = map()->stageBounds();
    EXPECT_NEAR(shown.right(), VIEWPORT.right(), 1e-6);
    EXPECT_NEAR(shown.y, VIEWPORT.y, 1e-6);
    app.tap("zoomout_btn");
    EXPECT_NEAR(pz.zoomAmount, pz.minZoom * 1.5, 1e-12);
    shown = map()->stageBounds();
    // Still larger both ways at 1.5 times the fit: the corner's edges meet the viewport's.
    EXPECT_NEAR(shown.right(), VIEWPORT.right(), 1e-6);
    EXPECT_NEAR(shown.y, VIEWPORT.y, 1e-6);
    app.tap("zoomout_btn");
    EXPECT_NEAR(pz.panPosition().x, 0, 1e-9);
    EXPECT_NEAR(pz.panPosition().y, 0, 1e-9);
}

TEST_F(VenueScreen, TheButtonsAnswerAtEveryZoom)
{
    for (int i = 0; i < 6; ++i)
        app.tap("zoomin_btn");
    const double z = viewer().zoomAmount;
    EXPECT_NEAR(z, viewer().minZoom * 11.390625, 1e-9);
    app.tap("zoomout_btn");
    EXPECT_NEAR(viewer().zoomAmount, z / 1.5, 1e-9);
    app.tap("home_btn");
    EXPECT_EQ(app.main->currentScreen(), Screens::HOME);
}

TEST_F(VenueScreen, EachVisitOpensAtTheFitAgain)
{
    app.tap("zoomin_btn");
    dragMap(100, 100);
    app.tap("back_btn");
    ASSERT_EQ(app.main->currentScreen(), Screens::HOME);
    app.main->showScreen(Screens::VENUE);
    EXPECT_EQ(viewer().zoomAmount, viewer().minZoom);
    EXPECT_EQ(viewer().panPosition().x, 0);
}

TEST_F(VenueScreen, LeavingDuringADragLeavesNoListenerOnTheStage)
{
    app.tap("zoomin_btn");
    std::weak_ptr<PanZoomMap> pz = venue().viewer();
    app.stage->pointerDown({ 540, 900 });
    app.stage->pointerMove({ 560, 900 });
    ASSERT_TRUE(pz.lock()->dragging());
    app.main->showScreen(Screens::HOME);
    EXPECT_TRUE(pz.expired());
    EXPECT_FALSE(app.stage->hasEventListener(rt::PointerEvent::LEAVE));
    app.stage->pointerMove({ 600, 900 });
    app.stage->pointerUp({ 600, 900 });
    EXPECT_EQ(app.main->currentScreen(), Screens::HOME);
}

} // namespace
