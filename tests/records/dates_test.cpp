/*
 * Checks the day numbers of records/dates.h. MakeDate counts days with 30.12.1899 as day 0.
 * ParseDate reads only dd.mm.yyyy with a one- or two-digit day and month. FormatDate writes the
 * same form back, zero-padded. YearOf, YearStart and YearEnd work on whole years.
 */
#include "records/dates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace veltran {
namespace {

TEST(Dates, DayNumbersCountFromThe30thOfDecember1899) {
    EXPECT_EQ(MakeDate(1899, 12, 30), 0);
    EXPECT_EQ(MakeDate(1899, 12, 31), 1);
    EXPECT_EQ(MakeDate(1900, 1, 1), 2);
    // Worked: 30.12 and 31.12.1899 are days 0 and 1, so 01.01.1900 is 2 and 01.02 is 33; after a
    // 28-day February, 01.03 is 61.
    EXPECT_EQ(MakeDate(1900, 3, 1), 61);  // 1900 is not a leap year
    EXPECT_EQ(MakeDate(2010, 1, 1), 40179);
    // Days before the epoch run negative.
    EXPECT_EQ(MakeDate(1899, 12, 29), -1);
}

struct DateCase {
    const char* text;
    std::optional<Date> expected;
};

TEST(Dates, ParseDateAcceptsDayMonthFourDigitYear) {
    const DateCase cases[] = {
        {"01.04.2010", MakeDate(2010, 4, 1)},   {"1.4.2010", MakeDate(2010, 4, 1)},
        {"1.04.2010", MakeDate(2010, 4, 1)},    {"01.4.2010", MakeDate(2010, 4, 1)},
        {"31.12.2009", MakeDate(2009, 12, 31)}, {"29.02.2008", MakeDate(2008, 2, 29)},
        {"29.02.2000", MakeDate(2000, 2, 29)},  {"30.12.1899", 0.0},
        {"01.01.0001", MakeDate(1, 1, 1)},      {"31.12.9999", MakeDate(9999, 12, 31)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDate(c.text), c.expected) << c.text;
    }
}

// Rejected are days that a month or a non-leap February lacks (1900 included), zero fields, a year
// of other than four digits or year 0000, three-digit fields, other separators, spaces, signs,
// letters and missing parts.
TEST(Dates, ParseDateRejectsEverythingElse) {
    const char* cases[] = {
        "",
        "31.02.2010",
        "29.02.2009",
        "29.02.1900",
        "00.01.2010",
        "01.00.2010",
        "01.13.2010",
        "32.01.2010",
        "01.01.10",
        "01.01.010",
        "01.01.20100",
        "001.01.2010",
        "01.001.2010",
        "01/01/2010",
        "01-01-2010",
        " 01.01.2010",
        "01.01.2010 ",
        "01.01.2010.",
        "2010-01-01",
        "01.01.0000",
        "+1.01.2010",
        "1..2010",
        "a1.01.2010",
        "01,01,2010",
        "01.01.201a",
        "1.1.",
    };
    // The quotes make an empty text or stray spaces visible in a failure.
    for (const char* text : cases) {
        EXPECT_EQ(ParseDate(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(Dates, FormatDateWritesTwoDigitDayAndMonth) {
    EXPECT_EQ(FormatDate(MakeDate(2010, 4, 1)), "01.04.2010");
    EXPECT_EQ(FormatDate(MakeDate(2009, 12, 31)), "31.12.2009");
    EXPECT_EQ(FormatDate(0), "30.12.1899");
    EXPECT_EQ(FormatDate(MakeDate(2008, 2, 29)), "29.02.2008");
}

TEST(Dates, ReadAndWrittenFormsRoundTripOverManyYears) {
    // Covers days before the epoch and the century years 1900, 2000 and 2100; ASSERT stops at the
    // first mismatch instead of reporting thousands.
    for (Date d = MakeDate(1899, 1, 1); d <= MakeDate(2101, 12, 31); d += 1) {
        const std::string text = FormatDate(d);
        ASSERT_EQ(ParseDate(text), d) << text;
    }
}

TEST(Dates, YearOfAndYearBounds) {
    EXPECT_EQ(YearOf(MakeDate(2010, 1, 1)), 2010);
    EXPECT_EQ(YearOf(MakeDate(2010, 12, 31)), 2010);
    EXPECT_EQ(YearOf(MakeDate(2011, 1, 1)), 2011);
    EXPECT_EQ(YearOf(0), 1899);
    EXPECT_EQ(YearStart(2010), *ParseDate("01.01.2010"));
    EXPECT_EQ(YearEnd(2010), *ParseDate("31.12.2010"));
    // YearStart and YearEnd are both inclusive, so their difference plus one is the year's length.
    EXPECT_EQ(YearEnd(2010) - YearStart(2010) + 1, 365);
    EXPECT_EQ(YearEnd(2012) - YearStart(2012) + 1, 366);
}

}  // namespace
}  // namespace veltran
