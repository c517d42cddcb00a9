/*
 * Tests the period builders of records.h on small persons written as text. BuildPeriodsByCode
 * makes one entry per exact basis and position code, spanning from the earliest start to the
 * latest end and otherwise copying the first period read. BuildPeriodsJoined works on copies
 * sorted stably by start. It joins each period into the first entry of the same kind that it
 * touches by one day, adding worked months and days. It then merges entries of identical key and
 * dates by adding their rates, capped at 1. Both builders leave Periods untouched and their
 * entries unmarked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "records/dates.h"
#include "records/records.h"

namespace veltran {
namespace {

// Precondition: the text must be a valid date, since the optional is dereferenced unchecked.
Date D(const char* text) {
    return *ParseDate(text);
}

// A period as written in a test: dates as text, then what may differ.
struct P {
    const char* start;
    const char* end;
    // Defaults let most cases give only the dates: full rate, one basis and one code.
    double rate = 1;
    std::string basis = "27-1";
    std::string positionCode = "1010100А";
    // Zero months and zero days mean no worked data, which decides whether two periods may join.
    int workedMonths = 0;
    int workedDays = 0;
};

// Periods keep the order listed, the reading order that ties between equal starts fall back on.
Person PersonWith(const std::vector<P>& periods) {
    Person person;
    for (const P& p : periods) {
        WorkPeriod w;
        w.start = D(p.start);
        w.end = D(p.end);
        w.rate = p.rate;
        w.basis = p.basis;
        w.positionCode = p.positionCode;
        w.workedMonths = p.workedMonths;
        w.workedDays = p.workedDays;
        // Inclusive days times rate: 01.06–30.06.2010 at 0.5 gives 30 × 0.5 = 15, the value
        // checked in the by-code test.
        w.weightedDays = (w.end - w.start + 1) * p.rate;
        person.periods.push_back(std::move(w));
    }
    return person;
}

// "dd.mm.yyyy-dd.mm.yyyy rate" per entry, for compact expectations.
std::vector<std::string> Spans(const PeriodList& list) {
    std::vector<std::string> out;
    for (const auto& p : list) {
        // std::to_string writes 1.0 as "1.000000", cut to "1.00", and 0.25 as "0.250000", cut to
        // "0.25".
        out.push_back(FormatDate(p.start) + "-" + FormatDate(p.end) + " " +
                      std::to_string(p.rate).substr(0, 4));
    }
    return out;
}

TEST(ComparePeriodsByStart, WholeDayStartsOnly) {
    WorkPeriod a, b;
    a.start = D("01.03.2010");
    a.end = D("31.03.2010");
    b.start = D("01.03.2010");
    b.end = D("01.03.2010");
    // Only starts are compared; differing ends still give 0.
    EXPECT_EQ(ComparePeriodsByStart(a, b), 0);
    b.start = D("02.03.2010");
    EXPECT_EQ(ComparePeriodsByStart(a, b), -1);
    EXPECT_EQ(ComparePeriodsByStart(b, a), 1);
    b.start = a.start + 0.75;  // a time of day does not count
    EXPECT_EQ(ComparePeriodsByStart(a, b), 0);
}

// The copy keeps all the data but resets countedInStaffing and matched, so each derived list
// starts unmarked.
TEST(CopyPeriod, CopiesEverythingButClearsTheMarks) {
    WorkPeriod p;
    p.start = 10;
    p.end = 20;
    p.basis = "27-1";
    p.positionCode = "X";
    p.rate = 0.5;
    p.countedInStaffing = true;
    p.weightedDays = 5.5;
    p.matched = true;
    p.workedMonths = 3;
    p.workedDays = 4;
    const auto c = CopyPeriod(p);
    EXPECT_EQ(c.start, 10);
    EXPECT_EQ(c.end, 20);
    EXPECT_EQ(c.basis, "27-1");
    EXPECT_EQ(c.positionCode, "X");
    EXPECT_EQ(c.rate, 0.5);
    EXPECT_EQ(c.weightedDays, 5.5);
    EXPECT_EQ(c.workedMonths, 3);
    EXPECT_EQ(c.workedDays, 4);
    EXPECT_FALSE(c.countedInStaffing);
    EXPECT_FALSE(c.matched);
}

TEST(BuildPeriodsByCode, EmptyPeriodsLeaveNothing) {
    Person person;
    BuildPeriodsByCode(person);
    BuildPeriodsJoined(person);
    EXPECT_TRUE(person.periodsByCode.empty());
    EXPECT_TRUE(person.joinedPeriods.empty());
}

// Key A under 27-1 gathers periods 0, 1 and 4. Its start comes from period 1 and its end from
// period 4, across the gaps. Its rate, weighted days and worked months come from period 0, which
// is read first. Entries follow the order in which each key first appears.
TEST(BuildPeriodsByCode, OneEntryPerKeySpanningGapsWithTheFirstPeriodsValues) {
    Person person = PersonWith({
        {"01.06.2010", "30.06.2010", 0.5, "27-1", "A", 0, 0},
        {"01.01.2010", "31.03.2010", 1.0, "27-1", "A", 3, 0},
        {"01.02.2010", "28.02.2010", 1.0, "27-1", "B"},
        {"01.08.2010", "31.08.2010", 1.0, "27-2", "A"},
        {"01.07.2010", "15.07.2010", 1.0, "27-1", "A"},
        {"01.01.2010", "31.01.2010", 1.0, "27-1", ""},
    });
    // Marked only to show that the mark is not carried over.
    person.periods[0].countedInStaffing = true;
    BuildPeriodsByCode(person);
    const auto& by = person.periodsByCode;
    ASSERT_EQ(by.size(), 4u);
    EXPECT_EQ(by[0].positionCode, "A");
    EXPECT_EQ(FormatDate(by[0].start), "01.01.2010");
    EXPECT_EQ(FormatDate(by[0].end), "15.07.2010");
    EXPECT_EQ(by[0].rate, 0.5);
    EXPECT_EQ(by[0].weightedDays, 15);  // the first period's
    EXPECT_EQ(by[0].workedMonths, 0);
    EXPECT_FALSE(by[0].countedInStaffing);
    EXPECT_EQ(by[1].positionCode, "B");
    // The same code under another basis is another key, and an empty code is a key of its own.
    EXPECT_EQ(by[2].basis, "27-2");
    EXPECT_EQ(by[3].positionCode, "");
    // The derived entries are copies; Periods itself is untouched.
    EXPECT_EQ(FormatDate(person.periods[0].start), "01.06.2010");
    EXPECT_EQ(person.periods.size(), 6u);
}

// Case matters in both basis and code, so these three periods give three entries.
TEST(BuildPeriodsByCode, KeysAreExactText) {
    Person person = PersonWith({
        {"01.01.2010", "31.01.2010", 1, "ЗП12Б", "A"},
        {"01.02.2010", "28.02.2010", 1, "ЗП12б", "A"},
        {"01.03.2010", "31.03.2010", 1, "ЗП12Б", "a"},
    });
    BuildPeriodsByCode(person);
    EXPECT_EQ(person.periodsByCode.size(), 3u);
}

struct JoinCase {
    const char* name;
    std::vector<P> periods;
    std::vector<std::string> expected;  // Spans of joinedPeriods
};

TEST(BuildPeriodsJoined, JoinsAdjacentPeriodsOfOneKind) {
    const JoinCase cases[] = {
        {"gap is not joined",
         {{"01.01.2010", "31.03.2010"}, {"01.06.2010", "30.06.2010"}},
         {"01.01.2010-31.03.2010 1.00", "01.06.2010-30.06.2010 1.00"}},
        {"adjacent same rate joined",
         {{"01.01.2010", "31.03.2010"}, {"01.04.2010", "30.06.2010"}},
         {"01.01.2010-30.06.2010 1.00"}},
        {"read in reverse order, joined after sorting",
         {{"01.04.2010", "30.06.2010"}, {"01.01.2010", "31.03.2010"}},
         {"01.01.2010-30.06.2010 1.00"}},
        {"chain of three",
         {{"01.01.2010", "31.01.2010"}, {"01.02.2010", "28.02.2010"}, {"01.03.2010", "31.03.2010"}},
         {"01.01.2010-31.03.2010 1.00"}},
        {"rates 0.5 and 0.25 not joined",
         {{"01.01.2010", "31.03.2010", 0.5}, {"01.04.2010", "30.06.2010", 0.25}},
         {"01.01.2010-31.03.2010 0.50", "01.04.2010-30.06.2010 0.25"}},
        {"equal part rates joined",
         {{"01.01.2010", "31.03.2010", 0.5}, {"01.04.2010", "30.06.2010", 0.5}},
         {"01.01.2010-30.06.2010 0.50"}},
        {"rates 1.0 and 1.5 joined and capped",
         {{"01.01.2010", "31.03.2010", 1.5}, {"01.04.2010", "30.06.2010", 1.0}},
         {"01.01.2010-30.06.2010 1.00"}},
        {"different code not joined",
         {{"01.01.2010", "31.03.2010", 1, "27-1", "A"},
          {"01.04.2010", "30.06.2010", 1, "27-1", "B"}},
         {"01.01.2010-31.03.2010 1.00", "01.04.2010-30.06.2010 1.00"}},
        {"different basis not joined",
         {{"01.01.2010", "31.03.2010", 1, "27-1"}, {"01.04.2010", "30.06.2010", 1, "27-2"}},
         {"01.01.2010-31.03.2010 1.00", "01.04.2010-30.06.2010 1.00"}},
        {"overlap not joined",
         {{"01.01.2010", "31.03.2010"}, {"31.03.2010", "30.06.2010"}},
         {"01.01.2010-31.03.2010 1.00", "31.03.2010-30.06.2010 1.00"}},
        {"identical dates combined, rate capped",
         {{"01.01.2010", "31.03.2010", 0.5}, {"01.01.2010", "31.03.2010", 0.75}},
         {"01.01.2010-31.03.2010 1.00"}},
        {"identical dates combined below the cap",
         {{"01.01.2010", "31.03.2010", 0.25}, {"01.01.2010", "31.03.2010", 0.5}},
         {"01.01.2010-31.03.2010 0.75"}},
        {"identical dates of different code stay apart",
         {{"01.01.2010", "31.03.2010", 0.5, "27-1", "A"},
          {"01.01.2010", "31.03.2010", 0.5, "27-1", "B"}},
         {"01.01.2010-31.03.2010 0.50", "01.01.2010-31.03.2010 0.50"}},
    };
    for (const auto& c : cases) {
        // A fresh person per case, so no entries carry over.
        Person person = PersonWith(c.periods);
        BuildPeriodsJoined(person);
        EXPECT_EQ(Spans(person.joinedPeriods), c.expected) << c.name;
    }
}

TEST(BuildPeriodsJoined, WorkedDataMustBeOnBothOrNeither) {
    // Worked months on one period and none on the other make two kinds, so the touching pair stays
    // apart. With data on both, they join and add up: 3 + 2 months and 0 + 10 days.
    Person one = PersonWith({{"01.01.2010", "31.03.2010", 1, "27-1", "A", 3, 0},
                             {"01.04.2010", "30.06.2010", 1, "27-1", "A", 0, 0}});
    BuildPeriodsJoined(one);
    EXPECT_EQ(one.joinedPeriods.size(), 2u);

    Person both = PersonWith({{"01.01.2010", "31.03.2010", 1, "27-1", "A", 3, 0},
                              {"01.04.2010", "30.06.2010", 1, "27-1", "A", 2, 10}});
    BuildPeriodsJoined(both);
    ASSERT_EQ(both.joinedPeriods.size(), 1u);
    EXPECT_EQ(both.joinedPeriods[0].workedMonths, 5);
    EXPECT_EQ(both.joinedPeriods[0].workedDays, 10);

    // Days alone count as worked data too.
    Person days = PersonWith({{"01.01.2010", "31.03.2010", 1, "27-1", "A", 0, 5},
                              {"01.04.2010", "30.06.2010", 1, "27-1", "A", 0, 0}});
    BuildPeriodsJoined(days);
    EXPECT_EQ(days.joinedPeriods.size(), 2u);
}

TEST(BuildPeriodsJoined, CombiningIdenticalDatesDoesNotAddWorkedData) {
    // Neither period starts the day after the other ends, so the join pass keeps both. The merge
    // of identical dates then adds only the rates, 0.5 + 0.5, and does not add the worked months
    // or days.
    Person person = PersonWith({{"01.01.2010", "31.03.2010", 0.5, "27-1", "A", 3, 1},
                                {"01.01.2010", "31.03.2010", 0.5, "27-1", "A", 3, 1}});
    BuildPeriodsJoined(person);
    ASSERT_EQ(person.joinedPeriods.size(), 1u);
    EXPECT_EQ(person.joinedPeriods[0].rate, 1.0);
    EXPECT_EQ(person.joinedPeriods[0].workedMonths, 3);
    EXPECT_EQ(person.joinedPeriods[0].workedDays, 1);
}

TEST(BuildPeriodsJoined, FirstQualifyingEntryTakesThePeriod) {
    // Sorted: [01.01-31.01], [01.01-31.01 second], [01.02-28.02]. The third
    // period touches the end of the first entry and joins it, not the second.
    // Worked days 1, 2 and 4 tell the periods apart: a join adds them up.
    Person person = PersonWith({
        {"01.01.2010", "31.01.2010", 1, "27-1", "A", 0, 1},
        {"01.01.2010", "31.01.2010", 1, "27-1", "A", 0, 2},
        {"01.02.2010", "28.02.2010", 1, "27-1", "A", 0, 4},
    });
    BuildPeriodsJoined(person);
    ASSERT_EQ(person.joinedPeriods.size(), 2u);
    EXPECT_EQ(person.joinedPeriods[0].workedDays, 1 + 4);
    EXPECT_EQ(FormatDate(person.joinedPeriods[0].end), "28.02.2010");
    EXPECT_EQ(person.joinedPeriods[1].workedDays, 2);
    EXPECT_EQ(FormatDate(person.joinedPeriods[1].end), "31.01.2010");
}

TEST(BuildPeriodsJoined, PeriodEndingTheDayBeforeAnEntryExtendsItsStart) {
    // Sorted by start, an entry can only grow backwards when a later-sorted
    // period ends the day before it starts: a period with its end before its
    // start. Such a period must still join by its end.
    Person person = PersonWith({
        {"01.02.2010", "28.02.2010"},
        {"05.02.2010", "31.01.2010"},
    });
    // 01.02 minus the second period's end, 31.01, is one day, so the entry takes the start 05.02
    // and keeps its end 28.02.
    BuildPeriodsJoined(person);
    ASSERT_EQ(person.joinedPeriods.size(), 1u);
    EXPECT_EQ(FormatDate(person.joinedPeriods[0].start), "05.02.2010");
    EXPECT_EQ(FormatDate(person.joinedPeriods[0].end), "28.02.2010");
}

TEST(BuildPeriodsJoined, EndingTheDayBeforeIsTestedBeforeStartingTheDayAfter) {
    // Both adjacency tests hold for E = 10.02-10.02 and P = 11.02-09.02;
    // the first one moves E's start, the second would move its end.
    Person person = PersonWith({{"10.02.2010", "10.02.2010"}, {"11.02.2010", "09.02.2010"}});
    BuildPeriodsJoined(person);
    ASSERT_EQ(person.joinedPeriods.size(), 1u);
    // 10.02 minus 09.02 is one, so the start moves to 11.02, leaving an entry that ends before it
    // starts.
    EXPECT_EQ(FormatDate(person.joinedPeriods[0].start), "11.02.2010");
    EXPECT_EQ(FormatDate(person.joinedPeriods[0].end), "10.02.2010");
}

TEST(BuildPeriodsJoined, EqualStartsKeepReadingOrder) {
    // Two periods start on 01.01; the one read first comes first in
    // joinedPeriods, and the adjacent third period joins it. The periods
    // themselves keep their reading order. Worked days tell the periods
    // apart: February 1, the first January 2, the second 4; a join adds them.
    constexpr int kFebruary = 1, kJanuary1 = 2, kJanuary2 = 4;
    Person person = PersonWith({
        {"01.02.2010", "28.02.2010", 1, "27-1", "A", 0, kFebruary},
        {"01.01.2010", "31.01.2010", 1, "27-1", "A", 0, kJanuary1},
        {"01.01.2010", "31.01.2010", 1, "27-1", "A", 0, kJanuary2},
    });
    BuildPeriodsJoined(person);
    // Sorting works on copies; Periods keeps its reading order.
    ASSERT_EQ(person.periods.size(), 3u);
    EXPECT_EQ(person.periods[0].workedDays, kFebruary);
    EXPECT_EQ(person.periods[1].workedDays, kJanuary1);
    EXPECT_EQ(person.periods[2].workedDays, kJanuary2);
    ASSERT_EQ(person.joinedPeriods.size(), 2u);
    // The stable sort puts the January read first ahead of the other; February, taken last, joins
    // it: 2 + 1.
    EXPECT_EQ(person.joinedPeriods[0].workedDays, kJanuary1 + kFebruary);
    EXPECT_EQ(FormatDate(person.joinedPeriods[0].end), "28.02.2010");
    EXPECT_EQ(person.joinedPeriods[1].workedDays, kJanuary2);

    // Reversed reading order of the two January periods reverses the result.
    Person other = PersonWith({
        {"01.01.2010", "31.01.2010", 1, "27-1", "A", 0, kJanuary2},
        {"01.02.2010", "28.02.2010", 1, "27-1", "A", 0, kFebruary},
        {"01.01.2010", "31.01.2010", 1, "27-1", "A", 0, kJanuary1},
    });
    BuildPeriodsJoined(other);
    // Now the January with 4 is read first, so February joins it: 4 + 1.
    EXPECT_EQ(other.joinedPeriods[0].workedDays, kJanuary2 + kFebruary);
    EXPECT_EQ(other.joinedPeriods[1].workedDays, kJanuary1);
}

TEST(BuildPeriodsJoined, StableForManyEqualStarts) {
    // Enough periods on a few start days that an unstable sort reorders them;
    // each of its own code, so that each is an entry of its own, told apart by
    // its worked days.
    const char* starts[] = {"01.03.2010", "01.01.2010", "01.02.2010"};
    std::vector<P> periods;
    for (int i = 0; i < 300; ++i) {
        // (i * 7) % 3 cycles 0, 1, 2, so the starts alternate over the three dates. A code per
        // period keeps each period an entry of its own, and worked days i + 1 name it.
        periods.push_back(
            {starts[(i * 7) % 3], "31.12.2010", 0.1, "27-1", "K" + std::to_string(i), 0, i + 1});
    }
    Person person = PersonWith(periods);
    BuildPeriodsJoined(person);
    std::vector<int> order;
    for (const auto& p : person.joinedPeriods) order.push_back(p.workedDays - 1);
    std::vector<int> expected;
    // Expected order: by start date ascending, and by reading order within one date.
    for (const char* start : {"01.01.2010", "01.02.2010", "01.03.2010"}) {
        for (int i = 0; i < 300; ++i) {
            if (std::string(starts[(i * 7) % 3]) == start) expected.push_back(i);
        }
    }
    EXPECT_EQ(order, expected);
}

TEST(BuildPeriodsJoined, ARateUnequalToItselfJoinsNothing) {
    // Enough periods for the indexed search: forty touching days at a NaN
    // rate stay forty entries; forty at a full rate under another code join.
    Person person;
    for (const double rate : {std::nan(""), 1.0}) {
        for (int day = 0; day < 40; ++day) {
            WorkPeriod period;
            // Single-day periods on consecutive days, so each touches the next.
            period.start = period.end = D("01.03.2010") + day;
            period.rate = rate;
            period.basis = "27-1";
            period.positionCode = std::isnan(rate) ? "A" : "B";
            person.periods.push_back(std::move(period));
        }
    }
    BuildPeriodsJoined(person);
    // Forty NaN entries plus one full-rate entry make 41.
    ASSERT_EQ(person.joinedPeriods.size(), 41u);
    std::vector<std::string> fullRate;
    for (const auto& entry : person.joinedPeriods) {
        if (entry.positionCode == "B") {
            fullRate.push_back(FormatDate(entry.start) + "-" + FormatDate(entry.end));
        }
    }
    // Forty days from 01.03: March's 31 plus nine of April end on 09.04.
    EXPECT_EQ(fullRate, std::vector<std::string>{"01.03.2010-09.04.2010"});
}

TEST(BuildPeriodsJoined, DerivedEntriesAreUnmarkedCopies) {
    // Marks set on the source must not reach the joined entry, and the join must extend a copy:
    // period 0 still ends on 31.03.
    Person person = PersonWith({{"01.01.2010", "31.03.2010"}, {"01.04.2010", "30.06.2010"}});
    person.periods[0].countedInStaffing = true;
    person.periods[0].matched = true;
    BuildPeriodsJoined(person);
    ASSERT_EQ(person.joinedPeriods.size(), 1u);
    EXPECT_FALSE(person.joinedPeriods[0].countedInStaffing);
    EXPECT_FALSE(person.joinedPeriods[0].matched);
    EXPECT_EQ(FormatDate(person.periods[0].end), "31.03.2010");
    EXPECT_EQ(person.periods.size(), 2u);
}

}  // namespace
}  // namespace veltran
