/*
 * Builds the notice list from the elements held in Globals and hands a tapped row's texts to the
 * details screen through three Globals strings. build() has to call initializeScroller() before it
 * adds rows, since rows_ is null until then. The tap handler reads the texts back from the row and
 * not from the notice, so it needs no index into the list.
 */
#include "notices/Notifications.h"

#include "host/Globals.h"
#include "host/GuardedList.h"
#include "host/ProgrammeRow.h"
#include "model/NoticeDate.h"
#include "runtime/Log.h"
#include "runtime/TextField.h"

Notifications::Notifications() = default;

Notifications::~Notifications() = default;

void Notifications::build()
{
    // A list that was never loaded and one that loaded empty are treated alike: both give no rows
    // and show empty_txt.
    const std::vector<platform::XmlElement> notices
        = Globals::NOTIFICATION_XMLLIST.value_or(std::vector<platform::XmlElement> {});
    rt::Log::write("DATA:  " + platform::XmlElement::toXmlString(notices));
    wireBackAndHome();
    initializeScroller();
    rows_->addRows(notices, [](const platform::XmlElement& notice, int) {
        auto row = std::make_shared<ProgrammeRow>("Notification_Comp");
        // Set as plain text: markup in a notice is shown as the characters it is.
        row->setField("title_txt", notice.attributeText("body"));
        row->makeBold("title_txt");
        const NoticeDate when = NoticeDate::fromPdate(notice.attributeText("Pdate"));
        row->setField("date_txt", when.date);
        row->setField("time_txt", when.time);
        row->fitToText({ "card_mc" });
        return row;
    });
    child("empty_txt")->setVisible(notices.empty());
}

void Notifications::initializeScroller()
{
    auto scroller = child<rt::Container>("scroller_mc");
    GuardedList::keepFirstChild(*scroller);
    // The cast relies on build() adding nothing but ProgrammeRow objects; a row of another type
    // would make it undefined behaviour.
    rows_ = std::make_unique<GuardedList>(scroller, 20,
        [this](rt::DisplayObject& row) { on_Notification_Details(static_cast<const ProgrammeRow&>(row)); });
}

void Notifications::on_Notification_Details(const ProgrammeRow& row)
{
    // The texts as the row shows them, so the details screen shows the same date form.
    Globals::NOTIFICATION_TITLE = row.field("title_txt")->text();
    Globals::NOTIFICATION_DATE = row.field("date_txt")->text();
    Globals::NOTIFICATION_TIME = row.field("time_txt")->text();
    showScreen(Screens::NOTICE_DETAILS);
}
