/*
 * Fills the details screen from the three Globals texts that Notifications stores just before it
 * opens this screen; a text that was never set shows as an empty field.
 */
#include "notices/NotificationDetails.h"

#include "host/Globals.h"
#include "runtime/TextField.h"

NotificationDetails::NotificationDetails() = default;

NotificationDetails::~NotificationDetails() = default;

void NotificationDetails::build()
{
    wireBackAndHome();
    auto details = child<rt::TextField>("details_txt");
    details->setText(Globals::NOTIFICATION_TITLE.value_or(""));
    details->setTextFormat(rt::TextFormat::boldOnly());
    child<rt::TextField>("date_txt")->setText(Globals::NOTIFICATION_DATE.value_or(""));
    child<rt::TextField>("time_txt")->setText(Globals::NOTIFICATION_TIME.value_or(""));
}
