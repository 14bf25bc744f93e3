/*
 * Builds the rows from the talks already in Globals, without a request of its own, and hands a
 * tapped talk on through Globals as well. addcomponent keeps its own copy of the list in talks_,
 * and onClickDetails finds the talk there by the row's index, so rows and talks_ must stay in the
 * same order.
 */
#include "programme/TopicDetails.h"

#include "host/Globals.h"
#include "host/ListRow.h"
#include "host/RowList.h"

TopicDetails::TopicDetails() = default;

TopicDetails::~TopicDetails() = default;

void TopicDetails::build()
{
    wireBackAndHome();
    addcomponent();
}

void TopicDetails::addcomponent()
{
    rows_ = std::make_unique<RowList>(child<rt::Container>("detailsholder_mc"), RowList::Options { .guarded = true },
        [this](const ListRow& row) { onClickDetails(row); });
    // With no list stored, talks_ is empty and the screen shows no rows.
    talks_ = Globals::DETAILS_ARR.value_or(std::vector<DetailEntry> {});
    const std::string hall = Globals::HALLTEXT.value_or("");
    const std::string date = Globals::CDATE.value_or("");
    // hall and date are locals captured by reference, so this builder may run only until
    // addcomponent returns.
    rows_->addRows(talks_, [&hall, &date](const DetailEntry& talk, int index) {
        auto row = std::make_shared<ListRow>("Details_Comp");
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
        row->index = index;
        row->tintBackground("details_bg");
        row->fitToText({ "details_bg", "click_mc" });
        return row;
    });
}

void TopicDetails::onClickDetails(const ListRow& row)
{
    // Throws std::out_of_range if the index does not lie within talks_.
    const DetailEntry& talk = talks_.at(static_cast<std::size_t>(row.index));
    Globals::DETAILS = talk.desc.value_or("");
    Globals::FULL_TIME = talk.time;
    Globals::TITLETEXT = talk.topic.value_or("");
    // Comes last, so that the three texts are in place before the screen changes.
    showScreen(Screens::TALK_DETAILS);
}
