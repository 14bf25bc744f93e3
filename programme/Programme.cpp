/*
 * Requests the feed in build and finishes in fetchProgrammeData, which fills dateArr before
 * getAllDate makes the rows from it. A row's index is its position in dateArr, and onDaySelect
 * relies on that to find the date again. The stored feed, the chosen date and its halls are passed
 * on through Globals.
 */
#include "programme/Programme.h"

#include "host/Globals.h"
#include "host/ListRow.h"
#include "host/RowList.h"
#include "model/ProgrammeModel.h"
#include "platform/Settings.h"

Programme::Programme() = default;

Programme::~Programme() = default;

void Programme::build()
{
    wireBackAndHome();
    child("loader_mc")->setVisible(true);
    // Held weakly so that a pending request does not keep a screen that was left alive.
    std::weak_ptr<Programme> self = std::static_pointer_cast<Programme>(shared_from_this());
    Globals::getData(Globals::settings().feedUrl, [self](const std::string& text) { fetchProgrammeData(self, text); });
}

void Programme::fetchProgrammeData(const std::weak_ptr<Programme>& screen, const std::string& text)
{
    // When the text cannot be read, the loader stays visible and no rows are built.
    if (!ProgrammeModel::readFeedInto(text, Globals::PROGRAMME_JSON_DATA))
        return;
    auto shown = screen.lock();
    if (!shown || !shown->onStage())
        return;
    shown->dateArr = ProgrammeModel::dateArr(*Globals::PROGRAMME_JSON_DATA);
    shown->child("loader_mc")->setVisible(false);
    shown->getAllDate();
}

void Programme::getAllDate()
{
    rows_ = std::make_unique<RowList>(child<rt::Container>("dayholder_mc"),
        RowList::Options { .mode = RowList::Mode::Column }, [this](const ListRow& r) { onDaySelect(r); });
    rows_->addRows(dateArr, [](const std::string& date, int index) {
        auto row = std::make_shared<ListRow>("Day_Comp");
        row->index = index;
        // Counts positions, not calendar days: index 0 shows "Day 1".
        row->setField("day_txt", "Day " + std::to_string(index + 1));
        row->setField("date_txt", date);
        row->fitToText({ "day_bg" });
        row->tintBackground("day_bg");
        return row;
    });
}

void Programme::onDaySelect(const ListRow& row)
{
    Globals::CDATE = dateArr.at(static_cast<std::size_t>(row.index));
    // Uses the CDATE set just above, so the date must be stored first.
    Globals::HALL_ARR = ProgrammeModel::hallArr(ProgrammeModel::orEmpty(Globals::PROGRAMME_JSON_DATA), Globals::CDATE);
    showScreen(Screens::HALL_LIST);
}
