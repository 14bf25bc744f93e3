/*
 * Lists the halls found in Globals::HALL_ARR, one row each. A tap stores the hall's name and
 * parent id, filters the feed for its sessions and opens the session list.
 */
#include "programme/MainTopic.h"

#include "host/Globals.h"
#include "host/ProgrammeRow.h"
#include "model/ProgrammeModel.h"

MainTopic::MainTopic() = default;

void MainTopic::build()
{
    wireBackAndHome();
    // A copy of its own, because each row keeps only an index into it.
    halls_ = Globals::HALL_ARR.value_or(std::vector<HallEntry> {});
    auto holder = child<rt::Container>("titleholder_mc");
    for (std::size_t i = 0; i < halls_.size(); ++i) {
        auto row = std::make_shared<ProgrammeRow>("Header_Comp");
        row->index = static_cast<int>(i);
        row->setField("hall_txt", halls_[i].hall);
        row->setField("pid_txt", halls_[i].pid.value_or(""));
        row->fitToText({ "topic_bg" });
        row->placeInColumn();
        row->tintBackground("topic_bg", true);
        row->onTap([this](const ProgrammeRow& r) { onClick(r); });
        holder->addChild(row);
    }
}

void MainTopic::onClick(const ProgrammeRow& row)
{
    const HallEntry& hall = halls_.at(static_cast<std::size_t>(row.index));
    // Both values must be stored before sessionArr runs, as it takes them from Globals.
    Globals::HALLTEXT = hall.hall;
    Globals::PARENT_ID = hall.pid;
    Globals::SESSION_ARR = ProgrammeModel::sessionArr(
        ProgrammeModel::orEmpty(Globals::PROGRAMME_JSON_DATA), Globals::CDATE, Globals::HALLTEXT, Globals::PARENT_ID);
    showScreen(Screens::SESSION_LIST);
}
