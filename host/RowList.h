#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ListenerHandle.h"

namespace rt {
class Container;
class DisplayObject;
class Event;
} // namespace rt
class ListRow;
class TouchList;

// The one way a screen lists rows: it says how a row is made and what a tap on the row, or on
// one of the row's controls, does. A tap is a press and a release within the row (or the
// control), wherever in it they land; a press that has become a drag of the list is a tap on
// nothing, so scrolling from a control never fires it.
class RowList {
public:
    using RowHandler = std::function<void(ListRow& row)>;

    enum class Mode {
        // A TouchList as large as the holder, on top of the holder's drawn children.
        Scrolling,
        // The rows stand in the holder as a plain column, each 20 below the one before, for as
        // long as they fit in it; a column that outgrows its holder scrolls like the other lists.
        Column,
    };

    struct Options {
        Mode mode = Mode::Scrolling;
        double gap = 20;
        // The drag-versus-tap guard: from the first press on the holder on, every move (wherever
        // it happens) takes the row handlers away while the list is dragged and gives them back
        // on the next move outside a drag.
        bool guarded = false;
        // The child of each row that takes the row's taps; empty: the whole row.
        std::string tapTarget {};
    };

    RowList(const std::shared_ptr<rt::Container>& holder, Options options, RowHandler onRow = {});
    ~RowList();
    RowList(const RowList&) = delete;
    RowList& operator=(const RowList&) = delete;

    // Appends a row below the last one and gives it the row handler.
    void add(const std::shared_ptr<ListRow>& row);
    // One row for each item, made by makeRow(item, index), in order. Past maxRows the rest get
    // no rows of their own; a last row made by makeNotShown(count) says how many are left out.
    template <typename Item, typename MakeRow>
    void addRows(const std::vector<Item>& items, MakeRow makeRow, std::size_t maxRows = SIZE_MAX,
        const std::function<std::shared_ptr<ListRow>(std::size_t)>& makeNotShown = {})
    {
        const std::size_t shown = std::min(items.size(), maxRows);
        for (std::size_t i = 0; i < shown; ++i)
            add(makeRow(items[i], static_cast<int>(i)));
        if (shown < items.size() && makeNotShown)
            addPlain(makeNotShown(items.size() - shown));
    }
    // A row that takes no taps (such as the one that says how many rows are left out).
    void addPlain(const std::shared_ptr<ListRow>& row);
    // What that last row says: "1 more notice is not shown", "50 more notices are not shown".
    [[nodiscard]] static std::string notShownText(std::size_t count, const std::string& one, const std::string& many);

    // Runs the handler on each tap on the row's named control. The handler stays attached
    // while the list is dragged; a drag is still never a tap.
    void wire(ListRow& row, const std::string& control, RowHandler handler);

    // The list that scrolls the rows; null for a column that fits its holder.
    [[nodiscard]] const std::shared_ptr<TouchList>& touchList() const { return list_; }
    [[nodiscard]] const std::vector<std::shared_ptr<ListRow>>& rows() const { return rows_; }
    // Whether the row's tap target carries the row handler now.
    [[nodiscard]] bool hasHandler(const rt::DisplayObject& row) const;

    // Takes out every child of the holder but the first (its drawn background), so that a
    // list can be built anew in it.
    static void keepFirstChild(rt::Container& holder);

private:
    struct Tap {
        std::weak_ptr<ListRow> row;
        RowHandler handler;
        // The guard takes a row handler away by switching it off.
        bool enabled = true;
        rt::ListenerHandle down, up;
    };
    void place(const std::shared_ptr<ListRow>& row);
    void startScrolling();
    // Listens on target for the press and the release of a tap.
    void listenForTaps(rt::DisplayObject& target, Tap& tap);
    void onTargetUp(const rt::DisplayObject& target, const Tap& tap);
    void watchStage(rt::DisplayObject& anyOnStage);
    void on_MouseDown();
    void on_MouseMove();
    [[nodiscard]] bool dragged() const;

    std::weak_ptr<rt::Container> holder_;
    Options options_;
    RowHandler onRow_;
    // The holder's area, measured before any row went in.
    double areaWidth_, areaHeight_;
    std::shared_ptr<TouchList> list_;
    std::vector<std::shared_ptr<ListRow>> rows_;
    double columnBottom_ = 0;
    // The row handlers by row, and the controls' handlers by control.
    std::map<const rt::DisplayObject*, Tap> rowTaps_;
    std::map<const rt::DisplayObject*, Tap> controlTaps_;
    // The innermost tap target that the present press began on; cleared at every release.
    const rt::DisplayObject* pressed_ = nullptr;
    rt::ListenerHandle stageUp_, stageLeave_, holderDown_, stageMove_;
};
