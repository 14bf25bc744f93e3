#include "programme/FullDetails.h"

#include <algorithm>

#include "host/CodeBuiltText.h"
#include "host/Globals.h"
#include "host/GrowingColumn.h"
#include "host/ListHolder.h"
#include "runtime/Log.h"
#include "runtime/TextField.h"

FullDetails::FullDetails() = default;

FullDetails::~FullDetails() = default;

ScreenId FullDetails::backScreen() { return Globals::DETAILS_FROM; }

void FullDetails::build()
{
    auto scroller = child<rt::Container>("scroller_mc");
    list_ = addTouchList(*scroller, 0);
    wireBackAndHome();

    // The texts wrap within their columns and push what lies below them down; the list
    // gives up the height they take.
    const GrowingColumn column(*this);
    auto title = child<rt::TextField>("title_txt");
    // The title shows whole: past the lines drawn for it, its box grows.
    title->setAutoSize(rt::TextField::AutoSize::Left);
    title->setText(Globals::TITLETEXT.value_or(""));
    title->setTextFormat(rt::TextFormat::boldOnly());
    // An item of the personal programme brings its own day, hall and time and has no chair
    // persons; what the drill-down stored last belongs to another talk.
    const bool fromAgenda = Globals::DETAILS_FROM == Screens::MY_SESSION;
    child<rt::TextField>("date_txt")->setText((fromAgenda ? Globals::AGENDA_DATE : Globals::CDATE).value_or(""));
    child<rt::TextField>("hall_txt")->setText((fromAgenda ? Globals::AGENDA_HALL : Globals::HALLTEXT).value_or(""));
    child<rt::TextField>("time_txt")->setText((fromAgenda ? Globals::AGENDA_TIME : Globals::FULL_TIME).value_or(""));
    child<rt::TextField>("chair_persons_txt")->setText(fromAgenda ? "" : Globals::CHAIR_PERSON.value_or(""));
    // Once left, the next opening is from the talk list unless the personal programme says
    // otherwise again.
    addEventListener(rt::Event::REMOVED_FROM_STAGE, [](rt::Event&) { Globals::DETAILS_FROM = Screens::TALK_LIST; });
    const double listTop = scroller->y();
    column.fit();
    if (const double pushed = scroller->y() - listTop; pushed > 0) {
        const double height = std::max(MIN_LIST_HEIGHT, list_->height() - pushed);
        GrowingColumn::stretch(scroller->graphics(), height - list_->height());
        list_->resize(list_->width(), height);
    }

    const std::string details = Globals::DETAILS.value_or("");
    rt::Log::write("Details1: " + details);
    auto holder = scroller->child<rt::Container>("scroller_txt");
    CodeBuiltText::addTo(
        *holder, { 35, rt::TextFormat::Align::Left, 0x4A4A4A, 980, rt::TextField::AutoSize::Left }, details);
    list_->addListItems(holder);
}
