#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Screen.h"
#include "model/AgendaItem.h"

class RowList;
class ListRow;

// Screen 11, the personal programme that the conference server keeps for this device: one
// row per agenda item, each with a control that takes the item off the list (then the list
// is fetched again) and, until then, one that puts it back. A tap on a row shows the item
// on the talk-details screen.
class MySession : public Screen {
public:
    MySession();
    ~MySession() override;
    void build() override;

private:
    // Completions hold the screen weakly: one that arrives after the screen was left still
    // stores what it brought, and a completed removal still asks for the list again, but
    // nothing is shown or built.
    static void fetchDocument(const std::weak_ptr<MySession>& screen);
    static void initialfetchSession(const std::weak_ptr<MySession>& screen, const std::string& text);
    static void onSessionRemoveComplete(const std::weak_ptr<MySession>& screen);
    void onSessionAddComplete();

    void fetchSession();
    [[nodiscard]] std::shared_ptr<ListRow> makeRow(const AgendaItem& item, int index);
    void onClickDetails(const ListRow& row);
    void onWishList2(const ListRow& row);
    void onWishList1(const ListRow& row);
    // Shows one of the row's two controls: remove (wish_mc2) or add back (wish_mc1).
    static void showRemoveControl(const ListRow& row, bool remove);
    // The change form for the row's item; the completion is told nothing of the answer.
    static void sendChange(const char* action, const ListRow& row, std::function<void()> onComplete);
    void showLoader(bool shown);

    std::unique_ptr<RowList> rows_;
    // The items of the rows shown, by row index: SESSION_XMLLIST may have been replaced since
    // by a fetch of a screen that was left.
    std::vector<AgendaItem> items_;
};
