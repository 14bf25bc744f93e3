#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/ListenerHandle.h"

namespace rt {
class DisplayObject;
class Event;
} // namespace rt
class TouchList;

// Keeps a drag of a TouchList from counting as a tap on one of its rows. After the first
// press on the holder it watches the moves over the holder: while the list reports a drag,
// every row loses its tap handler; on the next move outside a drag every row gets it back.
// The list sits inside the holder, so it has already taken each move into account when the
// holder hears of it. Every listener it adds ends with it.
class DragTapGuard {
public:
    // The handler is told which row (the list item) was tapped.
    using RowHandler = std::function<void(rt::DisplayObject& row)>;

    // tapTargetName names the child of each row that carries the handler; empty: the row.
    DragTapGuard(const std::shared_ptr<rt::DisplayObject>& holder, RowHandler handler, std::string tapTargetName = {});
    DragTapGuard(const std::shared_ptr<rt::DisplayObject>& holder, const std::shared_ptr<TouchList>& list,
        RowHandler handler, std::string tapTargetName = {});
    DragTapGuard(const DragTapGuard&) = delete;
    DragTapGuard& operator=(const DragTapGuard&) = delete;

    // The list whose rows are guarded; a later call switches to a newer list.
    void setList(const std::shared_ptr<TouchList>& list);
    // Gives a row its tap handler, as it is built; a row that has it keeps one.
    void attach(rt::DisplayObject& row);
    // Listens for presses on the holder (on_MouseDown).
    void arm();

    [[nodiscard]] bool hasHandler(const rt::DisplayObject& row) const;

private:
    void on_MouseDown(rt::Event& event);
    void on_MouseMove(rt::Event& event);
    [[nodiscard]] rt::DisplayObject* tapTarget(const rt::DisplayObject& row) const;
    void detach(rt::DisplayObject& row);

    std::weak_ptr<rt::DisplayObject> holder_;
    std::weak_ptr<TouchList> list_;
    RowHandler handler_;
    std::string tapTargetName_;
    rt::ListenerHandle onDown_;
    rt::ListenerHandle onMove_;
    // The tap handler of each row that has one, by the row.
    std::map<const rt::DisplayObject*, rt::ListenerHandle> taps_;
};
