// Rate share and actually-worked checks of one agreeing period pair.

#include <gtest/gtest.h>

#include "reconcile/builders.h"
#include "reconcile/checks.h"
#include "reconcile/reconcile.h"

namespace veltran {
namespace {

using test::Day;
using test::MakePeriod;

TLgotnik IsPerson() {
    TLgotnik person;
    person.Familia = "ИВАНОВ";
    person.Imya = "ИВАН";
    person.StrahNomer = "001";
    person.Pachka = "PACK";
    person.NomerVPachke = 2;
    return person;
}

TEST(RateShare, TwoPlacesAndTheAboveOneWarning) {
    struct Case {
        const char* osnLgot;
        double isRate;
        double listRate;
        std::size_t mismatches;
        std::size_t warnings;
    };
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
    const TLgotnik person = IsPerson();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.osnLgot << " " << c.isRate << " / " << c.listRate);
        const auto isPeriod = MakePeriod({.OsnLgot = c.osnLgot, .Stavka = c.isRate});
        const auto listPeriod = MakePeriod({.OsnLgot = c.osnLgot, .Stavka = c.listRate});
        TVeltran result;
        CheckRateShare(result, person, *isPeriod, *listPeriod);
        EXPECT_EQ(result.RateMismatches.size(), c.mismatches);
        EXPECT_EQ(result.RateAboveOneWarnings.size(), c.warnings);
    }
}

TEST(RateShare, RecordShowsBothRates) {
    const TLgotnik person = IsPerson();
    const auto isPeriod = MakePeriod({.OsnLgot = "28-ГД", .Stavka = 0.5});
    const auto listPeriod = MakePeriod({.OsnLgot = "28-ГД", .Stavka = 0.25});
    TVeltran result;
    CheckRateShare(result, person, *isPeriod, *listPeriod);
    ASSERT_EQ(result.RateMismatches.size(), 1u);
    EXPECT_EQ(result.RateMismatches[0].StavkaIS, "0.5");
    EXPECT_EQ(result.RateMismatches[0].StavkaPerech, "0.25");
}

TEST(WorkedTime, MissingBlockIsAnErrorAfter2009) {
    enum Target { None, Mismatch, MissingInIs, MissingInList };
    struct Case {
        int year;
        std::int32_t isMes, isDay, listMes, listDay;
        Target target;
        bool error;  // the error collection rather than the warning one
        const char* otrabotka;
    };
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
    const TLgotnik person = IsPerson();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << ": " << c.isMes << "/" << c.isDay << " vs "
                                        << c.listMes << "/" << c.listDay);
        const auto isPeriod = MakePeriod({.DateBeg = Day(1, 1, c.year),
                                          .DateEnd = Day(31, 3, c.year),
                                          .OsnLgot = "27-1",
                                          .OtrabMes = c.isMes,
                                          .OtrabDay = c.isDay});
        const auto listPeriod = MakePeriod({.DateBeg = Day(1, 1, c.year),
                                            .DateEnd = Day(31, 3, c.year),
                                            .OsnLgot = "27-1",
                                            .OtrabMes = c.listMes,
                                            .OtrabDay = c.listDay});
        TVeltran result;
        CheckWorkedTime(result, person, *isPeriod, *listPeriod, c.year);

        EXPECT_EQ(result.WorkedTimeMismatches.size(), c.target == Mismatch ? 1u : 0u);
        const bool inIs = c.target == MissingInIs, inList = c.target == MissingInList;
        EXPECT_EQ(result.WorkedMissingInIsErrors.size(), inIs && c.error ? 1u : 0u);
        EXPECT_EQ(result.WorkedMissingInIsWarnings.size(), inIs && !c.error ? 1u : 0u);
        EXPECT_EQ(result.WorkedMissingInNamedListErrors.size(), inList && c.error ? 1u : 0u);
        EXPECT_EQ(result.WorkedMissingInNamedListWarnings.size(), inList && !c.error ? 1u : 0u);
        EXPECT_EQ(HasErrors(result, "FACT"), c.target != None && c.error);

        const auto& missing = c.error ? (inIs ? result.WorkedMissingInIsErrors
                                              : result.WorkedMissingInNamedListErrors)
                                      : (inIs ? result.WorkedMissingInIsWarnings
                                              : result.WorkedMissingInNamedListWarnings);
        if ((inIs || inList) && missing.size() == 1) {
            // Made from the side that has the block.
            EXPECT_EQ(missing[0].Otrabotka, c.otrabotka);
            EXPECT_EQ(missing[0].StrahNomer, "001");
            EXPECT_EQ(missing[0].Period,
                      FormatDate(Day(1, 1, c.year)) + "-" + FormatDate(Day(31, 3, c.year)));
        }
    }
}

TEST(WorkedTime, MonthsAndDaysCompareSeparately) {
    const TLgotnik person = IsPerson();
    const auto isPeriod = MakePeriod({.OsnLgot = "27-1", .OtrabMes = 1, .OtrabDay = 0});
    const auto listPeriod = MakePeriod({.OsnLgot = "27-1", .OtrabMes = 0, .OtrabDay = 30});
    TVeltran result;
    CheckWorkedTime(result, person, *isPeriod, *listPeriod, 2010);
    ASSERT_EQ(result.WorkedTimeMismatches.size(), 1u);
    EXPECT_EQ(result.WorkedTimeMismatches[0].OtrabotkaIS, "1 мес., 0 дн.");
    EXPECT_EQ(result.WorkedTimeMismatches[0].OtrabotkaPerech, "0 мес., 30 дн.");
}

// Through the whole engine: the checks run on pairs that agree in dates,
// basis and code, and nowhere else.
TEST(RateAndWorked, RunOnlyOnAgreeingPairs) {
    TPredpr predpr;
    test::AddPerson(predpr.LgotnikiIS, {.StrahNomer = "001",
                                        .Periods = {{.DateBeg = Day(1, 1, 2009),
                                                     .DateEnd = Day(31, 3, 2009),
                                                     .OsnLgot = "28-ГД",
                                                     .PozSpiska = "A",
                                                     .Stavka = 0.5},
                                                    {.DateBeg = Day(1, 4, 2009),
                                                     .DateEnd = Day(30, 6, 2009),
                                                     .OsnLgot = "28-ГД",
                                                     .PozSpiska = "A",
                                                     .Stavka = 0.5}}});
    test::AddPerson(predpr.LgotnikiPerech, {.StrahNomer = "001",
                                            .Periods = {{.DateBeg = Day(1, 1, 2009),
                                                         .DateEnd = Day(31, 3, 2009),
                                                         .OsnLgot = "28-ГД",
                                                         .PozSpiska = "A",
                                                         .Stavka = 0.75,
                                                         .OtrabMes = 3},
                                                        {.DateBeg = Day(1, 4, 2009),
                                                         .DateEnd = Day(30, 6, 2009),
                                                         .OsnLgot = "28-ГД",
                                                         .PozSpiska = "B",
                                                         .Stavka = 0.25,
                                                         .OtrabMes = 2}}});
    test::BuildAllPeriodsByCode(predpr);
    TVeltran result;
    Reconcile(result, predpr, 2009);
    EXPECT_EQ(result.RateMismatches.size(), 1u);
    EXPECT_EQ(result.WorkedMissingInIsWarnings.size(), 1u);
    EXPECT_TRUE(result.WorkedMissingInIsErrors.empty());
    EXPECT_EQ(result.BasisCodeMismatches.size(), 1u);
}

}  // namespace
}  // namespace veltran
