#include "programme/TopicDetails.h"

#include "app/Globals.h"
#include "programme/DragTapGuard.h"
#include "programme/ListHolder.h"
#include "programme/ProgrammeRow.h"

TopicDetails::TopicDetails()
    : Screen("TopicDetails")
{
}

TopicDetails::~TopicDetails() = default;

void TopicDetails::build()
{
    wireBackAndHome(Screens::SESSION_LIST);
    addcomponent();
    guard_->arm();
}

void TopicDetails::addcomponent()
{
    auto holder = child<rt::Container>("detailsholder_mc");
    list_ = addTouchList(*holder, 20);
    guard_ = std::make_unique<DragTapGuard>(
        holder, list_, [this](rt::DisplayObject& row) { onClickDetails(static_cast<const ProgrammeRow&>(row)); });
    talks_ = Globals::DETAILS_ARR.value_or(std::vector<DetailEntry> {});
    const std::string hall = Globals::HALLTEXT.value_or("");
    const std::string date = Globals::CDATE.value_or("");
    for (std::size_t i = 0; i < talks_.size(); ++i) {
        const DetailEntry& talk = talks_[i];
        auto row = std::make_shared<ProgrammeRow>("Details_Comp");
        row->setField("time_txt", talk.time);
        row->setField("subtitle_txt", talk.topic.value_or(""));
        row->makeBold("subtitle_txt");
        row->setField("hall_txt", hall);
        // Plain text on purpose: the markup shows as characters here and is rendered only
        // on the talk-details screen.
        row->setField("details_txt", talk.desc.value_or(""));
        row->setField("faculty_txt", talk.faculties.value_or(""));
        row->setField("chair_txt", talk.chairpersons.value_or(""));
        row->setField("panel_txt", talk.panelmembers.value_or(""));
        row->setField("date_txt", date);
        row->index = static_cast<int>(i);
        row->tintBackground("details_bg");
        row->fitToText({ "details_bg", "click_mc" });
        guard_->attach(*row);
        list_->addListItems(row);
    }
}

void TopicDetails::onClickDetails(const ProgrammeRow& row)
{
    const DetailEntry& talk = talks_.at(static_cast<std::size_t>(row.index));
    Globals::DETAILS = talk.desc.value_or("");
    Globals::FULL_TIME = talk.time;
    Globals::TITLETEXT = talk.topic.value_or("");
    showScreen(Screens::TALK_DETAILS);
}
