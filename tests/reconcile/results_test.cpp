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

TLgotnik Person(std::string familia, std::string imya, std::string otchestvo) {
    TLgotnik person;
    person.Familia = std::move(familia);
    person.Imya = std::move(imya);
    person.Otchestvo = std::move(otchestvo);
    person.StrahNomer = "123-456-789 01";
    person.Pachka = "PFR-700-Y-2010-ORG-000-001-DCK-00001-DPT-000000-DCK-00000.XML";
    person.NomerVPachke = 7;
    return person;
}

TEST(ResultRecords, FioHasOneInitialWithoutPatronymic) {
    struct Case {
        const char* familia;
        const char* imya;
        const char* otchestvo;
        const char* fio;
    };
    const Case cases[] = {
        {"ИВАНОВ", "ИВАН", "ИВАНОВИЧ", "ИВАНОВ И.И."},
        {"ПЕТРОВА", "ЮЛИЯ", "", "ПЕТРОВА Ю."},
        {"ЁЛКИН", "ЭДУАРД", "ЯКОВЛЕВИЧ", "ЁЛКИН Э.Я."},
    };
    const TWorkPeriod period;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fio);
        const TLgotnik person = Person(c.familia, c.imya, c.otchestvo);
        EXPECT_EQ(MakeRezStrahOsnKod(person).Fio, c.fio);
        EXPECT_EQ(MakeRezPeriodCompare(person, period).Fio, c.fio);
        EXPECT_EQ(MakeWarErrOtrabotka(person, period).Fio, c.fio);
    }
}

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
        TWorkPeriod period;
        period.OtrabMes = c.mes;
        period.OtrabDay = c.day;
        EXPECT_EQ(WorkedTimeText(period), c.text);
    }
}

TEST(ResultRecords, PersonTablesTakeThePersonAndReferToItsPeriods) {
    const TLgotnik person = Person("СИДОРОВ", "ПЁТР", "");
    const TRezStrahOsnKod rez = MakeRezStrahOsnKod(person);
    EXPECT_EQ(rez.Pachka, person.Pachka);
    EXPECT_EQ(rez.NomerVPachke, 7);
    EXPECT_EQ(rez.StrahNomer, "123-456-789 01");
    EXPECT_EQ(rez.Fio, "СИДОРОВ П.");
    EXPECT_TRUE(rez.Periods.empty());  // the engine fills it
}

TEST(ResultRecords, NameMismatchKeepsBothSidesApart) {
    const TLgotnik isPerson = Person("ИВАНОВ", "ИВАН", "ИВАНОВИЧ");
    TLgotnik beneficiary = Person("ИВАНОВА", "ИРИНА", "ИГОРЕВНА");
    beneficiary.Pachka = "";
    beneficiary.NomerVPachke = 0;
    const TRezFIO rez = MakeRezFIO(isPerson, beneficiary);
    EXPECT_EQ(rez.Pachka, isPerson.Pachka);
    EXPECT_EQ(rez.NomerVPachke, 7);
    EXPECT_EQ(rez.StrahNomer, "123-456-789 01");
    EXPECT_EQ(rez.FamiliaIS, "ИВАНОВ");
    EXPECT_EQ(rez.ImyaIS, "ИВАН");
    EXPECT_EQ(rez.OtchestvoIS, "ИВАНОВИЧ");
    EXPECT_EQ(rez.FamiliaPerech, "ИВАНОВА");
    EXPECT_EQ(rez.ImyaPerech, "ИРИНА");
    EXPECT_EQ(rez.OtchestvoPerech, "ИГОРЕВНА");
}

TEST(ResultRecords, PeriodPairRecordsKeepTheIsSideFirst) {
    const TLgotnik person = Person("ИВАНОВ", "ИВАН", "ИВАНОВИЧ");
    const auto isPeriod = MakePeriod({.DateBeg = Day(1, 3, 2009),
                                      .DateEnd = Day(31, 12, 2009),
                                      .OsnLgot = "27-1",
                                      .PozSpiska = "1010100A",
                                      .Stavka = 0.5,
                                      .OtrabMes = 3,
                                      .OtrabDay = 12});
    const auto listPeriod = MakePeriod({.DateBeg = Day(2, 4, 2009),
                                        .DateEnd = Day(30, 11, 2009),
                                        .OsnLgot = "27-2",
                                        .PozSpiska = "2020200B",
                                        .Stavka = 1.25,
                                        .OtrabDay = 5});

    const TRezLgot_Kod kod = MakeRezLgot_Kod(person, *isPeriod, *listPeriod);
    EXPECT_EQ(kod.Fio, "ИВАНОВ И.И.");
    EXPECT_EQ(kod.OsnLgotIS, "27-1");
    EXPECT_EQ(kod.PozSpiskaIS, "1010100A");
    EXPECT_EQ(kod.OsnLgotPerech, "27-2");
    EXPECT_EQ(kod.PozSpiskaPerech, "2020200B");
    EXPECT_EQ(kod.DateBeg, Day(1, 3, 2009));
    EXPECT_EQ(kod.DateEnd, Day(31, 12, 2009));

    const TRezStavka stavka = MakeRezStavka(person, *isPeriod, *listPeriod);
    EXPECT_EQ(stavka.StavkaIS, "0.5");
    EXPECT_EQ(stavka.StavkaPerech, "1.25");
    EXPECT_EQ(stavka.StrahNomer, person.StrahNomer);
    EXPECT_EQ(stavka.NomerVPachke, 7);

    const TRezPeriod bounds = MakeRezPeriod(person, *isPeriod, *listPeriod);
    EXPECT_EQ(bounds.DateBegIS, "01.03.2009");
    EXPECT_EQ(bounds.DateEndIS, "31.12.2009");
    EXPECT_EQ(bounds.DateBegPerech, "02.04.2009");
    EXPECT_EQ(bounds.DateEndPerech, "30.11.2009");
    EXPECT_EQ(bounds.OsnLgot, "27-1");
    EXPECT_EQ(bounds.PozSpiska, "1010100A");

    const TRezOtrabotka worked = MakeRezOtrabotka(person, *isPeriod, *listPeriod);
    EXPECT_EQ(worked.OtrabotkaIS, "3 мес., 12 дн.");
    EXPECT_EQ(worked.OtrabotkaPerech, "0 мес., 5 дн.");
    EXPECT_EQ(worked.OsnLgot, "27-1");
    EXPECT_EQ(worked.PozSpiska, "1010100A");
}

TEST(ResultRecords, SingleSideRecordsFormatThePeriod) {
    const TLgotnik person = Person("ИВАНОВ", "ИВАН", "");
    const auto period = MakePeriod({.DateBeg = Day(1, 1, 2009),
                                    .DateEnd = Day(31, 3, 2009),
                                    .OsnLgot = "28-ГД",
                                    .PozSpiska = "",
                                    .Stavka = 1,
                                    .OtrabMes = 0,
                                    .OtrabDay = 15});

    const TWarErrOtrabotka war = MakeWarErrOtrabotka(person, *period);
    EXPECT_EQ(war.Period, "01.01.2009-31.03.2009");
    EXPECT_EQ(war.Otrabotka, "0 мес., 15 дн.");
    EXPECT_EQ(war.OsnLgot, "28-ГД");
    EXPECT_EQ(war.StrahNomer, person.StrahNomer);

    const TRezPeriodCompare fact = MakeRezPeriodCompare(person, *period);
    EXPECT_EQ(fact.DateBeg, "01.01.2009");
    EXPECT_EQ(fact.DateEnd, "31.03.2009");
    EXPECT_EQ(fact.Stavka, 1.0);
    EXPECT_EQ(fact.OtrabMes, "0");
    EXPECT_EQ(fact.OtrabDay, "15");
    EXPECT_EQ(fact.Pachka, person.Pachka);
}

// --- HasErrors ----------------------------------------------------------------

TEST(HasErrors, EachCollectionCountsInItsModesOnly) {
    struct Case {
        const char* name;
        std::function<void(TVeltran&)> fill;
        bool bound;  // HasErrors for "BOUND"
        bool fact;   // for "FACT"
        bool other;  // for any other text
    };
    const Case cases[] = {
        {"nothing", [](TVeltran&) {}, false, false, false},
        {"DayCountErrors", [](TVeltran& r) { r.DayCountErrors.emplace_back(); }, true, true, true},
        {"MissingPositions", [](TVeltran& r) { r.MissingPositions.emplace_back(); }, true, true,
         true},
        {"NameMismatches", [](TVeltran& r) { r.NameMismatches.emplace_back(); }, true, true, true},
        {"BasisCodeMismatches", [](TVeltran& r) { r.BasisCodeMismatches.emplace_back(); }, true,
         true, true},
        {"RateMismatches", [](TVeltran& r) { r.RateMismatches.emplace_back(); }, true, true, true},
        {"WorkedTimeMismatches", [](TVeltran& r) { r.WorkedTimeMismatches.emplace_back(); }, true,
         true, true},
        {"WorkedMissingInIsErrors", [](TVeltran& r) { r.WorkedMissingInIsErrors.emplace_back(); },
         true, true, true},
        {"WorkedMissingInNamedListErrors",
         [](TVeltran& r) { r.WorkedMissingInNamedListErrors.emplace_back(); }, true, true, true},
        {"PersonsNotInNamedList", [](TVeltran& r) { r.PersonsNotInNamedList.emplace_back(); }, true,
         true, true},
        {"PersonsNotInIs", [](TVeltran& r) { r.PersonsNotInIs.emplace_back(); }, true, true, true},
        {"BoundaryMismatches", [](TVeltran& r) { r.BoundaryMismatches.emplace_back(); }, true,
         false, false},
        {"FactPeriodsNotInNamedList",
         [](TVeltran& r) { r.FactPeriodsNotInNamedList.emplace_back(); }, false, true, false},
        {"FactPeriodsNotInIs", [](TVeltran& r) { r.FactPeriodsNotInIs.emplace_back(); }, false,
         true, false},
        {"warnings only",
         [](TVeltran& r) {
             r.RateAboveOneWarnings.emplace_back();
             r.WorkedMissingInIsWarnings.emplace_back();
             r.WorkedMissingInNamedListWarnings.emplace_back();
         },
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVeltran result;
        c.fill(result);
        EXPECT_EQ(HasErrors(result, "BOUND"), c.bound);
        EXPECT_EQ(HasErrors(result, "FACT"), c.fact);
        EXPECT_EQ(HasErrors(result, "bound"), c.other);  // exact text, case counts
        EXPECT_EQ(HasErrors(result, ""), c.other);
    }
}

}  // namespace
}  // namespace veltran
