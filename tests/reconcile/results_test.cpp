// Result records: what each constructor copies and formats, and HasErrors.

#include "reconcile/results.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "reconcile/builders.h"

namespace veltran {
namespace {

using test::Day;
using test::MakePeriod;

// The names are taken by value and moved in. The pack label, number 7 and insurance number are
// fixed, so later tests can compare the records' copies against them.
Person MakeTestPerson(std::string surname, std::string firstName, std::string patronymic) {
    Person person;
    person.surname = std::move(surname);
    person.firstName = std::move(firstName);
    person.patronymic = std::move(patronymic);
    person.insuranceNumber = "123-456-789 01";
    person.packLabel = "PFR-700-Y-2010-ORG-000-001-DCK-00001-DPT-000000-DCK-00000.XML";
    person.numberInPack = 7;
    return person;
}

// The short name is the surname, a space, then the first name's initial and the patronymic's
// initial, each followed by a dot. An empty patronymic drops its initial. Ё, Э and Я are
// multi-byte in UTF-8, so each initial must be a whole character, not its first byte.
TEST(ResultRecords, ShortNameHasOneInitialWithoutPatronymic) {
    struct Case {
        const char* surname;
        const char* firstName;
        const char* patronymic;
        const char* shortName;
    };
    const Case cases[] = {
        {"ИВАНОВ", "ИВАН", "ИВАНОВИЧ", "ИВАНОВ И.И."},
        {"ПЕТРОВА", "ЮЛИЯ", "", "ПЕТРОВА Ю."},
        {"ЁЛКИН", "ЭДУАРД", "ЯКОВЛЕВИЧ", "ЁЛКИН Э.Я."},
    };
    // A default period is enough, since only the name is compared. All three constructors must
    // produce the same short name.
    const WorkPeriod period;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortName);
        const Person person = MakeTestPerson(c.surname, c.firstName, c.patronymic);
        EXPECT_EQ(MakeUnmatchedPerson(person).shortName, c.shortName);
        EXPECT_EQ(MakeUnmatchedPeriod(person, period).shortName, c.shortName);
        EXPECT_EQ(MakeWorkedTimeMissing(person, period).shortName, c.shortName);
    }
}

// Both parts are always written, zero included, as "N мес., M дн.".
TEST(ResultRecords, WorkedTimeText) {
    struct Case {
        std::int32_t mes;
        std::int32_t day;
        const char* text;
    };
    const Case cases[] = {
        {3, 12, "3 мес., 12 дн."},
        {0, 5, "0 мес., 5 дн."},
        {2, 0, "2 мес., 0 дн."},
        {0, 0, "0 мес., 0 дн."},
    };
    for (const Case& c : cases) {
        WorkPeriod period;
        period.workedMonths = c.mes;
        period.workedDays = c.day;
        EXPECT_EQ(WorkedTimeText(period), c.text);
    }
}

// The pack label, the number in pack and the insurance number are copied from the person.
TEST(ResultRecords, PersonTablesTakeThePersonAndReferToItsPeriods) {
    const Person person = MakeTestPerson("СИДОРОВ", "ПЁТР", "");
    const UnmatchedPerson finding = MakeUnmatchedPerson(person);
    EXPECT_EQ(finding.packLabel, person.packLabel);
    EXPECT_EQ(finding.numberInPack, 7);
    EXPECT_EQ(finding.insuranceNumber, "123-456-789 01");
    EXPECT_EQ(finding.shortName, "СИДОРОВ П.");
    EXPECT_TRUE(finding.periods.empty());  // the engine fills it
}

// The beneficiary's pack fields are cleared, so the finding's label and number 7 can only have
// come from the insured person, the first argument.
TEST(ResultRecords, NameMismatchKeepsBothSidesApart) {
    const Person insured = MakeTestPerson("ИВАНОВ", "ИВАН", "ИВАНОВИЧ");
    Person beneficiary = MakeTestPerson("ИВАНОВА", "ИРИНА", "ИГОРЕВНА");
    beneficiary.packLabel = "";
    beneficiary.numberInPack = 0;
    const NameMismatch finding = MakeNameMismatch(insured, beneficiary);
    EXPECT_EQ(finding.packLabel, insured.packLabel);
    EXPECT_EQ(finding.numberInPack, 7);
    EXPECT_EQ(finding.insuranceNumber, "123-456-789 01");
    EXPECT_EQ(finding.individualSurname, "ИВАНОВ");
    EXPECT_EQ(finding.individualFirstName, "ИВАН");
    EXPECT_EQ(finding.individualPatronymic, "ИВАНОВИЧ");
    EXPECT_EQ(finding.listSurname, "ИВАНОВА");
    EXPECT_EQ(finding.listFirstName, "ИРИНА");
    EXPECT_EQ(finding.listPatronymic, "ИГОРЕВНА");
}

// The two periods differ in every field, so each expectation shows which side a value is taken
// from.
TEST(ResultRecords, PeriodPairRecordsKeepTheIsSideFirst) {
    const Person person = MakeTestPerson("ИВАНОВ", "ИВАН", "ИВАНОВИЧ");
    const auto insuredPeriod = MakePeriod({.start = Day(1, 3, 2009),
                                           .end = Day(31, 12, 2009),
                                           .basis = "27-1",
                                           .positionCode = "1010100A",
                                           .rate = 0.5,
                                           .workedMonths = 3,
                                           .workedDays = 12});
    const auto listPeriod = MakePeriod({.start = Day(2, 4, 2009),
                                        .end = Day(30, 11, 2009),
                                        .basis = "27-2",
                                        .positionCode = "2020200B",
                                        .rate = 1.25,
                                        .workedDays = 5});

    // start and end come from the individual-data period and are kept as dates, not text.
    const BasisCodeMismatch codes = MakeBasisCodeMismatch(person, insuredPeriod, listPeriod);
    EXPECT_EQ(codes.shortName, "ИВАНОВ И.И.");
    EXPECT_EQ(codes.individualBasis, "27-1");
    EXPECT_EQ(codes.individualPositionCode, "1010100A");
    EXPECT_EQ(codes.listBasis, "27-2");
    EXPECT_EQ(codes.listPositionCode, "2020200B");
    EXPECT_EQ(codes.start, Day(1, 3, 2009));
    EXPECT_EQ(codes.end, Day(31, 12, 2009));

    // The rates become text in shortest form: 0.5 becomes "0.5" and 1.25 becomes "1.25".
    const RateFinding rates = MakeRateFinding(person, insuredPeriod, listPeriod);
    EXPECT_EQ(rates.individualRate, "0.5");
    EXPECT_EQ(rates.listRate, "1.25");
    EXPECT_EQ(rates.insuranceNumber, person.insuranceNumber);
    EXPECT_EQ(rates.numberInPack, 7);

    // The bounds are written as DD.MM.YYYY text, e.g. Day(2, 4, 2009) becomes "02.04.2009". Basis
    // and code come from the individual side only.
    const BoundaryMismatch bounds = MakeBoundaryMismatch(person, insuredPeriod, listPeriod);
    EXPECT_EQ(bounds.individualStart, "01.03.2009");
    EXPECT_EQ(bounds.individualEnd, "31.12.2009");
    EXPECT_EQ(bounds.listStart, "02.04.2009");
    EXPECT_EQ(bounds.listEnd, "30.11.2009");
    EXPECT_EQ(bounds.basis, "27-1");
    EXPECT_EQ(bounds.positionCode, "1010100A");

    // The list period sets no months, so its text shows 0 months beside its 5 days.
    const WorkedTimeMismatch worked = MakeWorkedTimeMismatch(person, insuredPeriod, listPeriod);
    EXPECT_EQ(worked.individualWorked, "3 мес., 12 дн.");
    EXPECT_EQ(worked.listWorked, "0 мес., 5 дн.");
    EXPECT_EQ(worked.basis, "27-1");
    EXPECT_EQ(worked.positionCode, "1010100A");
}

// Each record here is built from one person and one period only.
TEST(ResultRecords, SingleSideRecordsFormatThePeriod) {
    const Person person = MakeTestPerson("ИВАНОВ", "ИВАН", "");
    const auto period = MakePeriod({.start = Day(1, 1, 2009),
                                    .end = Day(31, 3, 2009),
                                    .basis = "28-ГД",
                                    .positionCode = "",
                                    .rate = 1,
                                    .workedMonths = 0,
                                    .workedDays = 15});

    // The period text is the start and end dates joined by a hyphen.
    const WorkedTimeMissing missing = MakeWorkedTimeMissing(person, period);
    EXPECT_EQ(missing.period, "01.01.2009-31.03.2009");
    EXPECT_EQ(missing.worked, "0 мес., 15 дн.");
    EXPECT_EQ(missing.basis, "28-ГД");
    EXPECT_EQ(missing.insuranceNumber, person.insuranceNumber);

    // start and end are kept as text and the rate as a number. Worked months and days are bare
    // numeric text without units.
    const UnmatchedPeriod unmatched = MakeUnmatchedPeriod(person, period);
    EXPECT_EQ(unmatched.start, "01.01.2009");
    EXPECT_EQ(unmatched.end, "31.03.2009");
    EXPECT_EQ(unmatched.rate, 1.0);
    EXPECT_EQ(unmatched.workedMonths, "0");
    EXPECT_EQ(unmatched.workedDays, "15");
    EXPECT_EQ(unmatched.packLabel, person.packLabel);
}

// --- HasErrors ----------------------------------------------------------------

TEST(HasErrors, EachCollectionCountsInItsModesOnly) {
    // fill puts one empty record into a single collection, or nothing. The three flags give the
    // expected HasErrors result in each mode.
    struct Case {
        const char* name;
        std::function<void(ReconciliationResult&)> fill;
        bool bound;  // HasErrors for "BOUND"
        bool fact;   // for "FACT"
        bool other;  // for any other text
    };
    // Most collections count as errors in every mode. Boundary mismatches count only in Boundary
    // mode, and actual periods missing from either side only in Actual mode. Any other mode counts
    // neither.
    const Case cases[] = {
        {"nothing", [](ReconciliationResult&) {}, false, false, false},
        {"DayCountErrors", [](ReconciliationResult& r) { r.dayCountErrors.emplace_back(); }, true,
         true, true},
        {"MissingPositions", [](ReconciliationResult& r) { r.missingPositions.emplace_back(); },
         true, true, true},
        {"NameMismatches", [](ReconciliationResult& r) { r.nameMismatches.emplace_back(); }, true,
         true, true},
        {"BasisCodeMismatches",
         [](ReconciliationResult& r) { r.basisCodeMismatches.push_back({}); }, true, true, true},
        {"RateMismatches", [](ReconciliationResult& r) { r.rateMismatches.push_back({}); }, true,
         true, true},
        {"WorkedTimeMismatches",
         [](ReconciliationResult& r) { r.workedTimeMismatches.push_back({}); }, true, true, true},
        {"WorkedMissingInIsErrors",
         [](ReconciliationResult& r) { r.workedMissingInIndividualDataErrors.push_back({}); }, true,
         true, true},
        {"WorkedMissingInNamedListErrors",
         [](ReconciliationResult& r) { r.workedMissingInNamedListErrors.push_back({}); }, true,
         true, true},
        {"PersonsNotInNamedList",
         [](ReconciliationResult& r) { r.personsNotInNamedList.emplace_back(); }, true, true, true},
        {"PersonsNotInIs",
         [](ReconciliationResult& r) { r.personsNotInIndividualData.emplace_back(); }, true, true,
         true},
        {"BoundaryMismatches", [](ReconciliationResult& r) { r.boundaryMismatches.emplace_back(); },
         true, false, false},
        {"FactPeriodsNotInNamedList",
         [](ReconciliationResult& r) { r.actualPeriodsNotInNamedList.emplace_back(); }, false, true,
         false},
        {"FactPeriodsNotInIs",
         [](ReconciliationResult& r) { r.actualPeriodsNotInIndividualData.emplace_back(); }, false,
         true, false},
        {"warnings only",
         [](ReconciliationResult& r) {
             // All three warning collections are filled together. None of them makes HasErrors
             // true in any mode.
             r.rateAboveOneWarnings.push_back({});
             r.workedMissingInIndividualDataWarnings.push_back({});
             r.workedMissingInNamedListWarnings.push_back({});
         },
         false, false, false},
    };
    // Each case starts from an empty result and is checked in all three modes. A record counted in
    // the wrong mode therefore fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReconciliationResult result;
        c.fill(result);
        EXPECT_EQ(HasErrors(result, PeriodMode::Boundary), c.bound);
        EXPECT_EQ(HasErrors(result, PeriodMode::Actual), c.fact);
        // Neither stands for any mode other than Boundary and Actual.
        EXPECT_EQ(HasErrors(result, PeriodMode::Neither), c.other);
    }
}

}  // namespace
}  // namespace veltran
