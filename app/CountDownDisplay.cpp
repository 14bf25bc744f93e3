/*
 * Turns a countdown's milliseconds into shown counts, and a configured date into the instant to
 * count to. The functions share no state of their own, though localMidnight() depends on the time
 * zone the process runs in. Malformed text raises no exception: readCount() falls back to 0 and
 * localMidnight() to an empty optional, which the caller has to check.
 */
#include "app/CountDownDisplay.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

#include "app/CountDown.h"

namespace countdown {

// Each unit is taken out before the next smaller one, so the order of the steps matters. 90061000
// ms gives 1 day and leaves 3661000, then 1 hour leaves 61000, 1 minute leaves 1000, and that is 1
// second.
Split split(double millisecondsLeft)
{
    auto ms = static_cast<std::int64_t>(std::max(millisecondsLeft, 0.0));
    Split s;
    s.days = static_cast<std::int32_t>(ms / CountDown::MILLISECONDS_PER_DAY);
    ms -= std::int64_t { s.days } * CountDown::MILLISECONDS_PER_DAY;
    s.hours = static_cast<std::int32_t>(ms / CountDown::MILLISECONDS_PER_HOUR);
    ms -= std::int64_t { s.hours } * CountDown::MILLISECONDS_PER_HOUR;
    s.minutes = static_cast<std::int32_t>(ms / CountDown::MILLISECONDS_PER_MINUTE);
    ms -= std::int64_t { s.minutes } * CountDown::MILLISECONDS_PER_MINUTE;
    // What is left below a second is dropped, so 999 ms already reads as 0 seconds.
    s.seconds = static_cast<std::int32_t>(ms / 1000);
    return s;
}

namespace {

// std::isspace is undefined for negative values, which a plain char can hold for non-ASCII bytes;
// hence the cast.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::int64_t readCount(const std::string& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    const std::string number = text.substr(begin, end - begin);

    // Only a plain decimal number counts: sign, digits, an optional fraction and exponent.
    std::size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        ++i;
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "-" do
    // not.
    std::size_t digits = 0;
    for (; i < number.size() && isDigit(number[i]); ++i)
        ++digits;
    if (i < number.size() && number[i] == '.')
        for (++i; i < number.size() && isDigit(number[i]); ++i)
            ++digits;
    if (digits == 0)
        return 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < number.size() && (number[j] == '+' || number[j] == '-'))
            ++j;
        if (j == number.size() || !isDigit(number[j]))
            return 0;
        for (i = j; i < number.size() && isDigit(number[i]); ++i) { }
    }
    // Anything left over, as in "12px", makes the whole text read as 0, not as 12.
    if (i != number.size())
        return 0;

    // from_chars does not take a leading '+'.
    const char* first = number.data() + (number[0] == '+' ? 1 : 0);
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range)
        value = number[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    else if (ec != std::errc {} || ptr != number.data() + number.size())
        return 0;
    value = std::trunc(value);
    constexpr double limit = 9223372036854775807.0; // 2^63, the first double past int64
    // Converting a double outside the int64 range is undefined, so both ends are caught before the
    // cast.
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::optional<double> localMidnight(const std::string& date)
{
    int year = 0, month = 0, day = 0;
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return std::nullopt;
    // The digits are checked first because from_chars alone would take a minus sign and would stop
    // without an error at a stray character, reading "1a" as 1.
    auto field = [&](std::size_t at, std::size_t length, int& out) {
        for (std::size_t k = at; k < at + length; ++k)
            if (!isDigit(date[k]))
                return false;
        return std::from_chars(date.data() + at, date.data() + at + length, out).ec == std::errc {};
    };
    if (!field(0, 4, year) || !field(5, 2, month) || !field(8, 2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1)
        return std::nullopt;
    static constexpr int daysIn[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // mktime would quietly roll February 30 over into March, so impossible days are refused here.
    // 2024-02-29 passes with 28 + 1 days, 2023-02-29 does not.
    if (day > daysIn[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;

    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_isdst = -1; // let the zone's rules decide whether summer time applies that day
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<double>(seconds) * 1000.0;
}

} // namespace countdown
