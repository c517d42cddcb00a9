/*
 * Converts between calendar dates and the day numbers held in a Date, reads and writes the
 * dd.mm.yyyy text form, and reads today's date from the local clock. MakeDate turns a date into
 * days since 01.01.1970 with DaysFromCivil and adds kEpochShift. CivilOf goes the other way,
 * through CivilFromDays, for FormatDate and YearOf. ParseDate checks both the text and the
 * calendar before it calls MakeDate, because MakeDate takes any date as valid.
 */
#include "records/dates.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace veltran {
namespace {

// Day 0 of the day numbers (30.12.1899) counted from 01.01.1970.
constexpr std::int64_t kEpochShift = 25569;

// Days since 01.01.1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February are counted in the year before, so the day within the year is counted
    // from March onward.
    y -= m <= 2 ? 1 : 0;
    // For negative years this rounds toward negative infinity, where plain integer division would
    // round toward zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    // Rounds negative day counts down in the same way.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // A month of 1 or 2 belongs to the year after the March-based one.
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

Civil CivilOf(Date date) {
    // The floor drops any fraction of a day, so 25569.75 gives day 0 after the shift: 01.01.1970.
    return CivilFromDays(static_cast<std::int64_t>(std::floor(date)) - kEpochShift);
}

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, since it indexes the table; ParseDate checks that before it gets
    // here.
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads 1..maxDigits digits at `pos`; advances `pos`.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos, std::size_t minDigits,
                              std::size_t maxDigits) {
    std::size_t start = pos;
    int value = 0;
    // Stops after maxDigits even if more digits follow. For example, "123." read with at most two
    // digits gives 12 and leaves pos at '3', where the caller's check for '.' then fails.
    while (pos < text.size() && IsDigit(text[pos]) && pos - start < maxDigits) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos - start < minDigits) return std::nullopt;
    return value;
}

}  // namespace

Date MakeDate(int year, int month, int day) {
    return static_cast<Date>(DaysFromCivil(year, month, day) + kEpochShift);
}

std::optional<Date> ParseDate(std::string_view text) {
    std::size_t pos = 0;
    auto day = ReadNumber(text, pos, 1, 2);
    // Example: "5.3.2024" reads day 5, month 3 and year 2024, giving MakeDate(2024, 3, 5).
    if (!day || pos >= text.size() || text[pos] != '.') return std::nullopt;
    ++pos;
    auto month = ReadNumber(text, pos, 1, 2);
    if (!month || pos >= text.size() || text[pos] != '.') return std::nullopt;
    ++pos;
    auto year = ReadNumber(text, pos, 4, 4);
    // Any trailing text, or a year of fewer than four digits, gives no value.
    if (!year || pos != text.size()) return std::nullopt;
    // Year 0 has no calendar date in the form day.month.year.
    if (*year < 1 || *month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
    return MakeDate(*year, *month, *day);
}

std::string FormatDate(Date date) {
    const Civil c = CivilOf(date);
    // Years outside 0 to 9999 would need a sign or a fifth digit, so they go to snprintf. Example:
    // day number 25569 gives "01.01.1970".
    if (c.year >= 0 && c.year <= 9999) {
        // The usual case, without the cost of a formatted print.
        const auto digit = [](long long value) { return static_cast<char>('0' + value); };
        const long long y = c.year;
        return {digit(c.day / 10),   digit(c.day % 10),   '.',
                digit(c.month / 10), digit(c.month % 10), '.',
                digit(y / 1000),     digit(y / 100 % 10), digit(y / 10 % 10),
                digit(y % 10)};
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04lld", c.day, c.month,
                  static_cast<long long>(c.year));
    return buffer;
}

int YearOf(Date date) {
    return static_cast<int>(CivilOf(date).year);
}

Date YearStart(int year) {
    return MakeDate(year, 1, 1);
}

Date YearEnd(int year) {
    return MakeDate(year, 12, 31);
}

}  // namespace veltran

namespace veltran {

std::chrono::year_month_day TodayLocal() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // These reentrant forms fill the caller's tm rather than a shared one. The Windows form takes
    // its arguments in the opposite order.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm_year counts from 1900 and tm_mon from 0.
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

Date Today() {
    const auto today = TodayLocal();
    return MakeDate(static_cast<int>(today.year()), static_cast<int>(unsigned(today.month())),
                    static_cast<int>(unsigned(today.day())));
}

}  // namespace veltran
