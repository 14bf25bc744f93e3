#include "host/RowList.h"

#include "host/ListHolder.h"
#include "host/ListRow.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"
#include "touchlist/controls/TouchList.h"

RowList::RowList(const std::shared_ptr<rt::Container>& holder, Options options, RowHandler onRow)
    : holder_(holder)
    , options_(std::move(options))
    , onRow_(std::move(onRow))
    , areaWidth_(holder->width())
    , areaHeight_(holder->height())
{
    if (options_.mode == Mode::Scrolling)
        list_ = addTouchList(*holder, options_.gap);
    if (options_.guarded)
        holderDown_ = holder->listen(rt::PointerEvent::DOWN, [this](rt::Event&) { on_MouseDown(); });
}

RowList::~RowList() = default;

void RowList::add(const std::shared_ptr<ListRow>& row)
{
    if (onRow_) {
        rt::DisplayObject* target = options_.tapTarget.empty() ? row.get() : row->child(options_.tapTarget).get();
        Tap& tap = rowTaps_[row.get()];
        tap = Tap { row, onRow_, true, {}, {} };
        listenForTaps(*target, tap);
    }
    place(row);
}

void RowList::addPlain(const std::shared_ptr<ListRow>& row) { place(row); }

std::string RowList::notShownText(std::size_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " more " + (count == 1 ? one + " is" : many + " are") + " not shown";
}

void RowList::place(const std::shared_ptr<ListRow>& row)
{
    rows_.push_back(row);
    if (list_) {
        list_->addListItems(row);
        return;
    }
    auto holder = holder_.lock();
    if (!holder)
        return;
    row->setY(columnBottom_);
    columnBottom_ += row->height() + options_.gap;
    holder->addChild(row);
    if (columnBottom_ - options_.gap > areaHeight_)
        startScrolling();
}

void RowList::startScrolling()
{
    auto holder = holder_.lock();
    list_ = std::make_shared<TouchList>(areaWidth_, areaHeight_, options_.gap);
    holder->addChild(list_);
    // Each row moves into the list at the place it had in the column.
    for (const auto& row : rows_)
        list_->addListItems(row);
}

void RowList::wire(ListRow& row, const std::string& control, RowHandler handler)
{
    auto target = row.child(control);
    Tap& tap = controlTaps_[target.get()];
    tap = Tap { std::static_pointer_cast<ListRow>(row.shared_from_this()), std::move(handler), true, {}, {} };
    listenForTaps(*target, tap);
}

void RowList::listenForTaps(rt::DisplayObject& target, Tap& tap)
{
    // The press marks the innermost target it began on; outer ones leave that mark alone.
    tap.down = target.listen(rt::PointerEvent::DOWN, [this, &target](rt::Event&) {
        watchStage(target);
        if (!pressed_)
            pressed_ = &target;
    });
    tap.up = target.listen(rt::PointerEvent::UP, [this, &target, &tap](rt::Event&) { onTargetUp(target, tap); });
}

void RowList::onTargetUp(const rt::DisplayObject& target, const Tap& tap)
{
    if (pressed_ != &target || dragged() || !tap.enabled)
        return;
    pressed_ = nullptr;
    // Held here: the handler may change the screen, and this list with it.
    auto row = tap.row.lock();
    auto handler = tap.handler;
    if (row && handler)
        handler(*row);
}

void RowList::watchStage(rt::DisplayObject& anyOnStage)
{
    if (stageUp_.active())
        return;
    rt::Stage* stage = anyOnStage.stage();
    if (!stage)
        return;
    // The stage hears a release after every object under the pointer, so the mark is still
    // there for the targets and gone before the next press.
    stageUp_ = stage->listen(rt::PointerEvent::UP, [this](rt::Event&) { pressed_ = nullptr; });
    stageLeave_ = stage->listen(rt::PointerEvent::LEAVE, [this](rt::Event&) { pressed_ = nullptr; });
}

bool RowList::dragged() const { return list_ && list_->pressBecameDrag(); }

void RowList::on_MouseDown()
{
    auto holder = holder_.lock();
    rt::Stage* stage = holder ? holder->stage() : nullptr;
    if (!stage)
        return;
    // Listening anew at each press puts the guard after the list's own stage listener (made
    // at the same press), so the list has taken every move into account when the guard reads it.
    stageMove_ = stage->listen(rt::PointerEvent::MOVE, [this](rt::Event&) { on_MouseMove(); });
}

void RowList::on_MouseMove()
{
    if (!list_)
        return;
    for (auto& [row, tap] : rowTaps_)
        tap.enabled = !list_->isTouching;
}

bool RowList::hasHandler(const rt::DisplayObject& row) const
{
    auto it = rowTaps_.find(&row);
    return it != rowTaps_.end() && it->second.enabled;
}

void RowList::keepFirstChild(rt::Container& holder)
{
    while (holder.numChildren() > 1)
        holder.removeChildAt(holder.numChildren() - 1);
}
