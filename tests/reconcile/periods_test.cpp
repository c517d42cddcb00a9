// Period comparison: period by period, by boundaries, by actual periods.

#include <gtest/gtest.h>

#include "reconcile/builders.h"
#include "reconcile/reconcile.h"

namespace veltran {
namespace {

using test::AddPerson;
using test::Day;
using test::PeriodSpec;

PeriodSpec Period(TDate beg, TDate end, std::string pozSpiska, double stavka = 1.0,
                  std::string osnLgot = "27-1") {
    return {.DateBeg = beg,
            .DateEnd = end,
            .OsnLgot = std::move(osnLgot),
            .PozSpiska = std::move(pozSpiska),
            .Stavka = stavka};
}

// One insured person and its beneficiary with the given periods, reconciled as
// the driver does it.
struct Pair {
    TPredpr predpr;
    TVeltran result;

    Pair(std::vector<PeriodSpec> isPeriods, std::vector<PeriodSpec> listPeriods, int year = 2010) {
        AddPerson(predpr.LgotnikiIS, {.StrahNomer = "001",
                                      .Periods = std::move(isPeriods),
                                      .Pachka = "PACK",
                                      .NomerVPachke = 1});
        AddPerson(predpr.LgotnikiPerech, {.StrahNomer = "001", .Periods = std::move(listPeriods)});
        test::BuildAllPeriodsByCode(predpr);
        Reconcile(result, predpr, year);
    }
    TLgotnik& IsPerson() { return *predpr.LgotnikiIS[0]; }
    TLgotnik& Beneficiary() { return *predpr.LgotnikiPerech[0]; }
};

// Nothing from any of the three passes nor from the checks of agreeing pairs.
bool NoComparisonFindings(const TVeltran& r) {
    return r.BasisCodeMismatches.empty() && r.BoundaryMismatches.empty() &&
           r.FactPeriodsNotInNamedList.empty() && r.FactPeriodsNotInIs.empty() &&
           r.RateMismatches.empty() && r.RateAboveOneWarnings.empty() &&
           r.WorkedTimeMismatches.empty() && r.WorkedMissingInIsErrors.empty() &&
           r.WorkedMissingInIsWarnings.empty() && r.WorkedMissingInNamedListErrors.empty() &&
           r.WorkedMissingInNamedListWarnings.empty();
}

TEST(PeriodComparison, SamePeriodsGiveNothing) {
    const std::vector<PeriodSpec> periods = {Period(Day(1, 1), Day(31, 3), "X", 0.5),
                                             Period(Day(1, 4), Day(31, 12), "Y")};
    Pair pair(periods, periods);
    EXPECT_TRUE(NoComparisonFindings(pair.result));
    for (const auto& entry : pair.IsPerson().PeriodsJoined) EXPECT_TRUE(entry->InCompare);
    for (const auto& entry : pair.Beneficiary().PeriodsJoined) EXPECT_TRUE(entry->InCompare);
}

TEST(PeriodComparison, OtherCodeOnTheSameDates) {
    Pair pair({Period(Day(1, 1), Day(31, 12), "X")}, {Period(Day(1, 1), Day(31, 12), "Y")});
    ASSERT_EQ(pair.result.BasisCodeMismatches.size(), 1u);
    const TRezLgot_Kod& rez = pair.result.BasisCodeMismatches[0];
    EXPECT_EQ(rez.PozSpiskaIS, "X");
    EXPECT_EQ(rez.PozSpiskaPerech, "Y");
    EXPECT_EQ(rez.DateBeg, Day(1, 1));
    EXPECT_EQ(rez.DateEnd, Day(31, 12));
    EXPECT_TRUE(pair.result.BoundaryMismatches.empty());  // the keys differ
    ASSERT_EQ(pair.result.FactPeriodsNotInNamedList.size(), 1u);
    EXPECT_EQ(pair.result.FactPeriodsNotInNamedList[0].PozSpiska, "X");
    ASSERT_EQ(pair.result.FactPeriodsNotInIs.size(), 1u);
    EXPECT_EQ(pair.result.FactPeriodsNotInIs[0].PozSpiska, "Y");
    EXPECT_EQ(pair.result.FactPeriodsNotInIs[0].Pachka, "");  // the beneficiary's side
}

TEST(PeriodComparison, ExactTwinSilencesTheOtherCodes) {
    // The named list holds the same dates under Y, X and Z; X is the exact
    // twin, so Y and Z are not reported, and X goes through the worked check.
    Pair withTwin({{.DateBeg = Day(1, 1),
                    .DateEnd = Day(31, 12),
                    .OsnLgot = "27-1",
                    .PozSpiska = "X",
                    .OtrabMes = 3}},
                  {Period(Day(1, 1), Day(31, 12), "Y"),
                   {.DateBeg = Day(1, 1),
                    .DateEnd = Day(31, 12),
                    .OsnLgot = "27-1",
                    .PozSpiska = "X",
                    .OtrabMes = 2},
                   Period(Day(1, 1), Day(31, 12), "Z")});
    EXPECT_TRUE(withTwin.result.BasisCodeMismatches.empty());
    EXPECT_EQ(withTwin.result.WorkedTimeMismatches.size(), 1u);

    // Without the twin each period of other code on the same dates is a record.
    Pair withoutTwin({Period(Day(1, 1), Day(31, 12), "X")},
                     {Period(Day(1, 1), Day(31, 12), "Y"), Period(Day(1, 1), Day(30, 6), "X"),
                      Period(Day(1, 1), Day(31, 12), "Z")});
    ASSERT_EQ(withoutTwin.result.BasisCodeMismatches.size(), 2u);
    EXPECT_EQ(withoutTwin.result.BasisCodeMismatches[0].PozSpiskaPerech, "Y");
    EXPECT_EQ(withoutTwin.result.BasisCodeMismatches[1].PozSpiskaPerech, "Z");

    // A twin must match the basis too, not only the code.
    Pair otherBasis({Period(Day(1, 1), Day(31, 12), "X", 1.0, "27-1")},
                    {Period(Day(1, 1), Day(31, 12), "Y", 1.0, "27-1"),
                     Period(Day(1, 1), Day(31, 12), "X", 1.0, "27-2")});
    EXPECT_EQ(otherBasis.result.BasisCodeMismatches.size(), 2u);
}

TEST(PeriodComparison, BoundariesPerBasisAndCode) {
    Pair pair({Period(Day(1, 1), Day(30, 6), "X")}, {Period(Day(1, 1), Day(31, 5), "X")});
    ASSERT_EQ(pair.result.BoundaryMismatches.size(), 1u);
    const TRezPeriod& rez = pair.result.BoundaryMismatches[0];
    EXPECT_EQ(rez.DateBegIS, "01.01.2010");
    EXPECT_EQ(rez.DateEndIS, "30.06.2010");
    EXPECT_EQ(rez.DateBegPerech, "01.01.2010");
    EXPECT_EQ(rez.DateEndPerech, "31.05.2010");
    EXPECT_EQ(rez.PozSpiska, "X");
    EXPECT_EQ(pair.result.FactPeriodsNotInNamedList.size(), 1u);
    EXPECT_EQ(pair.result.FactPeriodsNotInIs.size(), 1u);
    EXPECT_TRUE(pair.result.BasisCodeMismatches.empty());  // other dates: nothing in pass 1
}

TEST(PeriodComparison, GapInsideOneSide) {
    Pair pair({Period(Day(1, 5), Day(31, 12), "X"), Period(Day(1, 1), Day(31, 3), "X")},
              {Period(Day(1, 1), Day(31, 12), "X")});
    EXPECT_TRUE(pair.result.BoundaryMismatches.empty());  // same first and last day
    ASSERT_EQ(pair.result.FactPeriodsNotInNamedList.size(), 2u);
    // The actual periods come sorted by start, and so do the person's periods.
    EXPECT_EQ(pair.result.FactPeriodsNotInNamedList[0].DateBeg, "01.01.2010");
    EXPECT_EQ(pair.result.FactPeriodsNotInNamedList[1].DateBeg, "01.05.2010");
    EXPECT_EQ(pair.IsPerson().Periods[0]->DateBeg, Day(1, 1));
    ASSERT_EQ(pair.result.FactPeriodsNotInIs.size(), 1u);
    EXPECT_EQ(pair.result.FactPeriodsNotInIs[0].DateEnd, "31.12.2010");
}

TEST(PeriodComparison, ActualPeriodsPairByTheSharedRateRule) {
    struct Case {
        double isRate;
        double listRate;
        bool paired;
    };
    const Case cases[] = {
        {1.0, 1.5, true},   {1.5, 1.0, true},  {0.5, 0.5, true},
        {0.5, 0.75, false}, {0.5, 1.0, false}, {1.0, 0.99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isRate << " / " << c.listRate);
        Pair pair({Period(Day(1, 1), Day(31, 12), "X", c.isRate)},
                  {Period(Day(1, 1), Day(31, 12), "X", c.listRate)});
        EXPECT_EQ(pair.result.FactPeriodsNotInNamedList.size(), c.paired ? 0u : 1u);
        EXPECT_EQ(pair.result.FactPeriodsNotInIs.size(), c.paired ? 0u : 1u);
        if (!c.paired) {
            EXPECT_EQ(pair.result.FactPeriodsNotInNamedList[0].Stavka, c.isRate);
            EXPECT_EQ(pair.result.FactPeriodsNotInIs[0].Stavka, c.listRate);
        }
    }
}

TEST(PeriodComparison, ContiguousPeriodsJoinBeforePairing) {
    Pair joined({Period(Day(1, 1), Day(31, 3), "X", 0.5), Period(Day(1, 4), Day(31, 12), "X", 0.5)},
                {Period(Day(1, 1), Day(31, 12), "X", 0.5)});
    EXPECT_TRUE(NoComparisonFindings(joined.result));

    // Rates 0.5 and 0.25 do not join, so the IS side keeps two actual periods
    // and neither has the dates of the named list's one.
    Pair apart({Period(Day(1, 1), Day(31, 3), "X", 0.5), Period(Day(1, 4), Day(31, 12), "X", 0.25)},
               {Period(Day(1, 1), Day(31, 12), "X", 0.5)});
    EXPECT_EQ(apart.result.FactPeriodsNotInNamedList.size(), 2u);
    EXPECT_EQ(apart.result.FactPeriodsNotInIs.size(), 1u);
    EXPECT_TRUE(apart.result.BoundaryMismatches.empty());
}

TEST(PeriodComparison, BeneficiaryWithoutPeriods) {
    Pair pair({Period(Day(1, 1), Day(31, 3), "X"), Period(Day(1, 6), Day(31, 12), "Y")}, {});
    EXPECT_TRUE(pair.result.BasisCodeMismatches.empty());
    EXPECT_TRUE(pair.result.BoundaryMismatches.empty());
    EXPECT_EQ(pair.result.FactPeriodsNotInNamedList.size(), 2u);
    EXPECT_TRUE(pair.result.FactPeriodsNotInIs.empty());
}

TEST(PeriodComparison, OnlyMatchedPersonsGetActualPeriods) {
    TPredpr predpr;
    AddPerson(predpr.LgotnikiIS,
              {.StrahNomer = "001", .Periods = {Period(Day(1, 1), Day(31, 12), "X")}});
    AddPerson(predpr.LgotnikiIS,
              {.StrahNomer = "002", .Periods = {Period(Day(1, 1), Day(31, 12), "X")}});
    AddPerson(predpr.LgotnikiPerech,
              {.StrahNomer = "003", .Periods = {Period(Day(1, 1), Day(31, 12), "X")}});
    AddPerson(predpr.LgotnikiPerech,
              {.StrahNomer = "001", .Periods = {Period(Day(1, 1), Day(31, 12), "X")}});
    test::BuildAllPeriodsByCode(predpr);
    TVeltran result;
    Reconcile(result, predpr, 2010);
    EXPECT_EQ(predpr.LgotnikiIS[0]->PeriodsJoined.size(), 1u);
    EXPECT_TRUE(predpr.LgotnikiIS[1]->PeriodsJoined.empty());
    EXPECT_TRUE(predpr.LgotnikiPerech[0]->PeriodsJoined.empty());
    EXPECT_EQ(predpr.LgotnikiPerech[1]->PeriodsJoined.size(), 1u);
    EXPECT_TRUE(result.FactPeriodsNotInNamedList.empty());
    EXPECT_TRUE(result.FactPeriodsNotInIs.empty());
}

}  // namespace
}  // namespace veltran
