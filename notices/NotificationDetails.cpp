#include "notices/NotificationDetails.h"

#include "host/Globals.h"
#include "host/ScrollingField.h"
#include "runtime/TextField.h"

NotificationDetails::NotificationDetails() = default;

NotificationDetails::~NotificationDetails() = default;

void NotificationDetails::build()
{
    wireBackAndHome();
    auto details = child<rt::TextField>("details_txt");
    details->setText(Globals::NOTIFICATION_TITLE.value_or(""));
    details->setTextFormat(rt::TextFormat::boldOnly());
    // The notice stays in its placed field; a longer one is read by dragging its text.
    detailsScroll_ = std::make_unique<ScrollingField>(details);
    child<rt::TextField>("date_txt")->setText(Globals::NOTIFICATION_DATE.value_or(""));
    child<rt::TextField>("time_txt")->setText(Globals::NOTIFICATION_TIME.value_or(""));
}
