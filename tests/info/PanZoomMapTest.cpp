// The pan-and-zoom viewer on a real stage, driven by pointer events as a finger would.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include <QImage>
#include <QRect>

#include "info/PanZoomMap.h"
#include "runtime/Picture.h"
#include "runtime/PointerEvent.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"

namespace {

constexpr double W = 1040;
constexpr double H = 572;
// Where the viewer sits on the stage, as on the venue screen.
constexpr rt::Point ORIGIN { 20, 620 };
constexpr rt::Point CENTRE { ORIGIN.x + W / 2, ORIGIN.y + H / 2 };

std::shared_ptr<rt::DisplayObject> picture(double width, double height)
{
    auto p = std::make_shared<rt::DisplayObject>();
    p->graphics().beginFill(0x7BA100);
    p->graphics().drawRect(0, 0, width, height);
    p->graphics().endFill();
    return p;
}

class PanZoomMapTest : public testing::Test {
protected:
    // A viewer on the stage at ORIGIN for a picture of that size, placed first on the screen
    // as a layout places it.
    PanZoomMap& make(double width, double height) { return make(picture(width, height)); }
    PanZoomMap& make(const std::shared_ptr<rt::DisplayObject>& picture)
    {
        pic = picture;
        screen->addChild(pic);
        map = std::make_shared<PanZoomMap>(pic, W, H);
        map->setPosition(ORIGIN.x, ORIGIN.y);
        screen->addChild(map);
        return *map;
    }
    // Press, move by (dx, dy) in steps, release at the end point.
    void drag(rt::Point from, double dx, double dy)
    {
        stage->pointerDown(from);
        for (int i = 1; i <= 4; ++i)
            stage->pointerMove({ from.x + dx * i / 4, from.y + dy * i / 4 });
        stage->pointerUp({ from.x + dx, from.y + dy });
    }
    [[nodiscard]] bool stageListens() const
    {
        return stage->hasEventListener(rt::PointerEvent::UP) || stage->hasEventListener(rt::PointerEvent::LEAVE);
    }

    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<rt::Container> screen = [this] {
        auto s = std::make_shared<rt::Container>();
        stage->addChild(s);
        return s;
    }();
    std::shared_ptr<PanZoomMap> map;
    std::shared_ptr<rt::DisplayObject> pic;
};

void expectLimits(const PanZoomMap& m, double x, double y)
{
    EXPECT_NEAR(m.limits().x, -x, 1e-9);
    EXPECT_NEAR(m.limits().right(), x, 1e-9);
    EXPECT_NEAR(m.limits().y, -y, 1e-9);
    EXPECT_NEAR(m.limits().bottom(), y, 1e-9);
}

TEST_F(PanZoomMapTest, JustBuiltShowsTheWholePictureCentredAndADragDoesNotMoveIt)
{
    PanZoomMap& m = make(2080, 1144);
    EXPECT_EQ(m.zoomAmount, m.minZoom);
    EXPECT_EQ(m.panPosition().x, 0);
    EXPECT_EQ(m.panPosition().y, 0);
    expectLimits(m, 0, 0);
    // The picture covers the viewport exactly.
    rt::Rect shown = pic->stageBounds();
    EXPECT_NEAR(shown.x, ORIGIN.x, 1e-9);
    EXPECT_NEAR(shown.y, ORIGIN.y, 1e-9);
    EXPECT_NEAR(shown.width, W, 1e-9);
    EXPECT_NEAR(shown.height, H, 1e-9);
    drag(CENTRE, 200, -150);
    EXPECT_EQ(m.panPosition().x, 0);
    EXPECT_EQ(m.panPosition().y, 0);
}

TEST_F(PanZoomMapTest, TheDisplayTreeMasksTheZoomedPictureToTheViewport)
{
    PanZoomMap& m = make(2080, 1144);
    ASSERT_EQ(m.numChildren(), 2);
    auto zoom = std::dynamic_pointer_cast<rt::Container>(m.childAt(0));
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->name(), "zoomContainer");
    EXPECT_EQ(m.childAt(1)->name(), "masky");
    EXPECT_EQ(zoom->mask(), m.childAt(1));
    EXPECT_EQ(zoom->x(), W / 2);
    EXPECT_EQ(zoom->y(), H / 2);
    auto pan = std::dynamic_pointer_cast<rt::Container>(zoom->childAt(0));
    ASSERT_TRUE(pan);
    EXPECT_EQ(pan->name(), "panContainer");
    EXPECT_EQ(pan->childAt(0), pic);
    EXPECT_EQ(pic->x(), -1040);
    EXPECT_EQ(pic->y(), -572);
    // Zoomed in, the picture reaches far past the viewport; outside it, presses go elsewhere.
    m.zoomTo(2);
    EXPECT_EQ(stage->hitTarget({ CENTRE.x, ORIGIN.y - 30 }), std::static_pointer_cast<rt::DisplayObject>(stage));
    EXPECT_EQ(stage->hitTarget(CENTRE), pic);
}

struct ZoomCase {
    const char* name;
    double pictureW, pictureH;
    double minZoom;
    double zoom; // then zoomTo this
    double limitX, limitY;
};

class ZoomCases : public PanZoomMapTest, public testing::WithParamInterface<ZoomCase> { };

TEST_P(ZoomCases, MinZoomAndLimits)
{
    const ZoomCase& c = GetParam();
    PanZoomMap& m = make(c.pictureW, c.pictureH);
    EXPECT_NEAR(m.minZoom, c.minZoom, 1e-12);
    m.zoomTo(c.zoom);
    EXPECT_NEAR(m.zoomAmount, c.zoom, 1e-12);
    expectLimits(m, c.limitX, c.limitY);
}

INSTANTIATE_TEST_SUITE_P(Viewport1040x572, ZoomCases,
    testing::Values(
        // Twice as large both ways: at zoom 1 it may move by half of what it exceeds.
        ZoomCase { "twiceAsLarge", 2080, 1144, 0.5, 1, 520, 286 },
        // Square, twice the viewport's width: the height sets the fit. At 0.4125 it is 858 wide
        // on the screen, narrower than the viewport, so it stays centred across.
        ZoomCase { "square", 2080, 2080, 0.275, 0.4125, 0, 1040 - 286 / 0.4125 },
        // Half the viewport both ways is enlarged to fit.
        ZoomCase { "halfTheViewport", 520, 286, 2, 2, 0, 0 }),
    [](const auto& info) { return info.param.name; });

TEST_F(PanZoomMapTest, TheSquarePictureMovesUpToAbout347UnitsVertically)
{
    PanZoomMap& m = make(2080, 2080);
    m.zoomTo(0.4125);
    EXPECT_NEAR(pic->stageBounds().width, 858, 1e-9);
    EXPECT_EQ(m.limits().x, 0);
    EXPECT_EQ(m.limits().width, 0);
    EXPECT_NEAR(m.limits().bottom(), 346.67, 0.005);
}

TEST_F(PanZoomMapTest, AZoomBelowTheFitIsTheFitExactly)
{
    PanZoomMap& m = make(2080, 1144);
    for (double z : { 0.0, -3.0, 0.4999, 0.5 }) {
        m.zoomTo(1.7);
        m.zoomTo(z);
        EXPECT_EQ(m.zoomAmount, 0.5) << z;
        expectLimits(m, 0, 0);
    }
}

TEST_F(PanZoomMapTest, TheDragFollowsTheFingerOneToOneWithinTheLimitsAtThePress)
{
    PanZoomMap& m = make(2080, 1144);
    m.zoomTo(1.5);
    rt::Rect before = pic->stageBounds();
    drag(CENTRE, 90, -60);
    EXPECT_NEAR(m.panPosition().x, 60, 1e-9);
    EXPECT_NEAR(m.panPosition().y, -40, 1e-9);
    rt::Rect after = pic->stageBounds();
    EXPECT_NEAR(after.x - before.x, 90, 1e-9);
    EXPECT_NEAR(after.y - before.y, -60, 1e-9);
    // Far past the edge, the picture stops where its edge meets the viewport's.
    drag(CENTRE, 5000, 5000);
    double limitX = 1040 - 520 / 1.5, limitY = 572 - 286 / 1.5;
    EXPECT_NEAR(m.panPosition().x, limitX, 1e-9);
    EXPECT_NEAR(m.panPosition().y, limitY, 1e-9);
    after = pic->stageBounds();
    EXPECT_NEAR(after.x, ORIGIN.x, 1e-9);
    EXPECT_NEAR(after.y, ORIGIN.y, 1e-9);
}

TEST_F(PanZoomMapTest, ZoomingOutAfterADragToACornerPullsThePictureIn)
{
    PanZoomMap& m = make(2080, 1144);
    m.zoomTo(2);
    drag(CENTRE, -5000, -5000);
    EXPECT_NEAR(m.panPosition().x, -(1040 - 260), 1e-9);
    EXPECT_NEAR(m.panPosition().y, -(572 - 143), 1e-9);
    // Still larger than the viewport: its right and bottom edges meet the viewport's again.
    m.zoomTo(1);
    EXPECT_NEAR(m.panPosition().x, -520, 1e-9);
    EXPECT_NEAR(m.panPosition().y, -286, 1e-9);
    rt::Rect shown = pic->stageBounds();
    EXPECT_NEAR(shown.right(), ORIGIN.x + W, 1e-9);
    EXPECT_NEAR(shown.bottom(), ORIGIN.y + H, 1e-9);
    // At the fit it is centred again.
    m.zoomTo(0);
    EXPECT_EQ(m.panPosition().x, 0);
    EXPECT_EQ(m.panPosition().y, 0);
}

TEST_F(PanZoomMapTest, AReleaseOutsideTheViewportOrThePointerLeavingEndsTheDrag)
{
    PanZoomMap& m = make(2080, 1144);
    m.zoomTo(1);
    EXPECT_FALSE(stageListens());

    // Lifted well below the viewport.
    stage->pointerDown(CENTRE);
    EXPECT_TRUE(m.dragging());
    EXPECT_TRUE(stageListens());
    stage->pointerMove({ CENTRE.x + 100, 1800 });
    stage->pointerUp({ CENTRE.x + 100, 1800 });
    EXPECT_FALSE(m.dragging());
    EXPECT_FALSE(stageListens());
    rt::Point rest = m.panPosition();
    EXPECT_NEAR(rest.x, 100, 1e-9);
    stage->pointerMove({ CENTRE.x - 300, CENTRE.y });
    EXPECT_EQ(m.panPosition().x, rest.x);

    // The pointer leaving the screen.
    stage->pointerDown(CENTRE);
    stage->pointerMove({ CENTRE.x - 50, CENTRE.y });
    stage->pointerLeave();
    EXPECT_FALSE(m.dragging());
    EXPECT_FALSE(stageListens());
    stage->pointerMove({ CENTRE.x - 300, CENTRE.y });
    EXPECT_NEAR(m.panPosition().x, rest.x - 50, 1e-9);

    // The next press drags normally.
    drag(CENTRE, 20, 0);
    EXPECT_NEAR(m.panPosition().x, rest.x - 30, 1e-9);
    EXPECT_FALSE(stageListens());
}

TEST_F(PanZoomMapTest, ADragUnderWayEndsWhenTheViewerIsTakenOffTheScreen)
{
    PanZoomMap& m = make(2080, 1144);
    m.zoomTo(1);
    stage->pointerDown(CENTRE);
    stage->pointerMove({ CENTRE.x + 40, CENTRE.y });
    ASSERT_TRUE(m.dragging());
    stage->removeChild(screen.get());
    EXPECT_FALSE(m.dragging());
    EXPECT_FALSE(stageListens());
    std::weak_ptr<PanZoomMap> gone = map;
    map.reset();
    screen.reset();
    EXPECT_TRUE(gone.expired());
    stage->pointerMove({ CENTRE.x + 80, CENTRE.y });
    stage->pointerUp({ CENTRE.x + 80, CENTRE.y });
}

TEST_F(PanZoomMapTest, WithPanningOffAPressDoesNothingAndBackOnItDrags)
{
    PanZoomMap& m = make(2080, 1144);
    m.zoomTo(1);
    EXPECT_TRUE(m.allowPanning());
    m.setAllowPanning(false);
    m.setAllowPanning(false);
    EXPECT_FALSE(m.allowPanning());
    drag(CENTRE, 100, 100);
    EXPECT_EQ(m.panPosition().x, 0);
    EXPECT_FALSE(stageListens());
    m.setAllowPanning(true);
    m.setAllowPanning(true);
    drag(CENTRE, 100, 100);
    EXPECT_NEAR(m.panPosition().x, 100, 1e-9);
    EXPECT_NEAR(m.panPosition().y, 100, 1e-9);
}

TEST_F(PanZoomMapTest, SwitchingPanningOffDoesNotEndADrag)
{
    PanZoomMap& m = make(2080, 1144);
    m.zoomTo(1);
    stage->pointerDown(CENTRE);
    m.setAllowPanning(false);
    stage->pointerMove({ CENTRE.x + 30, CENTRE.y });
    stage->pointerUp({ CENTRE.x + 30, CENTRE.y });
    EXPECT_NEAR(m.panPosition().x, 30, 1e-9);
    EXPECT_FALSE(stageListens());
}

TEST_F(PanZoomMapTest, PanToBringsAPointToTheCentreWithinTheLimits)
{
    // A picture the layout scaled by 2: its own units are half the map's.
    auto scaled = picture(1040, 572);
    scaled->setScale(2);
    PanZoomMap& m = make(scaled);
    EXPECT_EQ(m.minZoom, 0.5);
    m.panTo({ 900, 500 });
    EXPECT_EQ(m.panPosition().x, 0);
    EXPECT_EQ(m.panPosition().y, 0);
    m.zoomTo(2);
    // (600, 350) of the picture is (1200, 700) of the map, 160 and 128 from its centre.
    m.panTo({ 600, 350 });
    EXPECT_NEAR(m.panPosition().x, -160, 1e-9);
    EXPECT_NEAR(m.panPosition().y, -128, 1e-9);
    rt::Point shown = pic->localToGlobal({ 600, 350 });
    EXPECT_NEAR(shown.x, CENTRE.x, 1e-9);
    EXPECT_NEAR(shown.y, CENTRE.y, 1e-9);
    // The corner can come no closer than the limits allow.
    m.panTo({ 0, 0 });
    EXPECT_NEAR(m.panPosition().x, 1040 - 260, 1e-9);
    EXPECT_NEAR(m.panPosition().y, 572 - 143, 1e-9);
}

TEST_F(PanZoomMapTest, AMoveDuringADragRepaintsOnlyTheViewport)
{
    PanZoomMap& m = make(2080, 1144);
    m.zoomTo(1);
    rt::Renderer renderer(*stage);
    renderer.setSize(1080, 1920);
    renderer.frame();
    std::vector<QRect> dirty;
    renderer.setDirtyCallback([&](const QRect& r) { dirty.push_back(r); });
    stage->pointerDown(CENTRE);
    stage->pointerMove({ CENTRE.x + 15, CENTRE.y + 5 });
    ASSERT_FALSE(dirty.empty());
    QRect viewport = renderer.toFrame({ ORIGIN.x - 2, ORIGIN.y - 2, W + 4, H + 4 });
    for (const QRect& r : dirty)
        EXPECT_TRUE(viewport.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    stage->pointerUp({ CENTRE.x + 15, CENTRE.y + 5 });
}

// How many pixels of two frames of the same size differ by more than 16 levels (of 255) in a
// colour channel.
int pixelsApart(const QImage& a, const QImage& b)
{
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::max(
                    { std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)) })
                > 16)
                ++apart;
        }
    return apart;
}

// The shipped map opened on its overview looks, at every zoom the venue's buttons reach and
// dragged aside, as the map decoded at once does; the map itself is decoded only once a zoom
// shows it larger than the overview.
TEST(PanZoomMapPictures, TheMapOnItsOverviewLooksAsTheDecodedMapAtEveryZoom)
{
    struct Shown {
        std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
        std::shared_ptr<rt::Picture> picture;
        std::shared_ptr<PanZoomMap> map;
        std::unique_ptr<rt::Renderer> renderer;
        explicit Shown(std::shared_ptr<rt::Picture> p)
            : picture(std::move(p))
        {
            auto screen = std::make_shared<rt::Container>();
            screen->graphics().beginFill(0xF4F5FA);
            screen->graphics().drawRect(0, 0, 1080, 1920);
            screen->graphics().endFill();
            stage->addChild(screen);
            map = std::make_shared<PanZoomMap>(picture, W, H);
            map->setPosition(ORIGIN.x, ORIGIN.y);
            screen->addChild(map);
            renderer = std::make_unique<rt::Renderer>(*stage);
            renderer->setSize(1080, 1920);
        }
        QImage frameAt(double zoom)
        {
            map->zoomTo(zoom);
            map->panTo({ 900, 500 });
            return renderer->frame().copy();
        }
    };
    // The overview's picture first: one made once the map is kept takes the map at once.
    Shown overview(rt::Picture::fromAsset("pictures/venue_map.png", "pictures/venue_map_overview.ppm"));
    Shown decoded(rt::Picture::fromAsset("pictures/venue_map.png"));
    ASSERT_EQ(overview.picture->naturalWidth(), decoded.picture->naturalWidth());
    ASSERT_EQ(overview.picture->naturalHeight(), decoded.picture->naturalHeight());
    EXPECT_EQ(overview.map->minZoom, decoded.map->minZoom);

    struct Step {
        int zoomIns;
        bool mapDecoded;
        int pixelsApart;
    };
    // At the fit the overview is drawn pixel for pixel, and the renderer's own reduction of the
    // map differs from it in the rounding of a few edges (578 of the frame's 2,073,600 pixels;
    // the overview one pixel off would set 24,653 apart).
    for (const Step& step :
        { Step { 0, false, 1000 }, Step { 1, true, 0 }, Step { 2, true, 0 }, Step { 3, true, 0 } }) {
        SCOPED_TRACE(step.zoomIns);
        const double zoom = decoded.map->minZoom * std::pow(1.5, step.zoomIns);
        const QImage want = decoded.frameAt(zoom);
        const QImage got = overview.frameAt(zoom);
        const rt::Rect a = overview.picture->stageBounds(), b = decoded.picture->stageBounds();
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        EXPECT_NEAR(a.width, b.width, 1e-9);
        EXPECT_NEAR(a.height, b.height, 1e-9);
        EXPECT_EQ(overview.picture->decoded(), step.mapDecoded);
        ASSERT_EQ(got.size(), want.size());
        EXPECT_LE(pixelsApart(got, want), step.pixelsApart);
    }
    EXPECT_TRUE(rt::Picture::fromAsset("pictures/venue_map.png", "pictures/venue_map_overview.ppm")->decoded());
}

} // namespace
