/*
 * Lets a press on a text field drag its text. The press records the pointer's y and the current
 * scroll offset, then listens on the stage for moves, release and leave. Those three listeners are
 * dropped when the drag ends, so only the press listener lasts between drags.
 */
#include "host/ScrollingField.h"

#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {
double stageY(const rt::Event& event)
{
    const auto* pointer = dynamic_cast<const rt::PointerEvent*>(&event);
    return pointer ? pointer->stagePoint().y : 0;
}
} // namespace

ScrollingField::ScrollingField(const std::shared_ptr<rt::TextField>& field)
    : field_(field)
{
    down_ = field->listen(rt::PointerEvent::DOWN, [this](rt::Event& e) { onDown(stageY(e)); });
}

void ScrollingField::onDown(double y)
{
    auto field = field_.lock();
    rt::Stage* stage = field ? field->stage() : nullptr;
    if (!stage)
        return;
    firstY_ = y;
    firstScroll_ = field->scrollY();
    move_ = stage->listen(rt::PointerEvent::MOVE, [this](rt::Event& e) { onMove(stageY(e)); });
    up_ = stage->listen(rt::PointerEvent::UP, [this](rt::Event&) { onUp(); });
    leave_ = stage->listen(rt::PointerEvent::LEAVE, [this](rt::Event&) { onUp(); });
}

// Measured from the press, not from the previous move: pressed at 300 with scroll 40, a move to
// 280 sets 40 - (280 - 300) = 60.
void ScrollingField::onMove(double y)
{
    auto field = field_.lock();
    if (!field)
        return;
    // Placed fields are not scaled: a stage pixel is one of the field's.
    field->setScrollY(firstScroll_ - (y - firstY_));
}

void ScrollingField::onUp()
{
    move_.reset();
    up_.reset();
    leave_.reset();
}
