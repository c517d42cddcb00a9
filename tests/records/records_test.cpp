#include "records/records.h"

#include <gtest/gtest.h>

#include <string>

#include "records/dates.h"

namespace veltran {
namespace {

TDate D(const char* text) {
    return *ParseDate(text);
}

TLgotnik Person(std::string familia, std::string imya, std::string otchestvo) {
    TLgotnik person;
    person.Familia = std::move(familia);
    person.Imya = std::move(imya);
    person.Otchestvo = std::move(otchestvo);
    person.StrahNomer = "123-456-789 01";
    person.Pachka = "Пачка 7";
    person.NomerVPachke = 42;
    return person;
}

TEST(Messages, AppendedInOrder) {
    TPredpr predpr;
    AddError(predpr, "blue", "первое");
    AddError(predpr, "red", "второе");
    ASSERT_EQ(predpr.Errors.size(), 2u);
    EXPECT_EQ(predpr.Errors[0].Color, "blue");
    EXPECT_EQ(predpr.Errors[0].Text, "первое");
    EXPECT_EQ(predpr.Errors[1].Color, "red");
    EXPECT_EQ(predpr.Errors[1].Text, "второе");
}

TEST(ShortName, SurnameAndInitialsByCodePoint) {
    EXPECT_EQ(ShortName(Person("ИВАНОВ", "ПЁТР", "СЕРГЕЕВИЧ")), "ИВАНОВ П.С.");
    EXPECT_EQ(ShortName(Person("ИВАНОВ", "ЁЖИК", "")), "ИВАНОВ Ё.");
    EXPECT_EQ(ShortName(Person("SMITH", "JOHN", "")), "SMITH J.");
    EXPECT_EQ(ShortName(Person("ПЕТРОВ", "", "ИВАНОВИЧ")), "ПЕТРОВ И.");
    EXPECT_EQ(ShortName(Person("ПЕТРОВ", "", "")), "ПЕТРОВ ");
}

TEST(Diagnostics, RepeatedNumberKeepsBothSidesAsGiven) {
    const TLgotnik earlier = Person("ИВАНОВ", "ПЁТР", "");
    const TError_RegNum e = MakeErrorRegNum(earlier, "Пачка 9", "0005", "Иванов", "пётр", "Ильич");
    EXPECT_EQ(e.LgotPachka, "Пачка 7");
    EXPECT_EQ(e.LgotNomerVPachke, "42");
    EXPECT_EQ(e.StrahNomer, "123-456-789 01");
    EXPECT_EQ(e.ZlNomerVPachke, "0005");
    EXPECT_EQ(e.ZlPachka, "Пачка 9");
    EXPECT_EQ(e.ZlFamilia, "Иванов");
    EXPECT_EQ(e.LgotFamilia, "ИВАНОВ");
    EXPECT_EQ(e.LgotImya, "ПЁТР");
    EXPECT_EQ(e.ZlImya, "пётр");
    EXPECT_EQ(e.LgotOtchestvo, "");
    EXPECT_EQ(e.ZlOtchestvo, "Ильич");
}

TEST(Diagnostics, AdditionalInformationCopiesThePerson) {
    const TLgotnik person = Person("СИДОРОВА", "АННА", "ПЕТРОВНА");
    const TWarning_DopInfo w = MakeWarningDopInfo(person, "ДЕТИ", "", "СЕЗОН", "1г. 2м. 3д.", "УИК",
                                                  "01.01.2010 - 31.01.2010 ");
    EXPECT_EQ(w.Pachka, "Пачка 7");
    EXPECT_EQ(w.NomerVPachke, "42");
    EXPECT_EQ(w.Fio, "СИДОРОВА А.П.");
    EXPECT_EQ(w.Deti, "ДЕТИ");
    EXPECT_EQ(w.Dekret, "");
    EXPECT_EQ(w.Sezon, "СЕЗОН");
    EXPECT_EQ(w.OtpuskBS, "1г. 2м. 3д.");
    EXPECT_EQ(w.Uik, "УИК");
    EXPECT_EQ(w.PeriodsNoCode, "01.01.2010 - 31.01.2010 ");
    EXPECT_EQ(w.StrahNomer, "123-456-789 01");
}

TEST(Diagnostics, HoursWarningStartsWithoutItems) {
    const TWarning_28PDRK w = MakeWarning28PDRK(Person("ПЕТРОВ", "ИВАН", ""));
    EXPECT_EQ(w.Pachka, "Пачка 7");
    EXPECT_EQ(w.Fio, "ПЕТРОВ И.");
    EXPECT_EQ(w.NomerVPachke, 42);
    EXPECT_EQ(w.StrahNomer, "123-456-789 01");
    EXPECT_TRUE(w.Periods.empty());
}

TEST(CalcKolDay, InclusiveDaysTimesFactorStoredInThePeriod) {
    TWorkPeriod p;
    EXPECT_EQ(CalcKolDay(p, D("01.01.2010"), D("01.01.2010"), 0.5), 0.5);
    EXPECT_EQ(p.KolDay, 0.5);
    EXPECT_EQ(CalcKolDay(p, D("01.01.2010"), D("31.12.2010"), 1), 365);
    // No lower bound: an end before the start counts with its sign.
    EXPECT_EQ(CalcKolDay(p, D("10.01.2010"), D("01.01.2010"), 1), -8);
    EXPECT_EQ(p.KolDay, -8);
}

struct ShtatCase {
    const char* name;
    int year;
    const char* code;
    const char* start;
    const char* end;  // nullptr: no end date
    double staff;
    double heating;
    double navigation;
    double expected;
};

TEST(CalcShtatDays, SeasonCodesThenCalendarRule) {
    const ShtatCase cases[] = {
        {"calendar from mid-March", 2010, "12345", "15.03.2010", nullptr, 2, 120, 45, 2 * 292},
        {"heating code uses heating days", 2010, "23200000-13786", "15.03.2010", nullptr, 2, 120,
         45, 240},
        {"heating code without heating days: calendar, not navigation", 2010, "23200000-13786",
         "01.07.2010", nullptr, 1, 0, 45, 184},
        {"navigation code", 2010, "23003010-13156", "01.01.2010", nullptr, 1.5, 0, 45, 67.5},
        {"plain navigation code", 2010, "23003010", "01.01.2010", nullptr, 1, 120, 30, 30},
        {"each navigation code", 2010, "23003010-25410", "01.01.2010", nullptr, 1, 0, 10, 10},
        {"navigation code without navigation days", 2010, "23003010-13156", "01.12.2010", nullptr,
         1.5, 120, 0, 46.5},
        {"navigation code is exact text", 2010, "23003010-99999", "01.12.2010", nullptr, 1, 0, 45,
         31},
        {"heating code does not take navigation days", 2010, "23003010-13502", "01.12.2010",
         nullptr, 1, 120, 0, 31},
        {"start before the year", 2010, "1", "01.06.2005", nullptr, 1, 0, 0, 365},
        {"leap year", 2012, "1", "01.06.2005", nullptr, 1, 0, 0, 366},
        {"end in the next year counts", 2010, "1", "01.12.2010", "31.01.2011", 1, 0, 0, 62},
        {"explicit end", 2010, "1", "01.01.2010", "31.01.2010", 3, 0, 0, 93},
        {"zero staff", 2010, "1", "01.01.2010", nullptr, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const TDate end = c.end ? D(c.end) : 0;
        EXPECT_EQ(CalcShtatDays(c.year, c.code, D(c.start), end, c.staff, c.heating, c.navigation),
                  c.expected)
            << c.name;
    }
}

TEST(Lookups, FindShtatRaspUpperCasesTheCodeOnly) {
    std::vector<std::unique_ptr<TShtatRasp>> positions;
    auto add = [&](std::string osn, std::string poz, std::string prof) {
        auto s = std::make_unique<TShtatRasp>();
        s->OsnLgot = std::move(osn);
        s->PozSpiska = std::move(poz);
        s->Professia = std::move(prof);
        positions.push_back(std::move(s));
    };
    add("27-1", "1010100А-17541", "первая");
    add("27-1", "", "без кода");
    add("ЗП12Б", "2290000А", "ЗП");
    EXPECT_EQ(FindShtatRasp("27-1", "1010100а-17541", positions), positions[0].get());
    EXPECT_EQ(FindShtatRasp("27-1", "1010100А-17541", positions), positions[0].get());
    EXPECT_EQ(FindShtatRasp("27-1", "", positions), positions[1].get());
    EXPECT_EQ(FindShtatRasp("ЗП12Б", "2290000а", positions), positions[2].get());
    EXPECT_EQ(FindShtatRasp("ЗП12б", "2290000А", positions), nullptr);
    EXPECT_EQ(FindShtatRasp("27-2", "1010100А-17541", positions), nullptr);
    EXPECT_EQ(FindShtatRasp("27-1", "x", {}), nullptr);
}

TEST(Lookups, FindLgotnikTakesTheFirstExactNumber) {
    PersonList persons;
    for (const char* number : {"111-111-111 11", "222-222-222 22", "111-111-111 11"}) {
        auto p = std::make_unique<TLgotnik>();
        p->StrahNomer = number;
        persons.push_back(std::move(p));
    }
    EXPECT_EQ(FindLgotnik("111-111-111 11", persons), persons[0].get());
    EXPECT_EQ(FindLgotnik("222-222-222 22", persons), persons[1].get());
    EXPECT_EQ(FindLgotnik("111-111-111-11", persons), nullptr);
    EXPECT_EQ(FindLgotnik("", persons), nullptr);
}

}  // namespace
}  // namespace veltran
