// Day-count check and position presence check.

#include <gtest/gtest.h>

#include "reconcile/builders.h"
#include "reconcile/checks.h"
#include "reconcile/reconcile.h"

namespace veltran {
namespace {

using test::AddPerson;
using test::AddPosition;
using test::Day;
using test::PeriodSpec;

PeriodSpec Days(std::string osnLgot, std::string pozSpiska, double kolDay) {
    return {.DateBeg = Day(1, 1),
            .DateEnd = Day(31, 1),
            .OsnLgot = std::move(osnLgot),
            .PozSpiska = std::move(pozSpiska),
            .KolDay = kolDay};
}

TEST(DayCount, ReportsExcessWithPersonsCountedOnce) {
    TPredpr predpr;
    AddPosition(predpr, "27-1", "1010100A", 240, 1.5);
    AddPerson(predpr.LgotnikiIS,
              {.StrahNomer = "001",
               .Periods = {Days("27-1", "1010100A", 120.25), Days("27-1", "1010100A", 100)}});
    AddPerson(predpr.LgotnikiIS,
              {.StrahNomer = "002", .Periods = {Days("27-1", "1010100A", 25.25)}});
    TVeltran result;
    CheckDayCounts(result, predpr);

    ASSERT_EQ(result.DayCountErrors.size(), 1u);
    const TRezKolRabDay& rez = result.DayCountErrors[0];
    EXPECT_EQ(rez.OsnLgot, "27-1");
    EXPECT_EQ(rez.PozSpiska, "1010100A");
    EXPECT_EQ(rez.KolRabDay, 240);
    EXPECT_EQ(rez.KolDayIS, 245.5);
    EXPECT_EQ(rez.Raznica, 5.5);
    EXPECT_EQ(rez.KolShtat, 1.5);
    EXPECT_EQ(rez.KolIS, 2);
}

TEST(DayCount, ComparesAtFifteenSignificantDigits) {
    struct Case {
        const char* name;
        std::vector<double> days;
        double allowed;
        bool reported;
    };
    const Case cases[] = {
        // 0.1 + 0.2 is 0.30000000000000004: above 0.3 only in the last bits.
        {"equal after rounding", {0.1, 0.2}, 0.3, false},
        {"equal", {100, 140}, 240, false},
        {"below", {100}, 240, false},
        {"no periods", {}, 0, false},
        {"above", {100, 140.5}, 240, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPredpr predpr;
        AddPosition(predpr, "27-1", "", c.allowed);
        test::PersonSpec person{.StrahNomer = "001"};
        for (double d : c.days) person.Periods.push_back(Days("27-1", "", d));
        AddPerson(predpr.LgotnikiIS, person);
        TVeltran result;
        CheckDayCounts(result, predpr);
        EXPECT_EQ(result.DayCountErrors.size(), c.reported ? 1u : 0u);
    }
}

TEST(DayCount, MarksOnlyPeriodsOfAPositionsBasisAndCode) {
    TPredpr predpr;
    AddPosition(predpr, "27-1", "1010100A", 1000);
    TLgotnik& person = AddPerson(predpr.LgotnikiIS, {.StrahNomer = "001",
                                                     .Periods = {
                                                         Days("27-1", "1010100A", 10),
                                                         Days("27-1", "2020200B", 10),
                                                         Days("27-2", "1010100A", 10),
                                                         Days("27-1", "1010100a", 10),
                                                     }});
    TVeltran result;
    CheckDayCounts(result, predpr);
    EXPECT_TRUE(person.Periods[0]->InShtat);
    EXPECT_FALSE(person.Periods[1]->InShtat);
    EXPECT_FALSE(person.Periods[2]->InShtat);
    EXPECT_FALSE(person.Periods[3]->InShtat);  // codes compare exactly
}

TEST(DayCount, NoPositionsNoMarks) {
    TPredpr predpr;
    TLgotnik& person =
        AddPerson(predpr.LgotnikiIS, {.StrahNomer = "001", .Periods = {Days("27-1", "", 10)}});
    TVeltran result;
    CheckDayCounts(result, predpr);
    EXPECT_TRUE(result.DayCountErrors.empty());
    EXPECT_FALSE(person.Periods[0]->InShtat);
}

TEST(DayCount, RecordsFollowStaffingOrderNotPeriodOrder) {
    TPredpr predpr;
    AddPosition(predpr, "27-1", "X", 5, 1);
    AddPosition(predpr, "27-1", "Y", 5, 2);
    AddPosition(predpr, "27-1", "X", 7, 3);  // a repeated key adds up the same periods
    AddPerson(predpr.LgotnikiIS,
              {.StrahNomer = "001", .Periods = {Days("27-1", "Y", 6), Days("27-1", "X", 4)}});
    AddPerson(predpr.LgotnikiIS, {.StrahNomer = "002", .Periods = {Days("27-1", "X", 4)}});
    TVeltran result;
    CheckDayCounts(result, predpr);

    ASSERT_EQ(result.DayCountErrors.size(), 3u);
    EXPECT_EQ(result.DayCountErrors[0].KolShtat, 1);
    EXPECT_EQ(result.DayCountErrors[0].KolDayIS, 8);
    EXPECT_EQ(result.DayCountErrors[0].KolIS, 2);
    EXPECT_EQ(result.DayCountErrors[1].KolShtat, 2);
    EXPECT_EQ(result.DayCountErrors[1].KolIS, 1);
    EXPECT_EQ(result.DayCountErrors[2].KolShtat, 3);
    EXPECT_EQ(result.DayCountErrors[2].KolDayIS, 8);
    EXPECT_EQ(result.DayCountErrors[2].Raznica, 1);
    EXPECT_EQ(result.DayCountErrors[2].KolIS, 2);
}

TEST(DayCount, CorrectiveModeMarksButDoesNotReport) {
    TPredpr predpr;
    AddPosition(predpr, "27-1", "X", 5);
    AddPerson(predpr.LgotnikiIS, {.StrahNomer = "001", .Periods = {Days("27-1", "X", 50)}});
    AddPerson(predpr.LgotnikiPerech, {.StrahNomer = "001"});
    TVeltran result;
    result.KorrPensMode = true;
    Reconcile(result, predpr, 2010);
    EXPECT_TRUE(result.DayCountErrors.empty());
    EXPECT_TRUE(predpr.LgotnikiIS[0]->Periods[0]->InShtat);
    EXPECT_TRUE(result.MissingPositions.empty());  // the marked period counts as present
}

// --- Position presence ------------------------------------------------------

TEST(PositionPresence, OneRecordPerPersonAndMissingPair) {
    TPredpr predpr;
    AddPosition(predpr, "27-1", "KNOWN", 1000);
    AddPerson(predpr.LgotnikiIS,
              {.StrahNomer = "001",
               .Familia = "ПЕТРОВ",
               .Imya = "ПЁТР",
               .Otchestvo = "",
               .Periods = {Days("27-2", "X", 1), Days("27-1", "KNOWN", 1), Days("27-2", "Y", 1),
                           Days("27-2", "X", 1), Days("27-2", "X", 1)},
               .Pachka = "PACK-1",
               .NomerVPachke = 4});
    AddPerson(predpr.LgotnikiIS, {.StrahNomer = "002", .Periods = {Days("27-2", "X", 1)}});
    AddPerson(predpr.LgotnikiPerech, {.StrahNomer = "001"});
    TVeltran result;
    Reconcile(result, predpr, 2010);

    ASSERT_EQ(result.MissingPositions.size(), 3u);
    const TRezNalichPoz& first = result.MissingPositions[0];
    EXPECT_EQ(first.Pachka, "PACK-1");
    EXPECT_EQ(first.NomerVPachke, 4);
    EXPECT_EQ(first.StrahNomer, "001");
    EXPECT_EQ(first.Fio, "ПЕТРОВ П.");
    EXPECT_EQ(first.OsnLgot, "27-2");
    EXPECT_EQ(first.PozSpiska, "X");
    EXPECT_EQ(result.MissingPositions[1].StrahNomer, "001");
    EXPECT_EQ(result.MissingPositions[1].PozSpiska, "Y");
    EXPECT_EQ(result.MissingPositions[2].StrahNomer, "002");
    EXPECT_EQ(result.MissingPositions[2].PozSpiska, "X");
}

TEST(PositionPresence, NotRunWithoutNamedList) {
    TPredpr predpr;
    AddPerson(predpr.LgotnikiIS, {.StrahNomer = "001", .Periods = {Days("27-2", "X", 1)}});
    TVeltran result;
    Reconcile(result, predpr, 2010);
    EXPECT_TRUE(result.MissingPositions.empty());
    EXPECT_TRUE(result.PersonsNotInNamedList.empty());
}

TEST(PositionPresence, WithoutStaffingEveryPairIsMissing) {
    TPredpr predpr;
    AddPerson(predpr.LgotnikiIS,
              {.StrahNomer = "001",
               .Periods = {Days("27-1", "A", 1), Days("27-1", "", 1), Days("27-1", "A", 1)}});
    AddPerson(predpr.LgotnikiPerech, {.StrahNomer = "999"});
    TVeltran result;
    Reconcile(result, predpr, 2010);
    ASSERT_EQ(result.MissingPositions.size(), 2u);
    EXPECT_EQ(result.MissingPositions[0].PozSpiska, "A");
    EXPECT_EQ(result.MissingPositions[1].PozSpiska, "");
}

}  // namespace
}  // namespace veltran
