#pragma once

#include <string>
#include <string_view>

// What a notice row shows of its Pdate ("7/4/2017 10:30:00 AM", month first): the date as
// day "-" month abbreviation "-" year, and the two parts after the date as the time. Day,
// year and time are shown as they were sent; only the month is read, as a number.
struct NoticeDate {
    std::string date;
    std::string time;

    // Parts are split at every single blank, so two blanks in a row give an empty part.
    // A part or field that is missing is left out: a Pdate without a time gives an empty
    // time, and a date part that cannot be put in the form (fewer than three fields, a
    // month that is not 1 to 12) is shown as it stands.
    [[nodiscard]] static NoticeDate fromPdate(std::string_view pdate);

    // "Jan" to "Dec" for a month field that reads as 1 to 12 (leading zeros allowed, a
    // fraction dropped); empty for anything else.
    [[nodiscard]] static std::string_view monthAbbreviation(std::string_view monthField);
};
