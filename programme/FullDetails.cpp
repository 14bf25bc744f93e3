#include "programme/FullDetails.h"

#include "host/Globals.h"
#include "host/ListHolder.h"
#include "runtime/Log.h"
#include "runtime/TextField.h"

FullDetails::FullDetails() = default;

FullDetails::~FullDetails() = default;

void FullDetails::build()
{
    auto scroller = child<rt::Container>("scroller_mc");
    list_ = addTouchList(*scroller, 0);
    wireBackAndHome();

    auto title = child<rt::TextField>("title_txt");
    title->setText(Globals::TITLETEXT.value_or(""));
    rt::TextFormat bold;
    bold.bold = true;
    title->setTextFormat(bold);
    child<rt::TextField>("date_txt")->setText(Globals::CDATE.value_or(""));
    child<rt::TextField>("hall_txt")->setText(Globals::HALLTEXT.value_or(""));
    child<rt::TextField>("time_txt")->setText(Globals::FULL_TIME.value_or(""));
    child<rt::TextField>("chair_persons_txt")->setText(Globals::CHAIR_PERSON.value_or(""));

    auto description = std::make_shared<rt::TextField>();
    rt::TextFormat format;
    format.font = "Open Sans";
    format.size = 35;
    format.align = rt::TextFormat::Align::Left;
    description->setDefaultTextFormat(format);
    description->setTextColor(0x4A4A4A);
    description->setWidth(980);
    description->setSelectable(false);
    description->setWordWrap(true);
    description->setMultiline(false);
    description->setAutoSize(rt::TextField::AutoSize::Left);
    const std::string details = Globals::DETAILS.value_or("");
    rt::Log::write("Details1: " + details);
    description->setHtmlText(details);

    auto holder = scroller->child<rt::Container>("scroller_txt");
    holder->addChild(description);
    list_->addListItems(holder);
}
