#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/dates.h"
#include "records/records.h"

namespace veltran {
namespace {

TDate D(const char* text) {
    return *ParseDate(text);
}

struct P {
    const char* beg;
    const char* end;
    double stavka = 1;
    std::string osn = "27-1";
    std::string poz = "1010100А";
    int mes = 0;
    int day = 0;
    std::string prof = "";
};

TLgotnik PersonWith(const std::vector<P>& periods) {
    TLgotnik person;
    for (const P& p : periods) {
        auto w = std::make_unique<TWorkPeriod>();
        w->DateBeg = D(p.beg);
        w->DateEnd = D(p.end);
        w->Stavka = p.stavka;
        w->OsnLgot = p.osn;
        w->PozSpiska = p.poz;
        w->OtrabMes = p.mes;
        w->OtrabDay = p.day;
        w->Professia = p.prof;
        w->KolDay = (w->DateEnd - w->DateBeg + 1) * p.stavka;
        person.Periods.push_back(std::move(w));
    }
    return person;
}

// "dd.mm.yyyy-dd.mm.yyyy rate" per entry, for compact expectations.
std::vector<std::string> Spans(const PeriodList& list) {
    std::vector<std::string> out;
    for (const auto& p : list) {
        out.push_back(FormatDate(p->DateBeg) + "-" + FormatDate(p->DateEnd) + " " +
                      std::to_string(p->Stavka).substr(0, 4));
    }
    return out;
}

TEST(ComparePeriodsByStart, WholeDayStartsOnly) {
    TWorkPeriod a, b;
    a.DateBeg = D("01.03.2010");
    a.DateEnd = D("31.03.2010");
    b.DateBeg = D("01.03.2010");
    b.DateEnd = D("01.03.2010");
    EXPECT_EQ(ComparePeriodsByStart(a, b), 0);
    b.DateBeg = D("02.03.2010");
    EXPECT_EQ(ComparePeriodsByStart(a, b), -1);
    EXPECT_EQ(ComparePeriodsByStart(b, a), 1);
    b.DateBeg = a.DateBeg + 0.75;  // a time of day does not count
    EXPECT_EQ(ComparePeriodsByStart(a, b), 0);
}

TEST(CopyPeriod, CopiesEverythingButClearsTheMarks) {
    TWorkPeriod p;
    p.Professia = "ТОКАРЬ";
    p.DateBeg = 10;
    p.DateEnd = 20;
    p.OsnLgot = "27-1";
    p.PozSpiska = "X";
    p.Stavka = 0.5;
    p.InShtat = true;
    p.KolDay = 5.5;
    p.InCompare = true;
    p.OtrabMes = 3;
    p.OtrabDay = 4;
    const auto c = CopyPeriod(p);
    ASSERT_NE(c.get(), &p);
    EXPECT_EQ(c->Professia, "ТОКАРЬ");
    EXPECT_EQ(c->DateBeg, 10);
    EXPECT_EQ(c->DateEnd, 20);
    EXPECT_EQ(c->OsnLgot, "27-1");
    EXPECT_EQ(c->PozSpiska, "X");
    EXPECT_EQ(c->Stavka, 0.5);
    EXPECT_EQ(c->KolDay, 5.5);
    EXPECT_EQ(c->OtrabMes, 3);
    EXPECT_EQ(c->OtrabDay, 4);
    EXPECT_FALSE(c->InShtat);
    EXPECT_FALSE(c->InCompare);
}

TEST(BuildPeriodsByCode, EmptyPeriodsLeaveNothing) {
    TLgotnik person;
    BuildPeriodsByCode(person);
    BuildPeriodsJoined(person);
    EXPECT_TRUE(person.PeriodsByCode.empty());
    EXPECT_TRUE(person.PeriodsJoined.empty());
}

TEST(BuildPeriodsByCode, OneEntryPerKeySpanningGapsWithTheFirstPeriodsValues) {
    TLgotnik person = PersonWith({
        {"01.06.2010", "30.06.2010", 0.5, "27-1", "A", 0, 0, "ПЕРВАЯ"},
        {"01.01.2010", "31.03.2010", 1.0, "27-1", "A", 3, 0, "ВТОРАЯ"},
        {"01.02.2010", "28.02.2010", 1.0, "27-1", "B"},
        {"01.08.2010", "31.08.2010", 1.0, "27-2", "A"},
        {"01.07.2010", "15.07.2010", 1.0, "27-1", "A"},
        {"01.01.2010", "31.01.2010", 1.0, "27-1", ""},
    });
    person.Periods[0]->InShtat = true;
    BuildPeriodsByCode(person);
    const auto& by = person.PeriodsByCode;
    ASSERT_EQ(by.size(), 4u);
    EXPECT_EQ(by[0]->PozSpiska, "A");
    EXPECT_EQ(FormatDate(by[0]->DateBeg), "01.01.2010");
    EXPECT_EQ(FormatDate(by[0]->DateEnd), "15.07.2010");
    EXPECT_EQ(by[0]->Stavka, 0.5);
    EXPECT_EQ(by[0]->KolDay, 15);
    EXPECT_EQ(by[0]->Professia, "ПЕРВАЯ");
    EXPECT_EQ(by[0]->OtrabMes, 0);
    EXPECT_FALSE(by[0]->InShtat);
    EXPECT_EQ(by[1]->PozSpiska, "B");
    EXPECT_EQ(by[2]->OsnLgot, "27-2");
    EXPECT_EQ(by[3]->PozSpiska, "");
    // The derived entries are copies; Periods itself is untouched.
    EXPECT_EQ(FormatDate(person.Periods[0]->DateBeg), "01.06.2010");
    EXPECT_EQ(person.Periods.size(), 6u);
}

TEST(BuildPeriodsByCode, KeysAreExactText) {
    TLgotnik person = PersonWith({
        {"01.01.2010", "31.01.2010", 1, "ЗП12Б", "A"},
        {"01.02.2010", "28.02.2010", 1, "ЗП12б", "A"},
        {"01.03.2010", "31.03.2010", 1, "ЗП12Б", "a"},
    });
    BuildPeriodsByCode(person);
    EXPECT_EQ(person.PeriodsByCode.size(), 3u);
}

struct JoinCase {
    const char* name;
    std::vector<P> periods;
    std::vector<std::string> expected;  // Spans of PeriodsJoined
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
        TLgotnik person = PersonWith(c.periods);
        BuildPeriodsJoined(person);
        EXPECT_EQ(Spans(person.PeriodsJoined), c.expected) << c.name;
    }
}

TEST(BuildPeriodsJoined, WorkedDataMustBeOnBothOrNeither) {
    TLgotnik one = PersonWith({{"01.01.2010", "31.03.2010", 1, "27-1", "A", 3, 0},
                               {"01.04.2010", "30.06.2010", 1, "27-1", "A", 0, 0}});
    BuildPeriodsJoined(one);
    EXPECT_EQ(one.PeriodsJoined.size(), 2u);

    TLgotnik both = PersonWith({{"01.01.2010", "31.03.2010", 1, "27-1", "A", 3, 0},
                                {"01.04.2010", "30.06.2010", 1, "27-1", "A", 2, 10}});
    BuildPeriodsJoined(both);
    ASSERT_EQ(both.PeriodsJoined.size(), 1u);
    EXPECT_EQ(both.PeriodsJoined[0]->OtrabMes, 5);
    EXPECT_EQ(both.PeriodsJoined[0]->OtrabDay, 10);

    // Days alone count as worked data too.
    TLgotnik days = PersonWith({{"01.01.2010", "31.03.2010", 1, "27-1", "A", 0, 5},
                                {"01.04.2010", "30.06.2010", 1, "27-1", "A", 0, 0}});
    BuildPeriodsJoined(days);
    EXPECT_EQ(days.PeriodsJoined.size(), 2u);
}

TEST(BuildPeriodsJoined, CombiningIdenticalDatesDoesNotAddWorkedData) {
    TLgotnik person = PersonWith({{"01.01.2010", "31.03.2010", 0.5, "27-1", "A", 3, 1},
                                  {"01.01.2010", "31.03.2010", 0.5, "27-1", "A", 3, 1}});
    BuildPeriodsJoined(person);
    ASSERT_EQ(person.PeriodsJoined.size(), 1u);
    EXPECT_EQ(person.PeriodsJoined[0]->Stavka, 1.0);
    EXPECT_EQ(person.PeriodsJoined[0]->OtrabMes, 3);
    EXPECT_EQ(person.PeriodsJoined[0]->OtrabDay, 1);
}

TEST(BuildPeriodsJoined, FirstQualifyingEntryTakesThePeriod) {
    // Sorted: [01.01-31.01], [01.01-31.01 second], [01.02-28.02]. The third
    // period touches the end of the first entry and joins it, not the second.
    TLgotnik person = PersonWith({
        {"01.01.2010", "31.01.2010", 1, "27-1", "A", 0, 0, "ПЕРВАЯ"},
        {"01.01.2010", "31.01.2010", 1, "27-1", "A", 0, 0, "ВТОРАЯ"},
        {"01.02.2010", "28.02.2010", 1, "27-1", "A", 0, 0, "ТРЕТЬЯ"},
    });
    BuildPeriodsJoined(person);
    ASSERT_EQ(person.PeriodsJoined.size(), 2u);
    EXPECT_EQ(person.PeriodsJoined[0]->Professia, "ПЕРВАЯ");
    EXPECT_EQ(FormatDate(person.PeriodsJoined[0]->DateEnd), "28.02.2010");
    EXPECT_EQ(person.PeriodsJoined[1]->Professia, "ВТОРАЯ");
    EXPECT_EQ(FormatDate(person.PeriodsJoined[1]->DateEnd), "31.01.2010");
}

TEST(BuildPeriodsJoined, PeriodEndingTheDayBeforeAnEntryExtendsItsStart) {
    // Sorted by start, an entry can only grow backwards when a later-sorted
    // period ends the day before it starts: a period with its end before its
    // start. Such a period must still join by its end.
    TLgotnik person = PersonWith({
        {"01.02.2010", "28.02.2010"},
        {"05.02.2010", "31.01.2010"},
    });
    BuildPeriodsJoined(person);
    ASSERT_EQ(person.PeriodsJoined.size(), 1u);
    EXPECT_EQ(FormatDate(person.PeriodsJoined[0]->DateBeg), "05.02.2010");
    EXPECT_EQ(FormatDate(person.PeriodsJoined[0]->DateEnd), "28.02.2010");
}

TEST(BuildPeriodsJoined, EndingTheDayBeforeIsTestedBeforeStartingTheDayAfter) {
    // Both adjacency tests hold for E = 10.02-10.02 and P = 11.02-09.02;
    // the first one moves E's start, the second would move its end.
    TLgotnik person = PersonWith({{"10.02.2010", "10.02.2010"}, {"11.02.2010", "09.02.2010"}});
    BuildPeriodsJoined(person);
    ASSERT_EQ(person.PeriodsJoined.size(), 1u);
    EXPECT_EQ(FormatDate(person.PeriodsJoined[0]->DateBeg), "11.02.2010");
    EXPECT_EQ(FormatDate(person.PeriodsJoined[0]->DateEnd), "10.02.2010");
}

TEST(BuildPeriodsJoined, EqualStartsKeepReadingOrder) {
    // Two periods start on 01.01; the one read first comes first in Periods
    // and in PeriodsJoined, and the adjacent third period joins it.
    TLgotnik person = PersonWith({
        {"01.02.2010", "28.02.2010", 1, "27-1", "A", 0, 0, "ФЕВРАЛЬ"},
        {"01.01.2010", "31.01.2010", 1, "27-1", "A", 0, 0, "ЯНВАРЬ-1"},
        {"01.01.2010", "31.01.2010", 1, "27-1", "A", 0, 0, "ЯНВАРЬ-2"},
    });
    BuildPeriodsJoined(person);
    ASSERT_EQ(person.Periods.size(), 3u);
    EXPECT_EQ(person.Periods[0]->Professia, "ЯНВАРЬ-1");
    EXPECT_EQ(person.Periods[1]->Professia, "ЯНВАРЬ-2");
    EXPECT_EQ(person.Periods[2]->Professia, "ФЕВРАЛЬ");
    ASSERT_EQ(person.PeriodsJoined.size(), 2u);
    EXPECT_EQ(person.PeriodsJoined[0]->Professia, "ЯНВАРЬ-1");
    EXPECT_EQ(FormatDate(person.PeriodsJoined[0]->DateEnd), "28.02.2010");
    EXPECT_EQ(person.PeriodsJoined[1]->Professia, "ЯНВАРЬ-2");

    // Reversed reading order of the two January periods reverses the result.
    TLgotnik other = PersonWith({
        {"01.01.2010", "31.01.2010", 1, "27-1", "A", 0, 0, "ЯНВАРЬ-2"},
        {"01.02.2010", "28.02.2010", 1, "27-1", "A", 0, 0, "ФЕВРАЛЬ"},
        {"01.01.2010", "31.01.2010", 1, "27-1", "A", 0, 0, "ЯНВАРЬ-1"},
    });
    BuildPeriodsJoined(other);
    EXPECT_EQ(other.PeriodsJoined[0]->Professia, "ЯНВАРЬ-2");
    EXPECT_EQ(other.PeriodsJoined[1]->Professia, "ЯНВАРЬ-1");
}

TEST(BuildPeriodsJoined, StableForManyEqualStarts) {
    // Enough periods on a few start days that an unstable sort reorders them.
    const char* starts[] = {"01.03.2010", "01.01.2010", "01.02.2010"};
    std::vector<P> periods;
    for (int i = 0; i < 300; ++i) {
        periods.push_back({starts[(i * 7) % 3], "31.12.2010", 0.1, "27-1", "K" + std::to_string(i),
                           0, 0, std::to_string(i)});
    }
    TLgotnik person = PersonWith(periods);
    BuildPeriodsJoined(person);
    std::vector<std::string> order;
    for (const auto& p : person.Periods) order.push_back(p->Professia);
    std::vector<std::string> expected;
    for (const char* start : {"01.01.2010", "01.02.2010", "01.03.2010"}) {
        for (int i = 0; i < 300; ++i) {
            if (std::string(starts[(i * 7) % 3]) == start) expected.push_back(std::to_string(i));
        }
    }
    EXPECT_EQ(order, expected);
}

TEST(BuildPeriodsJoined, DerivedEntriesAreUnmarkedCopies) {
    TLgotnik person = PersonWith({{"01.01.2010", "31.03.2010"}, {"01.04.2010", "30.06.2010"}});
    person.Periods[0]->InShtat = true;
    person.Periods[0]->InCompare = true;
    BuildPeriodsJoined(person);
    ASSERT_EQ(person.PeriodsJoined.size(), 1u);
    EXPECT_FALSE(person.PeriodsJoined[0]->InShtat);
    EXPECT_FALSE(person.PeriodsJoined[0]->InCompare);
    EXPECT_EQ(FormatDate(person.Periods[0]->DateEnd), "31.03.2010");
    EXPECT_EQ(person.Periods.size(), 2u);
}

}  // namespace
}  // namespace veltran
