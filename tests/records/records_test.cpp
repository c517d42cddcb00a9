/*
 * Tests the record helpers of records.h: messages added to an enterprise, a person's short name,
 * the diagnostics built from a person, weighted and staffing days, and the lookups of positions
 * and persons. MakeTestPerson fixes the insurance number, pack label and number in pack, so each
 * diagnostic can be checked against them.
 */
#include "records/records.h"

#include <gtest/gtest.h>

#include <string>

#include "records/dates.h"

namespace veltran {
namespace {

// Precondition: the text must be a valid date.
Date D(const char* text) {
    return *ParseDate(text);
}

Person MakeTestPerson(std::string surname, std::string firstName, std::string patronymic) {
    Person person;
    person.surname = std::move(surname);
    person.firstName = std::move(firstName);
    person.patronymic = std::move(patronymic);
    person.insuranceNumber = "123-456-789 01";
    person.packLabel = "Пачка 7";
    person.numberInPack = 42;
    return person;
}

// Messages keep the order and level of the calls.
TEST(Messages, AppendedInOrder) {
    Enterprise enterprise;
    AddMessage(enterprise, MessageLevel::Warning, "первое");
    AddMessage(enterprise, MessageLevel::Error, "второе");
    ASSERT_EQ(enterprise.messages.size(), 2u);
    EXPECT_EQ(enterprise.messages[0].level, MessageLevel::Warning);
    EXPECT_EQ(enterprise.messages[0].text, "первое");
    EXPECT_EQ(enterprise.messages[1].level, MessageLevel::Error);
    EXPECT_EQ(enterprise.messages[1].text, "второе");
}

// The surname and a space, then the first letter of each nonempty first name and patronymic, each
// followed by a dot. A letter such as Ё is taken whole, not one byte of it. With both names empty,
// only the space follows.
TEST(ShortName, SurnameAndInitialsByCodePoint) {
    EXPECT_EQ(ShortName(MakeTestPerson("ИВАНОВ", "ПЁТР", "СЕРГЕЕВИЧ")), "ИВАНОВ П.С.");
    EXPECT_EQ(ShortName(MakeTestPerson("ИВАНОВ", "ЁЖИК", "")), "ИВАНОВ Ё.");
    EXPECT_EQ(ShortName(MakeTestPerson("SMITH", "JOHN", "")), "SMITH J.");
    EXPECT_EQ(ShortName(MakeTestPerson("ПЕТРОВ", "", "ИВАНОВИЧ")), "ПЕТРОВ И.");
    EXPECT_EQ(ShortName(MakeTestPerson("ПЕТРОВ", "", "")), "ПЕТРОВ ");
}

TEST(Diagnostics, RepeatedNumberKeepsBothSidesAsGiven) {
    const Person earlier = MakeTestPerson("ИВАНОВ", "ПЁТР", "");
    const RepeatedNumber e =
        MakeRepeatedNumber(earlier, "Пачка 9", "0005", "Иванов", "пётр", "Ильич");
    EXPECT_EQ(e.earlierPack, "Пачка 7");
    EXPECT_EQ(e.earlierNumberInPack, "42");
    EXPECT_EQ(e.insuranceNumber, "123-456-789 01");
    EXPECT_EQ(e.laterNumberInPack, "0005");
    EXPECT_EQ(e.laterPack, "Пачка 9");
    EXPECT_EQ(e.laterSurname, "Иванов");
    EXPECT_EQ(e.earlierSurname, "ИВАНОВ");
    EXPECT_EQ(e.earlierFirstName, "ПЁТР");
    EXPECT_EQ(e.laterFirstName, "пётр");
    EXPECT_EQ(e.earlierPatronymic, "");
    EXPECT_EQ(e.laterPatronymic, "Ильич");
}

TEST(Diagnostics, AdditionalInformationCopiesThePerson) {
    const Person person = MakeTestPerson("СИДОРОВА", "АННА", "ПЕТРОВНА");
    // Each text argument passes through verbatim, whether empty or with a trailing space. The
    // identity fields come from the person, again with the number in pack as text.
    const AdditionalInfoWarning w = MakeAdditionalInfoWarning(
        person, "ДЕТИ", "", "СЕЗОН", "1г. 2м. 3д.", "УИК", "01.01.2010 - 31.01.2010 ");
    EXPECT_EQ(w.packLabel, "Пачка 7");
    EXPECT_EQ(w.numberInPack, "42");
    EXPECT_EQ(w.shortName, "СИДОРОВА А.П.");
    EXPECT_EQ(w.children, "ДЕТИ");
    EXPECT_EQ(w.maternity, "");
    EXPECT_EQ(w.seasonal, "СЕЗОН");
    EXPECT_EQ(w.unpaidLeave, "1г. 2м. 3д.");
    EXPECT_EQ(w.penal, "УИК");
    EXPECT_EQ(w.periodsWithoutCode, "01.01.2010 - 31.01.2010 ");
    EXPECT_EQ(w.insuranceNumber, "123-456-789 01");
}

TEST(Diagnostics, HoursWarningStartsWithoutItems) {
    const HoursWarning w = MakeHoursWarning(MakeTestPerson("ПЕТРОВ", "ИВАН", ""));
    EXPECT_EQ(w.packLabel, "Пачка 7");
    EXPECT_EQ(w.shortName, "ПЕТРОВ И.");
    // Unlike the other diagnostics, this one holds the number in pack as a number.
    EXPECT_EQ(w.numberInPack, 42);
    EXPECT_EQ(w.insuranceNumber, "123-456-789 01");
    EXPECT_TRUE(w.periods.empty());
}

TEST(SetWeightedDays, InclusiveDaysTimesFactorStoredInThePeriod) {
    WorkPeriod p;
    // Inclusive days times the factor, both returned and stored: one day at 0.5 gives 0.5, the
    // year 2010 at 1 gives 365, and 10.01 to 01.01 gives 1 − 10 + 1 = −8.
    EXPECT_EQ(SetWeightedDays(p, D("01.01.2010"), D("01.01.2010"), 0.5), 0.5);
    EXPECT_EQ(p.weightedDays, 0.5);
    EXPECT_EQ(SetWeightedDays(p, D("01.01.2010"), D("31.12.2010"), 1), 365);
    // No lower bound: an end before the start counts with its sign.
    EXPECT_EQ(SetWeightedDays(p, D("10.01.2010"), D("01.01.2010"), 1), -8);
    EXPECT_EQ(p.weightedDays, -8);
}

struct PositionCase {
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

TEST(StaffingDays, SeasonCodesThenCalendarRule) {
    // Calendar rule: count from the later of the start and 01.01 to the end, or to 31.12 when
    // there is no end, then multiply by staff. For example, 15.03–31.12.2010 is 365 − 73 = 292
    // days, and times 2 gives 584. A season code with zero season days falls back to this rule:
    // 01.12–31.12 is 31 days, and times 1.5 gives 46.5. An end in the next year is not cut:
    // 01.12.2010–31.01.2011 gives 62.
    const PositionCase cases[] = {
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
        // Day 0 stands for no end date, as the cases without one show.
        const Date end = c.end ? D(c.end) : 0;
        EXPECT_EQ(StaffingDays(c.year, c.code, D(c.start), end, c.staff, c.heating, c.navigation),
                  c.expected)
            << c.name;
    }
}

TEST(Lookups, FindPositionUpperCasesTheCodeOnly) {
    std::vector<std::unique_ptr<StaffingPosition>> positions;
    auto add = [&](std::string basis, std::string code, std::string profession) {
        auto s = std::make_unique<StaffingPosition>();
        s->basis = std::move(basis);
        s->positionCode = std::move(code);
        s->profession = std::move(profession);
        positions.push_back(std::move(s));
    };
    add("27-1", "1010100А-17541", "первая");
    add("27-1", "", "без кода");
    add("ЗП12Б", "2290000А", "ЗП");
    // The basis must match exactly, while the code looked up is upper-cased first, Cyrillic а
    // included; an empty list finds nothing.
    EXPECT_EQ(FindPosition("27-1", "1010100а-17541", positions), positions[0].get());
    EXPECT_EQ(FindPosition("27-1", "1010100А-17541", positions), positions[0].get());
    EXPECT_EQ(FindPosition("27-1", "", positions), positions[1].get());
    EXPECT_EQ(FindPosition("ЗП12Б", "2290000а", positions), positions[2].get());
    EXPECT_EQ(FindPosition("ЗП12б", "2290000А", positions), nullptr);
    EXPECT_EQ(FindPosition("27-2", "1010100А-17541", positions), nullptr);
    EXPECT_EQ(FindPosition("27-1", "x", {}), nullptr);
}

TEST(Lookups, FindPersonTakesTheFirstExactNumber) {
    PersonList persons;
    for (const char* number : {"111-111-111 11", "222-222-222 22", "111-111-111 11"}) {
        auto p = std::make_unique<Person>();
        p->insuranceNumber = number;
        persons.push_back(std::move(p));
    }
    // Duplicates give the first match. The number is compared as exact text, so a hyphen in place
    // of the space misses.
    EXPECT_EQ(FindPerson("111-111-111 11", persons), persons[0].get());
    EXPECT_EQ(FindPerson("222-222-222 22", persons), persons[1].get());
    EXPECT_EQ(FindPerson("111-111-111-11", persons), nullptr);
    EXPECT_EQ(FindPerson("", persons), nullptr);
}

}  // namespace
}  // namespace veltran
