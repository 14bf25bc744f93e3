#include "programme/SubTopic.h"

#include "host/Globals.h"
#include "host/ListRow.h"
#include "host/RowList.h"
#include "model/ProgrammeModel.h"

SubTopic::SubTopic() = default;

SubTopic::~SubTopic() = default;

void SubTopic::build()
{
    wireBackAndHome();
    // Weakly: the button lies inside the alert, which must not keep itself alive.
    std::weak_ptr<rt::DisplayObject> alert = child("alert_mc");
    onTap("ok_btn", [alert] {
        if (auto shown = alert.lock())
            shown->setVisible(false);
    });
    addcomponent();
}

void SubTopic::addcomponent()
{
    rows_ = std::make_unique<RowList>(child<rt::Container>("detailsholder_mc"), RowList::Options { .guarded = true },
        [this](const ListRow& row) { onClickDetails(row); });
    sessions_ = Globals::SESSION_ARR.value_or(std::vector<SessionEntry> {});
    rows_->addRows(sessions_, [](const SessionEntry& session, int index) {
        auto row = std::make_shared<ListRow>("Session_Comp");
        row->setField("time_txt", session.slot);
        row->makeBold("time_txt");
        row->setField("maintopic_txt", session.maintopic.value_or(""));
        row->setField("tid_txt", session.tid.value_or(""));
        row->setField("chair_txt", session.chairpersons.value_or(""));
        row->setField("faculty_txt", session.faculty.value_or(""));
        row->index = index;
        row->tintBackground("topic_bg");
        row->fitToText({ "topic_bg" });
        return row;
    });
    child("loader_mc")->setVisible(false);
}

void SubTopic::onClickDetails(const ListRow& row)
{
    // The row's own entry, not its texts read back: a session without an id must match no
    // talk, where an empty text would match talks whose parent id is empty.
    const SessionEntry& session = sessions_.at(static_cast<std::size_t>(row.index));
    Globals::TID = session.tid;
    Globals::CHAIR_PERSON = session.chairpersons;
    Globals::DETAILS_ARR = ProgrammeModel::detailsArr(
        ProgrammeModel::orEmpty(Globals::PROGRAMME_JSON_DATA), Globals::CDATE, Globals::HALLTEXT, Globals::TID);
    showScreen(Screens::TALK_LIST);
}
