#include "notices/Notifications.h"

#include "host/Globals.h"
#include "host/ListRow.h"
#include "host/RowList.h"
#include "model/NoticeDate.h"
#include "runtime/Log.h"
#include "runtime/TextField.h"

namespace {
// Each row lays its notice out in full; a feed of thousands would cost seconds and hundreds
// of megabytes, so only the first ones get rows and a last row says how many are left out.
constexpr std::size_t MAX_ROWS = 200;

std::shared_ptr<ListRow> notShownRow(std::size_t count)
{
    auto row = std::make_shared<ListRow>("Notification_Comp");
    row->setField("title_txt", RowList::notShownText(count, "notice", "notices"));
    row->setField("date_txt", "");
    row->setField("time_txt", "");
    for (const char* icon : { "date_icon_mc", "time_icon_mc" })
        row->child(icon)->setVisible(false);
    row->fitToText({ "card_mc" });
    return row;
}
} // namespace

Notifications::Notifications() = default;

Notifications::~Notifications() = default;

void Notifications::build()
{
    static const std::vector<platform::XmlElement> none;
    // Read in place: a long document is not copied for the rows it gets.
    const std::vector<platform::XmlElement>& notices
        = Globals::NOTIFICATION_XMLLIST ? *Globals::NOTIFICATION_XMLLIST : none;
    rt::Log::write("DATA:  " + platform::XmlElement::toXmlString(notices));
    wireBackAndHome();
    initializeScroller();
    rows_->addRows(
        notices,
        [](const platform::XmlElement& notice, int) {
            auto row = std::make_shared<ListRow>("Notification_Comp");
            // Set as plain text: markup in a notice is shown as the characters it is.
            row->setField("title_txt", notice.attributeText("body"));
            row->makeBold("title_txt");
            const NoticeDate when = NoticeDate::fromPdate(notice.attributeText("Pdate"));
            row->setField("date_txt", when.date);
            row->setField("time_txt", when.time);
            row->fitToText({ "card_mc" });
            return row;
        },
        MAX_ROWS, notShownRow);
    child("empty_txt")->setVisible(notices.empty());
}

void Notifications::initializeScroller()
{
    auto scroller = child<rt::Container>("scroller_mc");
    RowList::keepFirstChild(*scroller);
    rows_ = std::make_unique<RowList>(
        scroller, RowList::Options { .guarded = true }, [this](const ListRow& row) { on_Notification_Details(row); });
}

void Notifications::on_Notification_Details(const ListRow& row)
{
    // The texts as the row shows them, so the details screen shows the same date form.
    Globals::NOTIFICATION_TITLE = row.field("title_txt")->text();
    Globals::NOTIFICATION_DATE = row.field("date_txt")->text();
    Globals::NOTIFICATION_TIME = row.field("time_txt")->text();
    showScreen(Screens::NOTICE_DETAILS);
}
