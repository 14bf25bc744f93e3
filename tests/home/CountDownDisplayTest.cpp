/*
 * Checks the arithmetic behind the countdown display: splitting the milliseconds left into days,
 * hours, minutes and seconds, reading a shown text back as a whole number, and turning a date into
 * local midnight in epoch milliseconds. Midnight depends on the process's time zone, so the date
 * tests set one through TimeZone before they call localMidnight. The last test joins two of the
 * parts by splitting the distance between two midnights.
 */
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

#include "app/CountDownDisplay.h"

namespace {

struct SplitCase {
    const char* name;
    double ms;
    countdown::Split expected;
};

class CountDownSplit : public testing::TestWithParam<SplitCase> { };

TEST_P(CountDownSplit, GivesDaysHoursMinutesSeconds)
{
    EXPECT_EQ(countdown::split(GetParam().ms), GetParam().expected);
}

// Parts are cut, not rounded: 999 ms is still 0 seconds. 2'160'000'000 ms is 25 days and exceeds a
// signed 32-bit integer, and 3'723'000 ms is 1 h 2 min 3 s. Days have no upper limit of two
// digits.
INSTANTIATE_TEST_SUITE_P(Splits, CountDownSplit,
    testing::Values(SplitCase { "Zero", 0, { 0, 0, 0, 0 } }, SplitCase { "UnderOneSecond", 999, { 0, 0, 0, 0 } },
        SplitCase { "OneMsShortOfADay", 86'399'999, { 0, 23, 59, 59 } },
        SplitCase { "ExactlyOneDay", 86'400'000, { 1, 0, 0, 0 } },
        SplitCase { "TwentyFiveDaysPast32Bits", 2'160'000'000.0, { 25, 0, 0, 0 } },
        SplitCase { "MoreThan99Days", 123 * 86'400'000.0 + 3'723'000, { 123, 1, 2, 3 } }),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    const char* text;
    std::int64_t expected;
};

class CountDownReadBack : public testing::TestWithParam<ReadCase> { };

TEST_P(CountDownReadBack, ReadsTheShownTextAsAWholeNumber)
{
    EXPECT_EQ(countdown::readCount(GetParam().text), GetParam().expected);
}

// White space around the number is allowed, but the rest must be a number as a whole: "12h" gives
// 0, not 12. Fractions are cut toward zero, and values too large for 64 bits stop at the maximum.
INSTANTIATE_TEST_SUITE_P(Texts, CountDownReadBack,
    testing::Values(ReadCase { "Plain", "42", 42 }, ReadCase { "TwoZeros", "00", 0 },
        ReadCase { "SpaceBefore", " 5", 5 }, ReadCase { "WhiteSpaceAround", "\t7 \n", 7 },
        ReadCase { "FractionCut", "3.9", 3 }, ReadCase { "NegativeFractionCutTowardZero", "-3.9", -3 },
        ReadCase { "Signed", "+8", 8 }, ReadCase { "Exponent", "1e2", 100 }, ReadCase { "Empty", "", 0 },
        ReadCase { "OnlySpace", "   ", 0 }, ReadCase { "TwoDashes", "--", 0 }, ReadCase { "Word", "soon", 0 },
        ReadCase { "TrailingJunk", "12h", 0 }, ReadCase { "SpaceInside", "1 2", 0 }, ReadCase { "LoneDot", ".", 0 },
        ReadCase { "HalfExponent", "5e", 0 },
        ReadCase { "Huge", "99999999999999999999999", std::numeric_limits<std::int64_t>::max() },
        ReadCase { "OverflowingExponent", "1e999", std::numeric_limits<std::int64_t>::max() }),
    [](const auto& info) { return std::string(info.param.name); });

// Sets the process's time zone for one test and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        // The old value is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed TZ.
        tzset();
    }
    ~TimeZone()
    {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set, so that the destructor unsets it again.
    std::optional<std::string> old_;
};

constexpr double HOUR = 3'600'000;
constexpr double OPENING_UTC = 1'507'766'400'000; // 2017-10-12T00:00:00Z

struct DateCase {
    const char* name;
    const char* zone;
    const char* date;
    std::optional<double> expected;
};

class CountDownTarget : public testing::TestWithParam<DateCase> { };

TEST_P(CountDownTarget, IsMidnightOfThatDayInTheDevicesZone)
{
    TimeZone zone(GetParam().zone);
    EXPECT_EQ(countdown::localMidnight(GetParam().date), GetParam().expected);
}

// Midnight in New York's summer time is 04:00 UTC, hence plus 4 hours. 12 December is 61 days
// after 12 October, and midnight in Central European winter time is 23:00 UTC the day before,
// hence minus one hour. Days that the calendar lacks are refused, not carried into the next month.
INSTANTIATE_TEST_SUITE_P(Dates, CountDownTarget,
    testing::Values(DateCase { "Utc", "UTC0", "2017-10-12", OPENING_UTC },
        DateCase { "SummerTimeWest", "EST5EDT,M3.2.0,M11.1.0", "2017-10-12", OPENING_UTC + 4 * HOUR },
        DateCase { "East", "CET-1CEST,M3.5.0,M10.5.0/3", "2017-12-12", OPENING_UTC + 61 * 24 * HOUR - HOUR },
        DateCase { "LeapDay", "UTC0", "2016-02-29", 1'456'704'000'000.0 },
        DateCase { "NoLeapDay", "UTC0", "2017-02-29", std::nullopt },
        DateCase { "DayThirtyOne", "UTC0", "2017-04-31", std::nullopt },
        DateCase { "MonthThirteen", "UTC0", "2017-13-01", std::nullopt },
        DateCase { "ShortForm", "UTC0", "2017-1-12", std::nullopt },
        DateCase { "NotADate", "UTC0", "opening-day", std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CountDownTarget, AcrossAChangeOfSummerTimeCountsElapsed24HourDays)
{
    // Summer time ends in the night of 5 November 2017 here: the two local midnights are
    // 49 hours apart, which shows as 2 days and 1 hour.
    TimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    // This is 04:00 UTC on the 4th; the target is 05:00 UTC on the 6th.
    const auto now = countdown::localMidnight("2017-11-04");
    const auto target = countdown::localMidnight("2017-11-06");
    ASSERT_TRUE(now && target);
    EXPECT_EQ(countdown::split(*target - *now), (countdown::Split { 2, 1, 0, 0 }));
}

} // namespace
