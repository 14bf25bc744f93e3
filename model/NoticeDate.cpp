#include "model/NoticeDate.h"

#include <array>
#include <cstddef>
#include <optional>

namespace {

constexpr std::array<std::string_view, 12> MONTHS
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

// The first `count` pieces of text between separators; the last one found may be cut short
// by nothing but the end. Pieces after them are never looked at, so a very long Pdate costs
// no more than its first parts.
template <std::size_t N>
std::size_t splitFirst(std::string_view text, char separator, std::array<std::string_view, N>& pieces)
{
    std::size_t found = 0;
    std::size_t start = 0;
    while (found < N) {
        const std::size_t end = text.find(separator, start);
        pieces[found++] = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return found;
}

// Digits, then optionally "." and more digits; the value of the whole digits, or nothing.
// Stops counting past 12 so that a long run of digits cannot overflow.
std::optional<int> monthNumber(std::string_view field)
{
    std::size_t i = 0;
    int value = 0;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') {
        if (value <= 12)
            value = value * 10 + (field[i] - '0');
        ++i;
    }
    if (i == 0)
        return std::nullopt;
    if (i < field.size()) {
        if (field[i] != '.')
            return std::nullopt;
        for (++i; i < field.size(); ++i)
            if (field[i] < '0' || field[i] > '9')
                return std::nullopt;
    }
    return value;
}

} // namespace

std::string_view NoticeDate::monthAbbreviation(std::string_view monthField)
{
    const auto month = monthNumber(monthField);
    if (!month || *month < 1 || *month > 12)
        return {};
    return MONTHS[static_cast<std::size_t>(*month - 1)];
}

NoticeDate NoticeDate::fromPdate(std::string_view pdate)
{
    NoticeDate out;
    std::array<std::string_view, 3> parts;
    const std::size_t partCount = splitFirst(pdate, ' ', parts);
    if (partCount >= 3)
        out.time = std::string(parts[1]) + " " + std::string(parts[2]);
    else if (partCount == 2)
        out.time = std::string(parts[1]);

    std::array<std::string_view, 3> fields;
    const std::string_view datePart = parts[0];
    const std::size_t fieldCount = splitFirst(datePart, '/', fields);
    const std::string_view month = fieldCount == 3 ? monthAbbreviation(fields[0]) : std::string_view {};
    if (month.empty())
        out.date = std::string(datePart);
    else
        out.date = std::string(fields[1]) + "-" + std::string(month) + "-" + std::string(fields[2]);
    return out;
}
