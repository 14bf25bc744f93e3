// What a dragged and gliding list shows, frame by frame, as the screens place it: on a screen
// with a plain background, in a holder with a clear fill, rows with gaps between them.
#include "TouchListFixture.h"
#include "runtime/Renderer.h"
#include "tests/support/FrameDifference.h"

TEST(TouchListFrames, DragAndGlideShowWhatAFullRenderShowsAndADragPaintsOnlyAStrip)
{
    rt::ManualClock clock;
    auto stage = std::make_shared<rt::Stage>();
    auto screen = std::make_shared<rt::Container>();
    screen->graphics().beginFill(0xF4F5FA);
    screen->graphics().drawRect(0, 0, 1080, 1920);
    screen->graphics().endFill();
    auto holder = std::make_shared<rt::Container>();
    holder->graphics().beginFill(0x000000, 0);
    holder->graphics().drawRect(0, 0, 1000, 1600);
    holder->graphics().endFill();
    holder->setPosition(40, 200);
    auto list = std::make_shared<TouchList>(1000, 1600, 20);
    stage->addChild(screen);
    screen->addChild(holder);
    holder->addChild(list);
    for (int i = 0; i < 300; ++i) {
        auto row = makeRow(130, 1000);
        row->setTint(i % 2 ? 0x3F4198 : 0x7BA100);
        row->addChild(makeRow(40, 600))->setPosition(30, 40);
        list->addListItems(row);
    }
    clock.advance(33 * 20);
    rt::Renderer renderer(*stage);
    renderer.setSize(540, 960);
    renderer.frame();

    auto check = [&](const char* when, int step) {
        QImage partial = renderer.frame().copy();
        ASSERT_LE(maxDifference(partial, rt::Renderer::render(*stage, 540, 960)), 2) << when << ", step " << step;
    };
    // A finger in whole window pixels: two layout pixels each.
    double y = 1400;
    stage->pointerDown({ 500, y });
    long painted = 0;
    for (int step = 0; step < 40; ++step) {
        y -= 8;
        stage->pointerMove({ 500, y });
        check("drag", step);
        if (step > 10)
            painted = std::max(painted, renderer.paintedPixelsLastFrame());
    }
    EXPECT_LT(painted, 540 * 960 / 50) << "a drag by whole pixels paints the uncovered strip, not the list's area";
    stage->pointerUp({ 500, y });
    for (int step = 0; step < 40; ++step) {
        clock.advance(33);
        check("glide", step);
    }
}
