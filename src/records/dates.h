#pragma once
// Dates are whole day numbers since 30 December 1899 held in a double, so that
// date differences are exact whole numbers of days. Text form: dd.mm.yyyy.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace veltran {

using Date = double;

// Day number of a calendar date; the date must be valid.
Date MakeDate(int year, int month, int day);

// Reads day.month.year: day and month of one or two digits, a four-digit
// year, a valid calendar date. Anything else gives no value.
std::optional<Date> ParseDate(std::string_view text);

// dd.mm.yyyy
std::string FormatDate(Date date);

// Calendar year of a day number.
int YearOf(Date date);

// First and last day of a reporting year: 01.01 and 31.12.
Date YearStart(int year);
Date YearEnd(int year);

// Today's date on the local clock.
std::chrono::year_month_day TodayLocal();
Date Today();

}  // namespace veltran
