/*
 * Switches the tap listeners of a list's rows off and on as pointer moves arrive. arm() puts a
 * press listener on the holder, the first press adds a move listener, and each move after that
 * calls detach() or attach() on the rows according to the list's isTouching. Holder and list are
 * held weakly, so the guard keeps neither alive.
 */
#include "host/DragTapGuard.h"

#include "runtime/Container.h"
#include "runtime/PointerEvent.h"
#include "touchlist/controls/TouchList.h"

DragTapGuard::DragTapGuard(
    const std::shared_ptr<rt::DisplayObject>& holder, RowHandler handler, std::string tapTargetName)
    : holder_(holder)
    , handler_(std::move(handler))
    , tapTargetName_(std::move(tapTargetName))
{
}

DragTapGuard::DragTapGuard(const std::shared_ptr<rt::DisplayObject>& holder, const std::shared_ptr<TouchList>& list,
    RowHandler handler, std::string tapTargetName)
    : DragTapGuard(holder, std::move(handler), std::move(tapTargetName))
{
    // Assigned in the body because a delegating constructor cannot initialise members as well.
    list_ = list;
}

void DragTapGuard::setList(const std::shared_ptr<TouchList>& list) { list_ = list; }

rt::DisplayObject* DragTapGuard::tapTarget(const rt::DisplayObject& row) const
{
    if (tapTargetName_.empty())
        return const_cast<rt::DisplayObject*>(&row);
    auto* container = dynamic_cast<const rt::Container*>(&row);
    // A row without the named child gives null, and attach() then leaves that row without a
    // handler.
    return container ? container->findByName(tapTargetName_).get() : nullptr;
}

bool DragTapGuard::hasHandler(const rt::DisplayObject& row) const
{
    auto it = taps_.find(&row);
    // An entry counts only while its handle is active, so attach() can replace one that has ended.
    return it != taps_.end() && it->second.active();
}

void DragTapGuard::attach(rt::DisplayObject& row)
{
    auto* target = tapTarget(row);
    if (!target || hasHandler(row))
        return;
    // Captured weakly so that the row's own tap listener does not keep the row alive.
    std::weak_ptr<rt::DisplayObject> weakRow = row.shared_from_this();
    taps_[&row] = target->listen(rt::PointerEvent::TAP, [this, weakRow](rt::Event&) {
        if (auto r = weakRow.lock())
            handler_(*r);
    });
}

void DragTapGuard::detach(rt::DisplayObject& row) { taps_.erase(&row); }

void DragTapGuard::arm()
{
    auto holder = holder_.lock();
    if (!holder || onDown_.active())
        return;
    onDown_ = holder->listen(rt::PointerEvent::DOWN, [this](rt::Event& e) { on_MouseDown(e); });
}

void DragTapGuard::on_MouseDown(rt::Event&)
{
    auto holder = holder_.lock();
    // The move listener stays after the first press, so later presses must not add a second.
    if (!holder || onMove_.active())
        return;
    onMove_ = holder->listen(rt::PointerEvent::MOVE, [this](rt::Event& e) { on_MouseMove(e); });
}

void DragTapGuard::on_MouseMove(rt::Event&)
{
    auto list = list_.lock();
    if (!list || !list->list)
        return;
    // A copy: a handler change must not disturb the walk over the rows.
    const auto rows = list->list->children();
    for (const auto& row : rows) {
        if (list->isTouching)
            detach(*row);
        else
            attach(*row);
    }
}
