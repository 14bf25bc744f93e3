/*
 * Fetches the programme feed, stores it in Globals and lists its distinct days. A tap stores the
 * chosen day and that day's halls, then opens the hall list. The later screens filter the same
 * stored feed.
 */
#include "programme/Programme.h"

#include "host/Globals.h"
#include "host/ProgrammeRow.h"
#include "model/ProgrammeModel.h"
#include "platform/Settings.h"

Programme::Programme() = default;

void Programme::build()
{
    wireBackAndHome();
    child("loader_mc")->setVisible(true);
    // Held weakly so that a pending request does not keep the screen alive.
    std::weak_ptr<Programme> self = std::static_pointer_cast<Programme>(shared_from_this());
    Globals::getData(Globals::settings().feedUrl, [self](const std::string& text) { fetchProgrammeData(self, text); });
}

void Programme::fetchProgrammeData(const std::weak_ptr<Programme>& screen, const std::string& text)
{
    // A feed that does not parse leaves the one stored earlier in place.
    auto records = ProgrammeModel::parseFeed(text);
    if (!records)
        return;
    Globals::PROGRAMME_JSON_DATA = std::move(*records);
    auto shown = screen.lock();
    if (!shown || !shown->onStage())
        return;
    shown->dateArr = ProgrammeModel::dateArr(*Globals::PROGRAMME_JSON_DATA);
    shown->child("loader_mc")->setVisible(false);
    shown->getAllDate();
}

void Programme::getAllDate()
{
    auto holder = child<rt::Container>("dayholder_mc");
    for (std::size_t i = 0; i < dateArr.size(); ++i) {
        auto row = std::make_shared<ProgrammeRow>("Day_Comp");
        row->index = static_cast<int>(i);
        // The number is the day's place in the list: feed dates A, A, B give "Day 1" for A and
        // "Day 2" for B.
        row->setField("day_txt", "Day " + std::to_string(i + 1));
        row->setField("date_txt", dateArr[i]);
        row->fitToText({ "day_bg" });
        row->placeInColumn();
        row->tintBackground("day_bg");
        row->onTap([this](const ProgrammeRow& r) { onDaySelect(r); });
        holder->addChild(row);
    }
}

void Programme::onDaySelect(const ProgrammeRow& row)
{
    // Stored first, because hallArr takes the day from Globals.
    Globals::CDATE = dateArr.at(static_cast<std::size_t>(row.index));
    Globals::HALL_ARR = ProgrammeModel::hallArr(ProgrammeModel::orEmpty(Globals::PROGRAMME_JSON_DATA), Globals::CDATE);
    showScreen(Screens::HALL_LIST);
}
