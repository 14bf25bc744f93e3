#include "programme/FullDetails.h"

#include <algorithm>
#include <vector>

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
    for (const char* name : { "chair_label_txt", "chair_persons_txt" })
        child(name)->setVisible(!fromAgenda);
    // Once left, the next opening is from the talk list unless the personal programme says
    // otherwise again.
    addEventListener(rt::Event::REMOVED_FROM_STAGE, [](rt::Event&) { Globals::DETAILS_FROM = Screens::TALK_LIST; });
    const double listTop = scroller->y();
    column.fit();
    auto holder = scroller->child<rt::Container>("scroller_txt");
    double descriptionTop = 0;
    if (const double pushed = scroller->y() - listTop; pushed > 0) {
        // The list keeps its drawn bottom. Where the texts leave it too little room, they
        // scroll with the description instead, so that its end can always be reached.
        if (list_->height() - pushed >= MIN_LIST_HEIGHT) {
            resizeList(*scroller, list_->height() - pushed);
        } else {
            const double headerTop = title->y();
            descriptionTop = moveHeaderInto(*holder, *scroller, headerTop);
            scroller->setY(headerTop);
            resizeList(*scroller, listTop + list_->height() - headerTop);
        }
    }

    const std::string details = Globals::DETAILS.value_or("");
    rt::Log::write("Details1: " + details);
    CodeBuiltText::addTo(*holder, { 35, rt::TextFormat::Align::Left, 0x4A4A4A, 980, rt::TextField::AutoSize::Left },
        details, descriptionTop);
    list_->addListItems(holder);
}

void FullDetails::resizeList(rt::Container& scroller, double height)
{
    GrowingColumn::stretch(scroller.graphics(), height - list_->height());
    list_->resize(list_->width(), height);
}

double FullDetails::moveHeaderInto(rt::Container& holder, const rt::Container& scroller, double headerTop)
{
    // Everything from the title down to the list: the texts, their labels and the rule. A
    // shape's drawing may start below its place, and an empty text has no drawing at all.
    std::vector<std::shared_ptr<rt::DisplayObject>> header;
    for (const auto& object : children())
        if (object.get() != &scroller && std::max(object->y(), object->boundsIn(this).y) >= headerTop)
            header.push_back(object);
    // The holder's place once the list starts at the header's top.
    const double left = scroller.x() + holder.x();
    const double top = headerTop + holder.y();
    for (const auto& object : header) {
        const double x = object->x() - left;
        const double y = object->y() - top;
        holder.addChild(object);
        object->setPosition(x, y);
    }
    return scroller.y() - top;
}
