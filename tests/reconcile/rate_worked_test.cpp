// Rate share and actually-worked checks of one agreeing period pair.

#include <gtest/gtest.h>

#include "reconcile/builders.h"
#include "reconcile/checks.h"
#include "reconcile/reconcile.h"

namespace veltran {
namespace {

using test::Day;
using test::MakePeriod;

// Every field is fixed, so all records in this file carry the same person. The insurance number
// "001" is what the missing-block records are expected to copy.
Person IsPerson() {
    Person person;
    person.surname = "ИВАНОВ";
    person.firstName = "ИВАН";
    person.insuranceNumber = "001";
    person.packLabel = "PACK";
    person.numberInPack = 2;
    return person;
}

TEST(RateShare, TwoPlacesAndTheAboveOneWarning) {
    // basis is the text searched for a rate-share code. isRate and listRate go to the
    // individual-data and named-list periods. mismatches and warnings are how many records each
    // collection should hold after one check.
    struct Case {
        const char* basis;
        double isRate;
        double listRate;
        std::size_t mismatches;
        std::size_t warnings;
    };
    // Rates are compared after rounding to two places, with halves going to the even hundredth. A
    // basis without a rate-share code is never compared. With 28-ПД, a list rate above one against
    // an individual rate of one is only a warning. A rate below one on either side is still a
    // mismatch.
    const Case cases[] = {
        {"28-ГДХР", 0.5, 0.5, 0, 0},
        {"28-ГДХР", 0.504, 0.5, 0, 0},
        {"28-ГДХР", 0.51, 0.5, 1, 0},
        {"28-ГДХР", 0.5, 0.506, 1, 0},  // 0.506 is 0.51 at two places
        {"28-ГД", 0.125, 0.12, 0, 0},   // 12.5 goes to the even 12
        {"28-ГД", 0.135, 0.14, 0, 0},   // 13.5 goes to the even 14
        {"28-СМ", 0.125, 0.13, 1, 0},
        {"27-1", 0.5, 1.0, 0, 0},  // basis without a rate share
        {"28-ПД", 1.0, 1.5, 0, 1},
        {"28-ПД", 1.5, 1.0, 0, 0},
        {"28-ПД", 1.0, 1.0, 0, 0},
        {"28-ПД", 1.0, 0.75, 1, 0},         // one side below one is enough
        {"28-ПДРК", 0.25, 0.5, 1, 0},       // contains 28-ПД
        {"27-1,28-СМХР", 0.5, 0.75, 1, 0},  // anywhere in the basis text
    };
    // One person serves every case. Each case starts from a fresh result, so the expected counts
    // come from that case alone.
    const Person person = IsPerson();
    for (const Case& c : cases) {
        // The trace puts the basis and both rates on any failure, because many rows share a basis.
        SCOPED_TRACE(testing::Message() << c.basis << " " << c.isRate << " / " << c.listRate);
        // Only basis and rate are set, and both periods share the basis. That leaves the rate as
        // the only difference the check can see.
        const auto insuredPeriod = MakePeriod({.basis = c.basis, .rate = c.isRate});
        const auto listPeriod = MakePeriod({.basis = c.basis, .rate = c.listRate});
        ReconciliationResult result;
        CheckRateShare(result, person, insuredPeriod, listPeriod);
        EXPECT_EQ(result.rateMismatches.size(), c.mismatches);
        EXPECT_EQ(result.rateAboveOneWarnings.size(), c.warnings);
    }
}

// 0.5 against 0.25 under 28-ГД is a mismatch. The record writes each rate as shortest text, with
// no trailing zeros, and the individual side first.
TEST(RateShare, RecordShowsBothRates) {
    const Person person = IsPerson();
    const auto insuredPeriod = MakePeriod({.basis = "28-ГД", .rate = 0.5});
    const auto listPeriod = MakePeriod({.basis = "28-ГД", .rate = 0.25});
    ReconciliationResult result;
    CheckRateShare(result, person, insuredPeriod, listPeriod);
    ASSERT_EQ(result.rateMismatches.size(), 1u);
    EXPECT_EQ(result.rateMismatches[0].individualRate, "0.5");
    EXPECT_EQ(result.rateMismatches[0].listRate, "0.25");
}

TEST(WorkedTime, MissingBlockIsAnErrorAfter2009) {
    // Target names the single collection expected to hold a record. None means every collection
    // stays empty.
    enum Target { None, Mismatch, MissingInIs, MissingInList };
    struct Case {
        int year;
        std::int32_t isMes, isDay, listMes, listDay;
        Target target;
        bool error;  // the error collection rather than the warning one
        // otrabotka is the expected worked text of the missing-block record. It is empty in rows
        // where no such record is checked.
        const char* otrabotka;
    };
    // A side whose months and days are both zero has no block, and both sides lacking one gives
    // nothing. A block present on one side only is a warning in 2009 and an error in 2010. Blocks
    // that differ are an error whatever the year, 2008 included.
    const Case cases[] = {
        {2010, 0, 0, 0, 0, None, false, ""},
        {2010, 3, 0, 3, 0, None, false, ""},
        {2009, 0, 0, 3, 0, MissingInIs, false, "3 мес., 0 дн."},
        {2010, 0, 0, 3, 0, MissingInIs, true, "3 мес., 0 дн."},
        {2009, 0, 5, 0, 0, MissingInList, false, "0 мес., 5 дн."},
        {2010, 2, 10, 0, 0, MissingInList, true, "2 мес., 10 дн."},
        {2008, 1, 0, 0, 30, Mismatch, true, ""},
        {2010, 3, 0, 2, 30, Mismatch, true, ""},
    };
    const Person person = IsPerson();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << ": " << c.isMes << "/" << c.isDay << " vs "
                                        << c.listMes << "/" << c.listDay);
        // Both periods cover 1 January to 31 March of the case year with basis 27-1. The same year
        // is also passed to CheckWorkedTime, which decides between warning and error.
        const auto insuredPeriod = MakePeriod({.start = Day(1, 1, c.year),
                                               .end = Day(31, 3, c.year),
                                               .basis = "27-1",
                                               .workedMonths = c.isMes,
                                               .workedDays = c.isDay});
        const auto listPeriod = MakePeriod({.start = Day(1, 1, c.year),
                                            .end = Day(31, 3, c.year),
                                            .basis = "27-1",
                                            .workedMonths = c.listMes,
                                            .workedDays = c.listDay});
        ReconciliationResult result;
        CheckWorkedTime(result, person, insuredPeriod, listPeriod, c.year);

        // All five collections are checked in every row, so a record filed under the wrong one
        // fails as well.
        EXPECT_EQ(result.workedTimeMismatches.size(), c.target == Mismatch ? 1u : 0u);
        const bool inIs = c.target == MissingInIs, inList = c.target == MissingInList;
        EXPECT_EQ(result.workedMissingInIndividualDataErrors.size(), inIs && c.error ? 1u : 0u);
        EXPECT_EQ(result.workedMissingInIndividualDataWarnings.size(), inIs && !c.error ? 1u : 0u);
        EXPECT_EQ(result.workedMissingInNamedListErrors.size(), inList && c.error ? 1u : 0u);
        EXPECT_EQ(result.workedMissingInNamedListWarnings.size(), inList && !c.error ? 1u : 0u);
        // In Actual mode a result has errors only through the mismatch or an error-level missing
        // block. Warnings alone leave it false.
        EXPECT_EQ(HasErrors(result, PeriodMode::Actual), c.target != None && c.error);

        // Picks the one collection the row expects to hold the record. For None and Mismatch the
        // pick is never read, because of the guard below.
        const auto& missing = c.error ? (inIs ? result.workedMissingInIndividualDataErrors
                                              : result.workedMissingInNamedListErrors)
                                      : (inIs ? result.workedMissingInIndividualDataWarnings
                                              : result.workedMissingInNamedListWarnings);
        // The size check keeps a wrong count, already reported above, from indexing an empty
        // collection.
        if ((inIs || inList) && missing.size() == 1) {
            // Made from the side that has the block.
            EXPECT_EQ(missing[0].worked, c.otrabotka);
            // The insurance number is copied from the person, not from a period.
            EXPECT_EQ(missing[0].insuranceNumber, "001");
            // The period is the two formatted dates joined by a hyphen, e.g.
            // "01.01.2010-31.03.2010" for the 2010 rows.
            EXPECT_EQ(missing[0].period,
                      FormatDate(Day(1, 1, c.year)) + "-" + FormatDate(Day(31, 3, c.year)));
        }
    }
}

// 1 month 0 days against 0 months 30 days is a mismatch. Thirty days are not turned into a month
// before comparing.
TEST(WorkedTime, MonthsAndDaysCompareSeparately) {
    const Person person = IsPerson();
    const auto insuredPeriod = MakePeriod({.basis = "27-1", .workedMonths = 1, .workedDays = 0});
    const auto listPeriod = MakePeriod({.basis = "27-1", .workedMonths = 0, .workedDays = 30});
    ReconciliationResult result;
    CheckWorkedTime(result, person, insuredPeriod, listPeriod, 2010);
    ASSERT_EQ(result.workedTimeMismatches.size(), 1u);
    EXPECT_EQ(result.workedTimeMismatches[0].individualWorked, "1 мес., 0 дн.");
    EXPECT_EQ(result.workedTimeMismatches[0].listWorked, "0 мес., 30 дн.");
}

// Through the whole engine: the checks run on pairs that agree in dates,
// basis and code, and nowhere else.
TEST(RateAndWorked, RunOnlyOnAgreeingPairs) {
    // The two individual-data periods have the same dates and basis as the two list periods. The
    // first pair also shares code A. The second pair differs in code, A against B.
    Enterprise enterprise;
    test::AddPerson(enterprise.insuredPersons, {.insuranceNumber = "001",
                                                .periods = {{.start = Day(1, 1, 2009),
                                                             .end = Day(31, 3, 2009),
                                                             .basis = "28-ГД",
                                                             .positionCode = "A",
                                                             .rate = 0.5},
                                                            {.start = Day(1, 4, 2009),
                                                             .end = Day(30, 6, 2009),
                                                             .basis = "28-ГД",
                                                             .positionCode = "A",
                                                             .rate = 0.5}}});
    // Only the list side has worked months. Its first period's rate, 0.75, differs from the
    // individual 0.5.
    test::AddPerson(enterprise.beneficiaries, {.insuranceNumber = "001",
                                               .periods = {{.start = Day(1, 1, 2009),
                                                            .end = Day(31, 3, 2009),
                                                            .basis = "28-ГД",
                                                            .positionCode = "A",
                                                            .rate = 0.75,
                                                            .workedMonths = 3},
                                                           {.start = Day(1, 4, 2009),
                                                            .end = Day(30, 6, 2009),
                                                            .basis = "28-ГД",
                                                            .positionCode = "B",
                                                            .rate = 0.25,
                                                            .workedMonths = 2}}});
    // Runs before Reconcile on the same enterprise. The engine is only called after it in this
    // test.
    test::BuildAllPeriodsByCode(enterprise);
    ReconciliationResult result;
    // Year 2009 makes a block missing on one side a warning, not an error.
    Reconcile(result, enterprise, 2009);
    // The rate mismatch and the missing-block warning come only from the agreeing first pair. The
    // second pair yields just its code mismatch, with its rates 0.5 and 0.25 and its 2 months left
    // unreported.
    EXPECT_EQ(result.rateMismatches.size(), 1u);
    EXPECT_EQ(result.workedMissingInIndividualDataWarnings.size(), 1u);
    EXPECT_TRUE(result.workedMissingInIndividualDataErrors.empty());
    EXPECT_EQ(result.basisCodeMismatches.size(), 1u);
}

}  // namespace
}  // namespace veltran
