#include "programme/SubTopic.h"

#include "app/Globals.h"
#include "programme/DragTapGuard.h"
#include "programme/ListHolder.h"
#include "programme/ProgrammeModel.h"
#include "programme/ProgrammeRow.h"

SubTopic::SubTopic()
    : Screen("SubTopic")
{
}

SubTopic::~SubTopic() = default;

void SubTopic::build()
{
    wireBackAndHome(Screens::HALL_LIST);
    auto alert = child("alert_mc");
    onTap("ok_btn", [alert] { alert->setVisible(false); });
    addcomponent();
    guard_->arm();
}

void SubTopic::addcomponent()
{
    auto holder = child<rt::Container>("detailsholder_mc");
    list_ = addTouchList(*holder, 20);
    guard_ = std::make_unique<DragTapGuard>(
        holder, list_, [this](rt::DisplayObject& row) { onClickDetails(static_cast<const ProgrammeRow&>(row)); });
    sessions_ = Globals::SESSION_ARR.value_or(std::vector<SessionEntry> {});
    for (std::size_t i = 0; i < sessions_.size(); ++i) {
        const SessionEntry& session = sessions_[i];
        auto row = std::make_shared<ProgrammeRow>("Session_Comp");
        row->setField("time_txt", session.slot);
        row->makeBold("time_txt");
        row->setField("maintopic_txt", session.maintopic.value_or(""));
        row->setField("tid_txt", session.tid.value_or(""));
        row->setField("chair_txt", session.chairpersons.value_or(""));
        row->setField("faculty_txt", session.faculty.value_or(""));
        row->index = static_cast<int>(i);
        row->tintBackground("topic_bg");
        row->fitToText({ "topic_bg" });
        guard_->attach(*row);
        list_->addListItems(row);
    }
    child("loader_mc")->setVisible(false);
}

void SubTopic::onClickDetails(const ProgrammeRow& row)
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
