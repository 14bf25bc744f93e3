/*
 * Renders small stages and checks single pixels, whole frames or the number of objects painted.
 * There are two ways to draw: the static render paints everything afresh, while a Renderer object
 * keeps its frame and updates it as the stage changes, so the first serves as the reference for
 * the second. A kept frame has to be painted once before the change under test, or there is
 * nothing to update. The stage is 1080 by 1920 units, so an image of that size has one pixel per
 * unit and one of 540 by 960 has half.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "runtime/Button.h"
#include "runtime/Picture.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "tests/support/FrameDifference.h"

using namespace rt;

namespace {

// The rectangle's corner goes into the drawing and the object's position stays at (0, 0). A later
// setPosition therefore adds to that corner, which is why rectangles that get moved start at the
// origin.
std::shared_ptr<DisplayObject> rect(std::uint32_t colour, Rect r, double alpha = 1)
{
    auto o = std::make_shared<DisplayObject>();
    o->graphics().beginFill(colour, alpha);
    o->graphics().drawRect(r.x, r.y, r.width, r.height);
    o->graphics().endFill();
    return o;
}

// Drops the alpha byte so that expected colours can be written as 0xRRGGBB.
QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

} // namespace

TEST(Render, MaskedObjectNeitherDrawsNorTakesPressesOutsideItsMask)
{
    auto stage = std::make_shared<Stage>();
    auto content = rect(0xFF0000, { 0, 0, 400, 400 });
    // Filled black and added above the red content: if the mask were drawn like other objects, the
    // pixel at (150, 150) would be black.
    auto mask = rect(0x000000, { 100, 100, 100, 100 });
    stage->addChild(content);
    stage->addChild(mask);
    content->setMask(mask);

    QImage image = Renderer::render(*stage, 1080, 1920);
    EXPECT_EQ(at(image, 150, 150), 0xFF0000u) << "inside the mask";
    EXPECT_EQ(at(image, 50, 50), 0xFFFFFFu) << "outside the mask, on the content";
    EXPECT_EQ(at(image, 300, 150), 0xFFFFFFu) << "the mask itself is not drawn";

    int presses = 0;
    content->addEventListener("pointerDown", [&](Event&) { ++presses; });
    // This point is on the content's drawing but outside the mask, so hit testing has to apply the
    // mask just as drawing does.
    stage->pointerDown({ 50, 50 });
    EXPECT_EQ(presses, 0);
    stage->pointerDown({ 150, 150 });
    EXPECT_EQ(presses, 1);
}

TEST(Render, TintReplacesColoursAndKeepsTransparency)
{
    auto stage = std::make_shared<Stage>();
    // The band ends at y = 100 and the figures at 200, so one figure can be read over black at y =
    // 50 and over white at y = 150.
    stage->addChild(rect(0x000000, { 0, 0, 1080, 100 })); // a black band under the tinted object
    auto group = std::make_shared<Container>();
    group->addChild(rect(0x00FF00, { 0, 0, 100, 200 })); // opaque
    group->addChild(rect(0x0000FF, { 200, 0, 100, 200 }, 0.5)); // half transparent
    // Set on the group, not on the figures, so it has to reach both children and replace green and
    // blue alike.
    group->setTint(0xFF0000);
    stage->addChild(group);

    QImage image = Renderer::render(*stage, 1080, 1920);
    EXPECT_EQ(at(image, 50, 150), 0xFF0000u) << "opaque part takes the tint";
    // Half-transparent red over white and over black: the tint keeps the figure's alpha.
    QRgb overWhite = at(image, 250, 150), overBlack = at(image, 250, 50);
    // At half alpha the red stays at 255 over white while green falls to 255 * 0.5 = 127.5; over
    // black the red itself is 127.5. The margins allow for rounding.
    EXPECT_NEAR(qRed(overWhite), 255, 2);
    EXPECT_NEAR(qGreen(overWhite), 127, 3);
    EXPECT_NEAR(qRed(overBlack), 127, 3);
    EXPECT_NEAR(qGreen(overBlack), 0, 2);
    EXPECT_EQ(at(image, 150, 150), 0xFFFFFFu) << "the gap between the figures stays clear";
}

TEST(Render, OverlappingFiguresOfOneFillCancelAndAlphaMultipliesDownTheTree)
{
    auto stage = std::make_shared<Stage>();
    auto ring = std::make_shared<DisplayObject>();
    ring->graphics().beginFill(0x000000);
    ring->graphics().drawRect(0, 0, 300, 300);
    // Both rectangles belong to the same fill, so the area they share is left empty. As a separate
    // fill this one would paint over the first and there would be no hole.
    ring->graphics().drawRect(100, 100, 100, 100);
    ring->graphics().endFill();
    auto outer = std::make_shared<Container>();
    auto inner = std::make_shared<Container>();
    outer->setAlpha(0.5);
    inner->setAlpha(0.5);
    inner->addChild(ring);
    outer->addChild(inner);
    stage->addChild(outer);

    QImage image = Renderer::render(*stage, 1080, 1920);
    EXPECT_EQ(at(image, 150, 150), 0xFFFFFFu) << "the hole";
    // The two alphas multiply to 0.5 * 0.5 = 0.25, so black over white leaves 255 * 0.75, about
    // 191.
    EXPECT_NEAR(qRed(at(image, 50, 50)), 191, 3) << "a quarter black over white";
}

TEST(Render, ScalesTheStageToTheFrameOnEachAxis)
{
    auto stage = std::make_shared<Stage>();
    stage->addChild(rect(0x0000FF, { 540, 960, 540, 960 })); // the bottom-right quarter
    // The axes scale separately: x = 540 becomes 100 and y = 960 becomes 50. The last two points
    // lie just left of and just above the corner at (100, 50).
    QImage image = Renderer::render(*stage, 200, 100);
    EXPECT_EQ(at(image, 150, 75), 0x0000FFu);
    EXPECT_EQ(at(image, 90, 75), 0xFFFFFFu);
    EXPECT_EQ(at(image, 150, 40), 0xFFFFFFu);
}

TEST(Render, PressedButtonLooksDarker)
{
    auto stage = std::make_shared<Stage>();
    auto button = std::make_shared<Button>();
    button->addChild(rect(0xFFFFFF, { 0, 0, 200, 200 }));
    stage->addChild(button);
    // This is the stage's own drawing, which lies behind its children, so the button stays on top
    // although the fill is made later.
    stage->graphics().beginFill(0x00FF00);
    stage->graphics().drawRect(0, 0, 1080, 1920);
    stage->graphics().endFill();
    Renderer renderer(*stage);
    EXPECT_EQ(at(renderer.frame(), 100, 100), 0xFFFFFFu);
    // No property is set here, so the press alone has to make the kept frame repaint the button,
    // and the release has to bring the plain look back.
    stage->pointerDown({ 100, 100 });
    QRgb pressed = at(renderer.frame(), 100, 100);
    EXPECT_LT(qRed(pressed), 230);
    EXPECT_EQ(at(renderer.frame(), 500, 500), 0x00FF00u) << "only the button darkens";
    stage->pointerUp({ 100, 100 });
    EXPECT_EQ(at(renderer.frame(), 100, 100), 0xFFFFFFu);
}

// The kept frame, repainted only where things changed, must equal a fresh full render.
TEST(Render, RepaintingOnlyWhatChangedGivesTheSameFrameAsAFullRender)
{
    struct Case {
        const char* name;
        std::function<void(Container& scene)> change;
    };
    auto nth = [](Container& scene, int i) { return scene.childAt(i); };
    // The indexes follow the order in which the scene is filled below: 0 is the red box, 1 the
    // blue one, 2 the black one, 3 the text and 4 the masked list.
    const std::vector<Case> cases = {
        { "move", [&](Container& s) { nth(s, 0)->setPosition(600, 900); } },
        { "hide", [&](Container& s) { nth(s, 1)->setVisible(false); } },
        { "fade", [&](Container& s) { nth(s, 1)->setAlpha(0.3); } },
        { "tint", [&](Container& s) { nth(s, 2)->setTint(0x00FF00); } },
        { "remove", [&](Container& s) { s.removeChildAt(0); } },
        { "scale", [&](Container& s) { nth(s, 2)->setScale(1.7); } },
        { "clear", [&](Container& s) { nth(s, 1)->graphics().clear(); } },
        { "redraw",
            [&](Container& s) {
                nth(s, 1)->graphics().clear();
                nth(s, 1)->graphics().beginFill(0x123456);
                nth(s, 1)->graphics().drawCircle(100, 100, 80);
            } },
        { "text",
            [&](Container& s) {
                std::dynamic_pointer_cast<TextField>(nth(s, 3))->setText("Changed, and longer than before");
            } },
        { "scroll under mask", [&](Container& s) { nth(s, 4)->setY(nth(s, 4)->y() - 150); } },
    };
    for (const auto& c : cases) {
        auto stage = std::make_shared<Stage>();
        auto scene = std::make_shared<Container>();
        stage->addChild(scene);
        scene->addChild(rect(0xFF0000, { 0, 0, 200, 100 }))->setPosition(100, 100);
        scene->addChild(rect(0x0000FF, { 0, 0, 300, 300 }))->setPosition(400, 200);
        scene->addChild(rect(0x000000, { 0, 0, 100, 100 }))->setPosition(800, 1200);
        auto text = std::make_shared<TextField>();
        text->setPosition(50, 1600);
        text->setWidth(900);
        text->setText("Before");
        scene->addChild(text);
        auto list = std::make_shared<Container>();
        for (int i = 0; i < 10; ++i)
            list->addChild(rect(i % 2 ? 0xCCCCCC : 0x333333, { 0, 0, 500, 100 }))->setY(i * 100);
        list->setPosition(100, 500);
        // The mask is a sibling of the list and stays still when the list moves. It shows y from
        // 500 to 800, rows 0 to 2 at first; moved up by 150, the list shows parts of rows 1 and 4
        // with rows 2 and 3 between them.
        auto mask = rect(0, { 100, 500, 500, 300 });
        scene->addChild(list);
        scene->addChild(mask);
        list->setMask(mask);

        Renderer renderer(*stage);
        renderer.setSize(540, 960);
        // Paints the starting frame. Without it the frame after the change would be the first one,
        // painted in full, and the partial update would go untested.
        renderer.frame();
        c.change(*scene);
        // The copy has pixels of its own, independent of the frame that the renderer goes on
        // using.
        QImage partial = renderer.frame().copy();
        EXPECT_LE(maxDifference(partial, Renderer::render(*stage, 540, 960)), 2) << c.name;
    }
}

TEST(Render, FrameOfALongListPaintsOnlyTheRowsInTheChangedArea)
{
    auto stage = std::make_shared<Stage>();
    auto list = std::make_shared<Container>();
    // Rows are 100 apart, so the 1920 units of the stage show 20 of the 1000. The limit of 40
    // leaves room for containers but fails if rows out of sight are painted.
    for (int i = 0; i < 1000; ++i)
        list->addChild(rect(0xDDDDDD, { 0, 0, 1000, 90 }))->setY(i * 100);
    stage->addChild(list);
    Renderer renderer(*stage);
    renderer.frame();
    EXPECT_LT(renderer.paintedLastFrame(), 40) << "rows below the stage are skipped";

    list->childAt(3)->setAlpha(0.5);
    renderer.frame();
    EXPECT_LE(renderer.paintedLastFrame(), 6) << "a changed row repaints itself and its neighbours";

    // Asks again with no change in between, so the kept frame has to be returned without painting
    // a single object.
    renderer.frame();
    EXPECT_EQ(renderer.paintedLastFrame(), 0) << "nothing changed";
}

TEST(Render, PictureShowsItsImageScaledByItsSize)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    auto picture = std::make_shared<Picture>(image);
    EXPECT_EQ(picture->width(), 10);
    // Setting a size changes the scale, not the image: 200 over the natural width of 10 gives a
    // scaleX of 20. The picture then covers (0, 0) to (200, 100), and the last point checked is
    // just past its right edge.
    picture->setWidth(200);
    picture->setHeight(100);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 20);
    auto stage = std::make_shared<Stage>();
    stage->addChild(picture);
    QImage frame = Renderer::render(*stage, 1080, 1920);
    EXPECT_EQ(at(frame, 190, 90), 0x0000FFu);
    EXPECT_EQ(at(frame, 210, 50), 0xFFFFFFu);
}

// A list moved the way a finger and a glide move it: frame after frame, each frame must equal a
// fresh full render, whether the drawn pixels are moved within the frame or painted afresh.
TEST(Render, ScrollingFrameAfterFrameGivesTheSameFramesAsFullRenders)
{
    // The list, its mask and the bar are siblings in the holder, so moving the list leaves the
    // other two in place. That makes scrolling harder than a plain shift: the mask's edges and the
    // bar must not travel with the moved pixels.
    struct Scene {
        std::shared_ptr<Stage> stage = std::make_shared<Stage>();
        std::shared_ptr<Container> holder = std::make_shared<Container>(); // an even background
        std::shared_ptr<Container> list = std::make_shared<Container>();
        std::shared_ptr<DisplayObject> mask = rect(0, { 0, 300, 1080, 1200 });
        std::shared_ptr<DisplayObject> bar = rect(0x202020, { 1060, 700, 20, 200 }); // drawn over the list
    };
    struct Case {
        const char* name;
        // The frame is half the stage's size, so a step of -6 moves the drawing by 3 whole pixels,
        // while -4.5 moves it by 2.25 and cannot be done by shifting pixels.
        double step; // layout pixels per frame
        std::function<void(Scene&)> setUp;
        std::function<void(Scene&, int frame)> alsoEachFrame;
    };
    // The first three cases only scroll. The others change what lies around or inside the list,
    // before the first frame or along with each step, so that shifting old pixels alone would not
    // give the right picture. "Two moves a frame" adds -4 to the -6, 5 frame pixels in all, and
    // tests that both moves are counted.
    const std::vector<Case> cases = {
        { "whole pixels", -6, {}, {} },
        { "part pixels", -4.5, {}, {} },
        { "downwards", 6, {}, {} },
        { "pattern below", -6,
            [](Scene& s) {
                // Goes under the list, so the gaps between rows show red left of x = 540 and the
                // holder's own fill to the right of it.
                s.holder->addChildAt(rect(0xFF0000, { 0, 0, 540, 1920 }), 0);
            },
            {} },
        { "clear fill below", -6,
            [](Scene& s) {
                s.holder->addChildAt(rect(0x000000, { 0, 300, 1080, 1200 }, 0), 1);
            },
            {} },
        { "rounded mask", -6,
            [](Scene& s) {
                // With rounded corners the visible width changes from line to line near the mask's
                // ends, so shifted pixels there meet a different edge.
                s.mask->graphics().clear();
                s.mask->graphics().beginFill(0);
                s.mask->graphics().drawRoundRect(0, 300, 1080, 1200, 80);
            },
            {} },
        { "row changes too", -6, {},
            [](Scene& s, int frame) { s.list->childAt(4 + frame)->setAlpha(frame % 2 ? 0.4 : 1); } },
        { "bar moves", -6, {}, [](Scene& s, int frame) { s.bar->setY(frame * 10.0); } },
        { "bar blinks", -6, {}, [](Scene& s, int frame) { s.bar->setVisible(frame % 2 == 1); } },
        { "two moves a frame", -6, {}, [](Scene& s, int) { s.list->setY(s.list->y() - 4); } },
        { "holder moves", -6, {}, [](Scene& s, int frame) { s.holder->setX(frame % 2 ? 2 : 0); } },
        { "mask moves", -6, [](Scene& s) { s.holder->addChildAt(s.mask, 0); },
            [](Scene& s, int frame) { s.mask->setY(frame * 6.0); } },
    };
    for (const auto& c : cases) {
        Scene s;
        s.holder->graphics().beginFill(0xF2F2F2);
        s.holder->graphics().drawRect(0, 0, 1080, 1920);
        s.holder->graphics().endFill();
        for (int i = 0; i < 200; ++i) {
            auto row = std::make_shared<Container>();
            row->graphics().beginFill(i % 2 ? 0xFFFFFF : 0x3F4198);
            row->graphics().drawRect(0, 0, 1080, 110);
            row->graphics().endFill();
            auto text = std::make_shared<TextField>();
            text->setPosition(30, 20);
            text->setWidth(1000);
            text->setText("Session " + std::to_string(i));
            row->addChild(text);
            row->setY(i * 120); // a gap of 10 shows the background
            s.list->addChild(row);
        }
        // Row 0 starts at the mask's upper edge, so scrolling up hides rows there at once, while
        // scrolling down uncovers background above the list.
        s.list->setY(300);
        s.stage->addChild(s.holder);
        s.holder->addChild(s.list);
        s.holder->addChild(s.mask);
        s.holder->addChild(s.bar);
        s.list->setMask(s.mask);
        // Runs once the tree is complete, so a case can rearrange it, and before the first frame,
        // so the change counts as part of the starting picture. Calling an empty std::function
        // throws, hence the test.
        if (c.setUp)
            c.setUp(s);
        Renderer renderer(*s.stage);
        renderer.setSize(540, 960);
        renderer.frame();
        // Each frame is built on the one before it, so a small error would stay and grow.
        // Comparing after every step shows the first frame that goes wrong.
        for (int frame = 0; frame < 6; ++frame) {
            s.list->setY(s.list->y() + c.step);
            if (c.alsoEachFrame)
                c.alsoEachFrame(s, frame);
            QImage partial = renderer.frame().copy();
            ASSERT_LE(maxDifference(partial, Renderer::render(*s.stage, 540, 960)), 2) << c.name << ", frame " << frame;
        }
    }
}

TEST(Render, ListMovedByWholePixelsPaintsOnlyTheUncoveredStrip)
{
    auto stage = std::make_shared<Stage>();
    auto list = std::make_shared<Container>();
    // Rows touch and alternate in colour, so a row drawn at the wrong place would differ from its
    // neighbour.
    for (int i = 0; i < 500; ++i)
        list->addChild(rect(i % 2 ? 0xDDDDDD : 0x222222, { 0, 0, 1080, 100 }))->setY(i * 100);
    stage->addChild(list);
    Renderer renderer(*stage);
    renderer.frame();
    // The count for a frame painted in full, kept as the yardstick for the two moves below.
    const int whole = renderer.paintedLastFrame();
    // Moving up by 3 uncovers a strip that shows list y from 1920 to 1923, all inside row 19, so
    // painting that row and its containers is enough.
    list->setY(-3);
    renderer.frame();
    EXPECT_LE(renderer.paintedLastFrame(), 3) << "of " << whole << " for the whole frame";
    // This is 1.5 from the last position: the old pixels do not line up with the new ones, so
    // nearly everything has to be painted again.
    list->setY(-4.5);
    renderer.frame();
    EXPECT_GE(renderer.paintedLastFrame(), whole - 1) << "a part-pixel move is painted";
}
