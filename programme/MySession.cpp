/*
 * Downloads the personal programme, keeps the parsed items in Globals and shows them as rows that
 * open a talk's details or add and remove the talk. build starts the download, initialfetchSession
 * stores the answer and fetchSession fills the list. A removal runs the same download again, while
 * an addition only hides the loader. Answers may come after the screen has gone, so the callbacks
 * hold a weak pointer and touch the screen only while it is on stage.
 */
#include "programme/MySession.h"

#include <algorithm>

#include "host/Globals.h"
#include "host/ListRow.h"
#include "host/RowList.h"
#include "model/AgendaItem.h"
#include "runtime/Log.h"
#include "runtime/TextField.h"

namespace {
// The remove and add controls sit this far in from the row's lower right corner.
constexpr double CONTROL_MARGIN = 16;
// A personal programme holds a few dozen talks; a document with thousands of items would
// hold the app up for seconds while their rows are made, so only the first ones get rows and
// a last row says how many are left out.
constexpr std::size_t MAX_ROWS = 200;

// Borrows the layout of a talk's row and hides its other fields and both controls, leaving
// subtitle_txt to carry the message.
std::shared_ptr<ListRow> notShownRow(std::size_t count)
{
    auto row = std::make_shared<ListRow>("Details_Comp");
    row->setField("subtitle_txt", RowList::notShownText(count, "item", "items"));
    for (const char* hidden : { "time_txt", "date_txt", "hall_txt", "details_txt", "faculty_txt", "chair_txt",
             "panel_txt", "starttime_txt", "cid_txt", "wish_mc1", "wish_mc2" })
        row->child(hidden)->setVisible(false);
    row->fitToText({ "details_bg", "click_mc" });
    return row;
}
} // namespace

MySession::MySession() = default;

MySession::~MySession() = default;

void MySession::build()
{
    rt::Log::write(
        "SESSION XML :  " + AgendaItem::toXmlString(Globals::SESSION_XMLLIST.value_or(std::vector<AgendaItem> {})));
    wireBackAndHome();
    showLoader(true);
    fetchDocument(weakSelf<MySession>());
}

void MySession::fetchDocument(const std::weak_ptr<MySession>& screen)
{
    // The callback holds no owning reference, so a slow download does not keep a closed screen
    // alive.
    Globals::getData(Globals::SERVER_URL + "myprogram.aspx?imei=" + Globals::IMEI,
        [screen](const std::string& text) { initialfetchSession(screen, text); });
}

void MySession::initialfetchSession(const std::weak_ptr<MySession>& screen, const std::string& text)
{
    auto document = platform::XmlDocument::parse(text, { "calender", "topic", "subtopic" });
    if (!document)
        return;
    Globals::SESSION_XMLLIST = AgendaItem::itemsOf(*document);
    Globals::SESSION_COUNT = static_cast<std::int32_t>(Globals::SESSION_XMLLIST->size());
    // Moved only now, because itemsOf has to read the document while this pointer still holds it.
    Globals::SESSION_XML = std::move(document);
    if (auto shown = screen.lock(); shown && shown->onStage())
        shown->fetchSession();
}

void MySession::fetchSession()
{
    // Also reached when the last talk has been removed, since the removal downloads the programme
    // again.
    if (Globals::SESSION_COUNT == 0 || !Globals::SESSION_XMLLIST) {
        showScreen(Screens::HOME);
        return;
    }
    auto holder = child<rt::Container>("detailsholder_mc");
    // After a removal the rows of the earlier list are still here, so the old RowList and its rows
    // go before new ones are made.
    rows_.reset();
    RowList::keepFirstChild(*holder);
    rows_ = std::make_unique<RowList>(holder, RowList::Options { .guarded = true, .tapTarget = "click_mc" },
        [this](const ListRow& row) { onClickDetails(row); });
    const std::vector<AgendaItem>& all = *Globals::SESSION_XMLLIST;
    // Takes the same limit as addRows below, so a talk row's index always fits: with 230 talks,
    // items_ holds 200, at 0 to 199. Being a copy, it also outlasts a later download that replaces
    // the global list.
    items_.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), MAX_ROWS)));
    rows_->addRows(
        all,
        [this](const AgendaItem& item, int index) {
            rt::Log::write("DATA:  " + item.alert);
            return makeRow(item, index);
        },
        MAX_ROWS, notShownRow);
    showLoader(false);
}

std::shared_ptr<ListRow> MySession::makeRow(const AgendaItem& item, int index)
{
    auto row = std::make_shared<ListRow>("Details_Comp");
    row->setField("starttime_txt", item.startTime);
    row->setField("time_txt", item.time());
    row->setField("subtitle_txt", item.subTitle);
    row->setField("hall_txt", item.hall);
    // The row shows the description's words in its own format; talk details render it.
    row->setField("details_txt", item.detailsText());
    // More than display: sendChange reads the talk's id back from this field.
    row->setField("cid_txt", item.cid);
    row->setField("date_txt", item.date);
    row->index = index;
    row->fitToText({ "details_bg", "click_mc" });

    // The controls keep to the row's lower right corner however far its texts grew.
    const rt::Rect bg = row->child("details_bg")->boundsIn(row.get());
    for (const char* name : { "wish_mc1", "wish_mc2" }) {
        auto control = row->child(name);
        // Needs the background's final height, hence after fitToText. A background from 0 to 300
        // and a control 60 high give 300 - 60 - 16 = 224.
        control->setY(bg.y + bg.height - control->height() - CONTROL_MARGIN);
    }
    // A listed talk is already in the programme, so its row starts by offering removal.
    showRemoveControl(*row, true);

    rows_->wire(*row, "wish_mc1", [this](const ListRow& r) { onWishList1(r); });
    rows_->wire(*row, "wish_mc2", [this](const ListRow& r) { onWishList2(r); });
    return row;
}

void MySession::onClickDetails(const ListRow& row)
{
    // The row shows the description without its markup: talk details get it as it came.
    Globals::DETAILS = items_.at(static_cast<std::size_t>(row.index)).details;
    Globals::TITLETEXT = row.field("subtitle_txt")->text();
    Globals::AGENDA_DATE = row.field("date_txt")->text();
    Globals::AGENDA_HALL = row.field("hall_txt")->text();
    Globals::AGENDA_TIME = row.field("time_txt")->text();
    // FullDetails reads the AGENDA_ values only when this names MY_SESSION, so it must be set
    // before the screen changes.
    Globals::DETAILS_FROM = Screens::MY_SESSION;
    showScreen(Screens::TALK_DETAILS);
}

// Flips the control at once, without waiting for the server; the reply then starts a new download,
// which rebuilds the rows and hides the loader.
void MySession::onWishList2(const ListRow& row)
{
    showLoader(true);
    showRemoveControl(row, false);
    auto self = weakSelf<MySession>();
    sendChange("remove", row, [self] { onSessionRemoveComplete(self); });
}

void MySession::onSessionRemoveComplete(const std::weak_ptr<MySession>& screen) { fetchDocument(screen); }

// The rows stay as they are after an addition, so the reply has only the loader to hide.
void MySession::onWishList1(const ListRow& row)
{
    showLoader(true);
    showRemoveControl(row, true);
    auto self = weakSelf<MySession>();
    sendChange("add", row, [self] {
        if (auto shown = self.lock(); shown && shown->onStage())
            shown->onSessionAddComplete();
    });
}

void MySession::onSessionAddComplete() { showLoader(false); }

void MySession::showRemoveControl(const ListRow& row, bool remove)
{
    // The two controls are switched together, so that a row shows exactly one of them.
    row.child("wish_mc2")->setVisible(remove);
    row.child("wish_mc1")->setVisible(!remove);
}

void MySession::sendChange(const char* action, const ListRow& row, std::function<void()> onComplete)
{
    Globals::sendData(Globals::SERVER_URL + "myprogram.aspx",
        { { "action", action }, { "cid", row.field("cid_txt")->text() }, { "imei", Globals::IMEI } },
        [onComplete = std::move(onComplete)](const std::string&) { onComplete(); });
}

void MySession::showLoader(bool shown) { child("loader_mc")->setVisible(shown); }
