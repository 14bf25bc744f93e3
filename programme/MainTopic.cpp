/*
 * Lists the halls held in Globals and, on a tap, stores the chosen one there, works out its
 * sessions and switches to the session list. A row leads back to its hall by its index into
 * halls_, a copy made in build, so a later change to the global list cannot alter what a tap
 * selects.
 */
#include "programme/MainTopic.h"

#include "host/Globals.h"
#include "host/ListRow.h"
#include "host/RowList.h"
#include "model/ProgrammeModel.h"

MainTopic::MainTopic() = default;

MainTopic::~MainTopic() = default;

void MainTopic::build()
{
    wireBackAndHome();
    halls_ = Globals::HALL_ARR.value_or(std::vector<HallEntry> {});
    rows_ = std::make_unique<RowList>(child<rt::Container>("titleholder_mc"),
        RowList::Options { .mode = RowList::Mode::Column }, [this](const ListRow& r) { onClick(r); });
    rows_->addRows(halls_, [](const HallEntry& hall, int index) {
        auto row = std::make_shared<ListRow>("Header_Comp");
        row->index = index;
        row->setField("hall_txt", hall.hall);
        row->setField("pid_txt", hall.pid.value_or(""));
        row->fitToText({ "topic_bg" });
        row->tintBackground("topic_bg", true);
        return row;
    });
}

void MainTopic::onClick(const ListRow& row)
{
    const HallEntry& hall = halls_.at(static_cast<std::size_t>(row.index));
    Globals::HALLTEXT = hall.hall;
    Globals::PARENT_ID = hall.pid;
    // Reads the hall and parent id stored just above, so those assignments must come first.
    Globals::SESSION_ARR = ProgrammeModel::sessionArr(
        ProgrammeModel::orEmpty(Globals::PROGRAMME_JSON_DATA), Globals::CDATE, Globals::HALLTEXT, Globals::PARENT_ID);
    showScreen(Screens::SESSION_LIST);
}
