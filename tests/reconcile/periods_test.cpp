// Period comparison: period by period, by boundaries, by actual periods.

#include <gtest/gtest.h>

#include "reconcile/builders.h"
#include "reconcile/reconcile.h"

namespace veltran {
namespace {

using test::AddPerson;
using test::Day;
using test::PeriodSpec;

// Defaults to a full rate under basis 27-1, so most tests vary only the dates and the code.
PeriodSpec Period(Date start, Date end, std::string positionCode, double rate = 1.0,
                  std::string basis = "27-1") {
    return {.start = start,
            .end = end,
            .basis = std::move(basis),
            .positionCode = std::move(positionCode),
            .rate = rate};
}

// One insured person and its beneficiary with the given periods, reconciled as
// the driver does it.
struct Pair {
    Enterprise enterprise;
    ReconciliationResult result;

    // Both persons carry number 001 and default names, so they pair with no name mismatch; only
    // the insured side gets pack PACK, number 1. Periods by code are built before Reconcile, as
    // the driver does.
    Pair(std::vector<PeriodSpec> isPeriods, std::vector<PeriodSpec> listPeriods, int year = 2010) {
        AddPerson(enterprise.insuredPersons, {.insuranceNumber = "001",
                                              .periods = std::move(isPeriods),
                                              .packLabel = "PACK",
                                              .numberInPack = 1});
        AddPerson(enterprise.beneficiaries,
                  {.insuranceNumber = "001", .periods = std::move(listPeriods)});
        test::BuildAllPeriodsByCode(enterprise);
        Reconcile(result, enterprise, year);
    }
    // Each list holds exactly one person, so index 0 is that person.
    Person& IsPerson() { return *enterprise.insuredPersons[0]; }
    Person& Beneficiary() { return *enterprise.beneficiaries[0]; }
};

// Nothing from any of the three passes nor from the checks of agreeing pairs.
bool NoComparisonFindings(const ReconciliationResult& r) {
    // Leaves out missingPositions. A Pair has no staffing positions, so it reports the pairs of
    // any periods it has as missing.
    return r.basisCodeMismatches.empty() && r.boundaryMismatches.empty() &&
           r.actualPeriodsNotInNamedList.empty() && r.actualPeriodsNotInIndividualData.empty() &&
           r.rateMismatches.empty() && r.rateAboveOneWarnings.empty() &&
           r.workedTimeMismatches.empty() && r.workedMissingInIndividualDataErrors.empty() &&
           r.workedMissingInIndividualDataWarnings.empty() &&
           r.workedMissingInNamedListErrors.empty() && r.workedMissingInNamedListWarnings.empty();
}

// X and Y are different codes and do not join, so each side has two actual periods and each one
// pairs.
TEST(PeriodComparison, SamePeriodsGiveNothing) {
    const std::vector<PeriodSpec> periods = {Period(Day(1, 1), Day(31, 3), "X", 0.5),
                                             Period(Day(1, 4), Day(31, 12), "Y")};
    Pair pair(periods, periods);
    EXPECT_TRUE(NoComparisonFindings(pair.result));
    for (const auto& entry : pair.IsPerson().joinedPeriods) EXPECT_TRUE(entry.matched);
    for (const auto& entry : pair.Beneficiary().joinedPeriods) EXPECT_TRUE(entry.matched);
}

// Same dates with codes X and Y give one basis/code mismatch. Neither side's actual period finds a
// partner, so each is reported from its own side.
TEST(PeriodComparison, OtherCodeOnTheSameDates) {
    Pair pair({Period(Day(1, 1), Day(31, 12), "X")}, {Period(Day(1, 1), Day(31, 12), "Y")});
    ASSERT_EQ(pair.result.basisCodeMismatches.size(), 1u);
    const BasisCodeMismatch& finding = pair.result.basisCodeMismatches[0];
    EXPECT_EQ(finding.individualPositionCode, "X");
    EXPECT_EQ(finding.listPositionCode, "Y");
    EXPECT_EQ(finding.start, Day(1, 1));
    EXPECT_EQ(finding.end, Day(31, 12));
    EXPECT_TRUE(pair.result.boundaryMismatches.empty());  // the keys differ
    ASSERT_EQ(pair.result.actualPeriodsNotInNamedList.size(), 1u);
    EXPECT_EQ(pair.result.actualPeriodsNotInNamedList[0].positionCode, "X");
    ASSERT_EQ(pair.result.actualPeriodsNotInIndividualData.size(), 1u);
    EXPECT_EQ(pair.result.actualPeriodsNotInIndividualData[0].positionCode, "Y");
    EXPECT_EQ(pair.result.actualPeriodsNotInIndividualData[0].packLabel,
              "");  // the beneficiary's side
}

// withTwin: the list's X has the same dates and key as the insured X, so Y and Z stay silent, and
// its 2 worked months against 3 give one worked-time mismatch. withoutTwin: the list's X ends on
// 30.06, so it is no twin, and Y and Z are reported in list order. otherBasis: X under 27-2 is no
// twin, so Y and that X are both reported.
TEST(PeriodComparison, ExactTwinSilencesTheOtherCodes) {
    // The named list holds the same dates under Y, X and Z; X is the exact
    // twin, so Y and Z are not reported, and X goes through the worked check.
    Pair withTwin({{.start = Day(1, 1),
                    .end = Day(31, 12),
                    .basis = "27-1",
                    .positionCode = "X",
                    .workedMonths = 3}},
                  {Period(Day(1, 1), Day(31, 12), "Y"),
                   {.start = Day(1, 1),
                    .end = Day(31, 12),
                    .basis = "27-1",
                    .positionCode = "X",
                    .workedMonths = 2},
                   Period(Day(1, 1), Day(31, 12), "Z")});
    EXPECT_TRUE(withTwin.result.basisCodeMismatches.empty());
    EXPECT_EQ(withTwin.result.workedTimeMismatches.size(), 1u);

    // Without the twin each period of other code on the same dates is a record.
    Pair withoutTwin({Period(Day(1, 1), Day(31, 12), "X")},
                     {Period(Day(1, 1), Day(31, 12), "Y"), Period(Day(1, 1), Day(30, 6), "X"),
                      Period(Day(1, 1), Day(31, 12), "Z")});
    ASSERT_EQ(withoutTwin.result.basisCodeMismatches.size(), 2u);
    EXPECT_EQ(withoutTwin.result.basisCodeMismatches[0].listPositionCode, "Y");
    EXPECT_EQ(withoutTwin.result.basisCodeMismatches[1].listPositionCode, "Z");

    // A twin must match the basis too, not only the code.
    Pair otherBasis({Period(Day(1, 1), Day(31, 12), "X", 1.0, "27-1")},
                    {Period(Day(1, 1), Day(31, 12), "Y", 1.0, "27-1"),
                     Period(Day(1, 1), Day(31, 12), "X", 1.0, "27-2")});
    EXPECT_EQ(otherBasis.result.basisCodeMismatches.size(), 2u);
}

// Same key with different end dates gives one boundary mismatch, formatted dd.mm.yyyy. The dates
// never coincide, so pass 1 has nothing, and each side keeps one unpaired actual period.
TEST(PeriodComparison, BoundariesPerBasisAndCode) {
    Pair pair({Period(Day(1, 1), Day(30, 6), "X")}, {Period(Day(1, 1), Day(31, 5), "X")});
    ASSERT_EQ(pair.result.boundaryMismatches.size(), 1u);
    const BoundaryMismatch& finding = pair.result.boundaryMismatches[0];
    EXPECT_EQ(finding.individualStart, "01.01.2010");
    EXPECT_EQ(finding.individualEnd, "30.06.2010");
    EXPECT_EQ(finding.listStart, "01.01.2010");
    EXPECT_EQ(finding.listEnd, "31.05.2010");
    EXPECT_EQ(finding.positionCode, "X");
    EXPECT_EQ(pair.result.actualPeriodsNotInNamedList.size(), 1u);
    EXPECT_EQ(pair.result.actualPeriodsNotInIndividualData.size(), 1u);
    EXPECT_TRUE(pair.result.basisCodeMismatches.empty());  // other dates: nothing in pass 1
}

// 31.03 and 01.05 are not contiguous, so the two insured periods stay two actual periods, and
// neither has the dates of the list's full year.
TEST(PeriodComparison, GapInsideOneSide) {
    Pair pair({Period(Day(1, 5), Day(31, 12), "X"), Period(Day(1, 1), Day(31, 3), "X")},
              {Period(Day(1, 1), Day(31, 12), "X")});
    EXPECT_TRUE(pair.result.boundaryMismatches.empty());  // same first and last day
    ASSERT_EQ(pair.result.actualPeriodsNotInNamedList.size(), 2u);
    // The actual periods come sorted by start; the person's periods keep the
    // order they were read in.
    EXPECT_EQ(pair.result.actualPeriodsNotInNamedList[0].start, "01.01.2010");
    EXPECT_EQ(pair.result.actualPeriodsNotInNamedList[1].start, "01.05.2010");
    EXPECT_EQ(pair.IsPerson().periods[0].start, Day(1, 5));
    ASSERT_EQ(pair.result.actualPeriodsNotInIndividualData.size(), 1u);
    EXPECT_EQ(pair.result.actualPeriodsNotInIndividualData[0].end, "31.12.2010");
}

// Each case is one full-year X period on each side that differs only in rate, so pairing depends
// on rates alone. Equal rates pair, and 1.0 with 1.5 pairs in either order. 0.5 does not pair with
// 0.75 or 1.0, and 1.0 does not pair with 0.99.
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
        EXPECT_EQ(pair.result.actualPeriodsNotInNamedList.size(), c.paired ? 0u : 1u);
        EXPECT_EQ(pair.result.actualPeriodsNotInIndividualData.size(), c.paired ? 0u : 1u);
        if (!c.paired) {
            // An unpaired actual period reports its own side's rate.
            EXPECT_EQ(pair.result.actualPeriodsNotInNamedList[0].rate, c.isRate);
            EXPECT_EQ(pair.result.actualPeriodsNotInIndividualData[0].rate, c.listRate);
        }
    }
}

// 31.03 and 01.04 are contiguous, with the same key and rate, so they join into 01.01 to 31.12 and
// pair with the list's period. No dates coincide period by period, so pass 1 reports nothing
// either.
TEST(PeriodComparison, ContiguousPeriodsJoinBeforePairing) {
    Pair joined({Period(Day(1, 1), Day(31, 3), "X", 0.5), Period(Day(1, 4), Day(31, 12), "X", 0.5)},
                {Period(Day(1, 1), Day(31, 12), "X", 0.5)});
    EXPECT_TRUE(NoComparisonFindings(joined.result));

    // Rates 0.5 and 0.25 do not join, so the IS side keeps two actual periods
    // and neither has the dates of the named list's one.
    Pair apart({Period(Day(1, 1), Day(31, 3), "X", 0.5), Period(Day(1, 4), Day(31, 12), "X", 0.25)},
               {Period(Day(1, 1), Day(31, 12), "X", 0.5)});
    EXPECT_EQ(apart.result.actualPeriodsNotInNamedList.size(), 2u);
    EXPECT_EQ(apart.result.actualPeriodsNotInIndividualData.size(), 1u);
    // The rates split the year into two actual periods, yet the key's first and last days still
    // agree across the sides.
    EXPECT_TRUE(apart.result.boundaryMismatches.empty());
}

// An empty period list gives pass 1 and the boundary pass nothing to compare. Both insured actual
// periods go unpaired, and there is nothing on the beneficiary side.
TEST(PeriodComparison, BeneficiaryWithoutPeriods) {
    Pair pair({Period(Day(1, 1), Day(31, 3), "X"), Period(Day(1, 6), Day(31, 12), "Y")}, {});
    EXPECT_TRUE(pair.result.basisCodeMismatches.empty());
    EXPECT_TRUE(pair.result.boundaryMismatches.empty());
    EXPECT_EQ(pair.result.actualPeriodsNotInNamedList.size(), 2u);
    EXPECT_TRUE(pair.result.actualPeriodsNotInIndividualData.empty());
}

// Only 001 pairs. 002 and 003 have no partner, so their periods are never compared, and their
// identical X periods produce no actual-period findings.
TEST(PeriodComparison, OnlyMatchedPersonsAreComparedByActualPeriods) {
    Enterprise enterprise;
    AddPerson(enterprise.insuredPersons,
              {.insuranceNumber = "001", .periods = {Period(Day(1, 1), Day(31, 12), "X")}});
    AddPerson(enterprise.insuredPersons,
              {.insuranceNumber = "002", .periods = {Period(Day(1, 1), Day(31, 12), "X")}});
    AddPerson(enterprise.beneficiaries,
              {.insuranceNumber = "003", .periods = {Period(Day(1, 1), Day(31, 12), "X")}});
    AddPerson(enterprise.beneficiaries,
              {.insuranceNumber = "001", .periods = {Period(Day(1, 1), Day(31, 12), "X")}});
    test::BuildAllPeriodsByCode(enterprise);
    ReconciliationResult result;
    Reconcile(result, enterprise, 2010);
    // The derived periods of a compared pair are released with it.
    for (const PersonList* side : {&enterprise.insuredPersons, &enterprise.beneficiaries}) {
        for (const auto& person : *side) {
            EXPECT_TRUE(person->joinedPeriods.empty());
            // Only the derived joined periods are cleared; the periods as read stay in place.
            EXPECT_EQ(person->periods.size(), 1u);
        }
    }
    EXPECT_TRUE(result.actualPeriodsNotInNamedList.empty());
    EXPECT_TRUE(result.actualPeriodsNotInIndividualData.empty());
}

}  // namespace
}  // namespace veltran
