#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the home screen computes from a countdown, apart from any display object.
namespace countdown {

// The time left as whole 24-hour days of elapsed time, hours, minutes and seconds.
struct Split {
    std::int32_t days = 0;
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    bool operator==(const Split&) const = default;
};

// millisecondsLeft is a whole number, 0 or more; the remainders are taken in 64 bits
// because from 25 days on a day count times a day's milliseconds leaves 32 bits.
[[nodiscard]] Split split(double millisecondsLeft);

// A shown count read back as a whole number: white space around it ignored, a fraction cut
// toward zero, anything that is not a decimal number read as 0. Values beyond 64 bits saturate.
[[nodiscard]] std::int64_t readCount(const std::string& text);

// Midnight at the start of a "YYYY-MM-DD" day in the device's time zone, in milliseconds
// since the epoch; empty for a text that is not a calendar date.
[[nodiscard]] std::optional<double> localMidnight(const std::string& date);

} // namespace countdown
