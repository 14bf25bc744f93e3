/*
 * Checks how a notice's Pdate text becomes the date and the time that are shown. One table of
 * inputs runs through NoticeDate::fromPdate, and two further tests cover the month names and a
 * very long text. The cases fix the rules: blanks separate the parts, slashes separate the fields
 * of the first part, and the second and third parts joined by a blank form the time. A first part
 * with fewer than three fields, or with a month outside 1 to 12, stays as it was sent.
 */
#include <gtest/gtest.h>
#include <string>

#include "model/NoticeDate.h"

namespace {

// One input and the two texts expected from it. The name becomes the end of the generated test's
// name, so it must be unique and hold letters and digits only.
struct DateCase {
    const char* name;
    std::string pdate;
    const char* date;
    const char* time;
};

class NoticeDates : public testing::TestWithParam<DateCase> { };

TEST_P(NoticeDates, ShowDayMonthYearAndTheTwoTimeParts)
{
    // Empty parts count too: "7/4/2017  10:30:00 AM" splits into "7/4/2017", "", "10:30:00" and
    // "AM", so the time is " 10:30:00" and AM, now the fourth part, is dropped.
    const NoticeDate shown = NoticeDate::fromPdate(GetParam().pdate);
    EXPECT_EQ(shown.date, GetParam().date);
    EXPECT_EQ(shown.time, GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoticeDates,
    testing::Values(DateCase { "MonthFirst", "7/4/20 10:30:00 AM", "4-Jul-20", "10:30:00 AM" },
        DateCase { "DayAndYearAsSent", "12/05/21 9:00:00 PM", "05-Dec-21", "9:00:00 PM" },
        DateCase { "LeadingZeroMonth", "03/1/2017 8:15:00 AM", "1-Mar-2017", "8:15:00 AM" },
        DateCase { "FractionOfTheMonthDropped", "7.9/4/2017 1 PM", "4-Jul-2017", "1 PM" },
        DateCase { "ManyLeadingZeros", "0000000000000000000000011/4/2017 1 PM", "4-Nov-2017", "1 PM" },
        DateCase { "FieldsAfterTheThirdIgnored", "1/2/2017/99 1 PM", "2-Jan-2017", "1 PM" },
        DateCase { "EmptyDayAndYearStayEmpty", "10//  x", "-Oct-", " x" },
        DateCase { "PartsAfterTheThirdIgnored", "10/14/2017 5:30:00 PM UTC+2", "14-Oct-2017", "5:30:00 PM" },
        DateCase { "TwoBlanksShiftTheParts", "7/4/2017  10:30:00 AM", "4-Jul-2017", " 10:30:00" },
        DateCase { "BlanksOnly", "   ", "", " " },
        // What cannot be put in the form is shown as it stands, never read past the table.
        DateCase { "MonthZero", "0/4/2017 1 PM", "0/4/2017", "1 PM" },
        DateCase { "MonthThirteen", "13/4/2017 1 PM", "13/4/2017", "1 PM" },
        DateCase { "HugeMonth", "99999999999999999999999/4/2017 1 PM", "99999999999999999999999/4/2017", "1 PM" },
        DateCase { "NegativeMonth", "-1/4/2017 1 PM", "-1/4/2017", "1 PM" },
        DateCase { "MonthNotANumber", "July/4/2017 1 PM", "July/4/2017", "1 PM" },
        DateCase { "MonthWithTrailingText", "7x/4/2017 1 PM", "7x/4/2017", "1 PM" },
        DateCase { "EmptyMonth", "/4/2017 1 PM", "/4/2017", "1 PM" },
        DateCase { "TwoFields", "7/4 10:30:00 AM", "7/4", "10:30:00 AM" },
        DateCase { "OneField", "7 10:30:00 AM", "7", "10:30:00 AM" },
        DateCase { "DateOnly", "7/4/2017", "4-Jul-2017", "" },
        DateCase { "DateAndOneTimePart", "7/4/2017 10:30", "4-Jul-2017", "10:30" }, DateCase { "Empty", "", "", "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoticeDate, EveryMonthHasItsAbbreviation)
{
    const char* const expected[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(NoticeDate::monthAbbreviation(std::to_string(month)), expected[month - 1]) << month;
}

TEST(NoticeDate, AVeryLongPdateIsReadOnlyAsFarAsItsThirdPart)
{
    // A hostile Pdate: many parts and many fields. Only the first three of each are used.
    std::string pdate = "7/4/2017 10:30:00 AM";
    // Each round below adds the four characters of " x/y", so this room is enough for the whole
    // text without growing it again.
    pdate.reserve(pdate.size() + 4 * 200000);
    for (int i = 0; i < 200000; ++i)
        pdate += " x/y";
    const NoticeDate shown = NoticeDate::fromPdate(pdate);
    EXPECT_EQ(shown.date, "4-Jul-2017");
    EXPECT_EQ(shown.time, "10:30:00 AM");
}

} // namespace
