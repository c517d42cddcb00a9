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

// Every period spans January 2010 and sets only weightedDays, so the day-count check sees nothing
// else that varies except basis and code.
PeriodSpec Days(std::string basis, std::string positionCode, double kolDay) {
    return {.start = Day(1, 1),
            .end = Day(31, 1),
            .basis = std::move(basis),
            .positionCode = std::move(positionCode),
            .weightedDays = kolDay};
}

// The position allows 240 days. Person 001 brings 120.25 + 100 = 220.25 and person 002 brings
// 25.25, for 245.5 in total, which is 5.5 over. insuredCount is 2 even though person 001 has two
// periods, because each person is counted once.
TEST(DayCount, ReportsExcessWithPersonsCountedOnce) {
    Enterprise enterprise;
    // A staff count of 1.5 is not applied to the 240 days; the finding reports it as given.
    AddPosition(enterprise, "27-1", "1010100A", 240, 1.5);
    AddPerson(enterprise.insuredPersons,
              {.insuranceNumber = "001",
               .periods = {Days("27-1", "1010100A", 120.25), Days("27-1", "1010100A", 100)}});
    AddPerson(enterprise.insuredPersons,
              {.insuranceNumber = "002", .periods = {Days("27-1", "1010100A", 25.25)}});
    ReconciliationResult result;
    CheckDayCounts(result, enterprise);

    ASSERT_EQ(result.dayCountErrors.size(), 1u);
    const DayCountError& finding = result.dayCountErrors[0];
    EXPECT_EQ(finding.basis, "27-1");
    EXPECT_EQ(finding.positionCode, "1010100A");
    EXPECT_EQ(finding.staffingDays, 240);
    EXPECT_EQ(finding.individualDays, 245.5);
    EXPECT_EQ(finding.difference, 5.5);
    EXPECT_EQ(finding.staffCount, 1.5);
    EXPECT_EQ(finding.insuredCount, 2);
}

TEST(DayCount, ComparesAtFifteenSignificantDigits) {
    struct Case {
        const char* name;
        std::vector<double> days;
        double allowed;
        bool reported;
    };
    // "equal after rounding" expects a sum just above 0.3 to pass, because the comparison works at
    // fifteen significant digits. "equal" and "below" show that only a strict excess is reported.
    // "no periods" still adds the person, and a zero sum against zero allowed days is not an
    // excess. "above" has 240.5 against 240.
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
        Enterprise enterprise;
        // The position code is empty, and the periods below use the same empty code, so they fall
        // under this position.
        AddPosition(enterprise, "27-1", "", c.allowed);
        test::PersonSpec person{.insuranceNumber = "001"};
        for (double d : c.days) person.periods.push_back(Days("27-1", "", d));
        AddPerson(enterprise.insuredPersons, person);
        ReconciliationResult result;
        CheckDayCounts(result, enterprise);
        EXPECT_EQ(result.dayCountErrors.size(), c.reported ? 1u : 0u);
    }
}

// Only the first period matches both basis and code. The second differs only in code, the third
// only in basis, and the fourth only in letter case, so none of those three is marked.
TEST(DayCount, MarksOnlyPeriodsOfAPositionsBasisAndCode) {
    Enterprise enterprise;
    AddPosition(enterprise, "27-1", "1010100A", 1000);
    Person& person = AddPerson(enterprise.insuredPersons, {.insuranceNumber = "001",
                                                           .periods = {
                                                               Days("27-1", "1010100A", 10),
                                                               Days("27-1", "2020200B", 10),
                                                               Days("27-2", "1010100A", 10),
                                                               Days("27-1", "1010100a", 10),
                                                           }});
    ReconciliationResult result;
    CheckDayCounts(result, enterprise);
    EXPECT_TRUE(person.periods[0].countedInStaffing);
    EXPECT_FALSE(person.periods[1].countedInStaffing);
    EXPECT_FALSE(person.periods[2].countedInStaffing);
    EXPECT_FALSE(person.periods[3].countedInStaffing);  // codes compare exactly
}

// With no positions there is no key to match, so the check neither reports nor marks anything.
TEST(DayCount, NoPositionsNoMarks) {
    Enterprise enterprise;
    Person& person = AddPerson(enterprise.insuredPersons,
                               {.insuranceNumber = "001", .periods = {Days("27-1", "", 10)}});
    ReconciliationResult result;
    CheckDayCounts(result, enterprise);
    EXPECT_TRUE(result.dayCountErrors.empty());
    EXPECT_FALSE(person.periods[0].countedInStaffing);
}

// Findings come one per position, in the order of the positions. Both X records sum person 001's 4
// days and person 002's 4 days, giving 8 with 2 persons. That exceeds 5 and 7, the latter by 1. Y
// sums 6 days from one person against 5.
TEST(DayCount, RecordsFollowStaffingOrderNotPeriodOrder) {
    Enterprise enterprise;
    AddPosition(enterprise, "27-1", "X", 5, 1);
    AddPosition(enterprise, "27-1", "Y", 5, 2);
    AddPosition(enterprise, "27-1", "X", 7, 3);  // a repeated key adds up the same periods
    AddPerson(enterprise.insuredPersons,
              {.insuranceNumber = "001", .periods = {Days("27-1", "Y", 6), Days("27-1", "X", 4)}});
    AddPerson(enterprise.insuredPersons,
              {.insuranceNumber = "002", .periods = {Days("27-1", "X", 4)}});
    ReconciliationResult result;
    CheckDayCounts(result, enterprise);

    ASSERT_EQ(result.dayCountErrors.size(), 3u);
    EXPECT_EQ(result.dayCountErrors[0].staffCount, 1);
    EXPECT_EQ(result.dayCountErrors[0].individualDays, 8);
    EXPECT_EQ(result.dayCountErrors[0].insuredCount, 2);
    EXPECT_EQ(result.dayCountErrors[1].staffCount, 2);
    EXPECT_EQ(result.dayCountErrors[1].insuredCount, 1);
    EXPECT_EQ(result.dayCountErrors[2].staffCount, 3);
    EXPECT_EQ(result.dayCountErrors[2].individualDays, 8);
    EXPECT_EQ(result.dayCountErrors[2].difference, 1);
    EXPECT_EQ(result.dayCountErrors[2].insuredCount, 2);
}

// The 50 days are far above the 5 allowed, yet in corrective mode nothing is reported; the period
// is still marked. The beneficiary with the same number makes the named list non-empty, which the
// presence check needs before it runs.
TEST(DayCount, CorrectiveModeMarksButDoesNotReport) {
    Enterprise enterprise;
    AddPosition(enterprise, "27-1", "X", 5);
    AddPerson(enterprise.insuredPersons,
              {.insuranceNumber = "001", .periods = {Days("27-1", "X", 50)}});
    AddPerson(enterprise.beneficiaries, {.insuranceNumber = "001"});
    ReconciliationResult result;
    result.correctivePensionMode = true;
    Reconcile(result, enterprise, 2010);
    EXPECT_TRUE(result.dayCountErrors.empty());
    EXPECT_TRUE(enterprise.insuredPersons[0]->periods[0].countedInStaffing);
    EXPECT_TRUE(result.missingPositions.empty());  // the marked period counts as present
}

// --- Position presence ------------------------------------------------------

TEST(PositionPresence, OneRecordPerPersonAndMissingPair) {
    // Person 001 has X three times, Y once and KNOWN once. KNOWN is a staffing position. X is
    // reported once, before Y, in the order of first appearance. Person 002 is reported even
    // though no beneficiary carries its number. The short name is the surname and the first
    // initial, and the empty patronymic adds no second initial.
    Enterprise enterprise;
    AddPosition(enterprise, "27-1", "KNOWN", 1000);
    AddPerson(enterprise.insuredPersons,
              {.insuranceNumber = "001",
               .surname = "ПЕТРОВ",
               .firstName = "ПЁТР",
               .patronymic = "",
               .periods = {Days("27-2", "X", 1), Days("27-1", "KNOWN", 1), Days("27-2", "Y", 1),
                           Days("27-2", "X", 1), Days("27-2", "X", 1)},
               .packLabel = "PACK-1",
               .numberInPack = 4});
    AddPerson(enterprise.insuredPersons,
              {.insuranceNumber = "002", .periods = {Days("27-2", "X", 1)}});
    AddPerson(enterprise.beneficiaries, {.insuranceNumber = "001"});
    ReconciliationResult result;
    Reconcile(result, enterprise, 2010);

    ASSERT_EQ(result.missingPositions.size(), 3u);
    const MissingPosition& first = result.missingPositions[0];
    EXPECT_EQ(first.packLabel, "PACK-1");
    EXPECT_EQ(first.numberInPack, 4);
    EXPECT_EQ(first.insuranceNumber, "001");
    EXPECT_EQ(first.shortName, "ПЕТРОВ П.");
    EXPECT_EQ(first.basis, "27-2");
    EXPECT_EQ(first.positionCode, "X");
    EXPECT_EQ(result.missingPositions[1].insuranceNumber, "001");
    EXPECT_EQ(result.missingPositions[1].positionCode, "Y");
    EXPECT_EQ(result.missingPositions[2].insuranceNumber, "002");
    EXPECT_EQ(result.missingPositions[2].positionCode, "X");
}

// With no beneficiaries, both the presence check and the search for persons missing from the named
// list are skipped.
TEST(PositionPresence, NotRunWithoutNamedList) {
    Enterprise enterprise;
    AddPerson(enterprise.insuredPersons,
              {.insuranceNumber = "001", .periods = {Days("27-2", "X", 1)}});
    ReconciliationResult result;
    Reconcile(result, enterprise, 2010);
    EXPECT_TRUE(result.missingPositions.empty());
    EXPECT_TRUE(result.personsNotInNamedList.empty());
}

// With no positions, every distinct basis and code pair is missing. A is reported once despite two
// periods, and the empty code counts as a pair of its own. Beneficiary 999 only makes the named
// list non-empty.
TEST(PositionPresence, WithoutStaffingEveryPairIsMissing) {
    Enterprise enterprise;
    AddPerson(enterprise.insuredPersons,
              {.insuranceNumber = "001",
               .periods = {Days("27-1", "A", 1), Days("27-1", "", 1), Days("27-1", "A", 1)}});
    AddPerson(enterprise.beneficiaries, {.insuranceNumber = "999"});
    ReconciliationResult result;
    Reconcile(result, enterprise, 2010);
    ASSERT_EQ(result.missingPositions.size(), 2u);
    EXPECT_EQ(result.missingPositions[0].positionCode, "A");
    EXPECT_EQ(result.missingPositions[1].positionCode, "");
}

}  // namespace
}  // namespace veltran
