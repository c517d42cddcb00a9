#pragma once
// The in-memory model of one run: enterprises, their staffing positions,
// persons and work periods, messages and the diagnostics of individual data.
// Plain records; the logic lives in free functions.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/dates.h"
#include "records/flat_index.h"

namespace veltran {

// How a message is printed: a warning in blue, an error in red.
enum class MessageLevel { Warning, Error };

// One message printed near the top of an enterprise's protocol.
struct Message {
    MessageLevel level = MessageLevel::Warning;
    std::string text;
};

// "blue" or "red": the colour the protocol prints a message in.
const char* ColorOf(MessageLevel level);

// One work period under special conditions, of either side. The elements
// named are those of the individual data; the named list's are in the
// glossary. The profession or post written with a period is not kept: no
// check and no page uses it, and a run holds hundreds of thousands of periods.
struct WorkPeriod {
    Date start = 0;     // ДатаНачалаПериода
    Date end = 0;       // ДатаКонцаПериода, inclusive
    std::string basis;  // the benefit basis: its codes sorted and joined with ","
    std::string positionCode;  // ПозицияСписка, the list position code, upper-cased; may be empty
    double rate = 0;                 // ДоляСтавки, the share of a full rate
    double weightedDays = 0;         // the period's days times its rate
    std::int32_t workedMonths = 0;   // actually worked: ВсеМесяцы
    std::int32_t workedDays = 0;     // actually worked: ВсеДни
    bool countedInStaffing = false;  // counted against a staffing position
    bool matched = false;            // paired in the comparison of actual periods
};

// Periods are values in one array per list: a pointer into a list is taken
// only once the list is filled.
using PeriodList = std::vector<WorkPeriod>;

// One staffing position of the List ("Позиция"), summed per (basis, code).
struct StaffingPosition {
    std::string profession;    // Профессия
    double staffingDays = 0;   // the days its staff may work in the year
    std::string basis;         // ОснованиеЛьготы, joined
    std::string positionCode;  // ПозицияСписка, upper-cased
    double staffCount = 0;     // КоличествоШтат
};

// One person: a beneficiary of a named list ("Работник") or an insured person
// of the individual data ("ИС_СЗВ-4-1").
struct Person {
    std::string surname;            // Фамилия, upper-cased
    std::string firstName;          // Имя, upper-cased
    std::string patronymic;         // Отчество, upper-cased; may be empty
    std::string insuranceNumber;    // СтраховойНомер, its 12th character a blank
    std::string packLabel;          // the pack it came in; empty for a beneficiary
    std::int32_t numberInPack = 0;  // НомерВпачке
    PeriodList periods;
    bool inIndividualData = false;  // a beneficiary found among the insured persons
    PeriodList periodsByCode;       // one per (basis, code), first day to last
    PeriodList joinedPeriods;       // actual periods: touching periods joined
};

using PersonList = std::vector<std::unique_ptr<Person>>;

// An insured person whose insurance number an earlier record of the same
// enterprise already had.
struct RepeatedNumber {
    std::string earlierPack;
    std::string earlierNumberInPack;
    std::string insuranceNumber;
    std::string laterNumberInPack;
    std::string laterPack;
    std::string laterSurname;
    std::string earlierSurname;
    std::string earlierFirstName;
    std::string laterFirstName;
    std::string earlierPatronymic;
    std::string laterPatronymic;
};

// Additional information in an insured person's record that the checker
// should look at.
struct AdditionalInfoWarning {
    std::string packLabel;
    std::string numberInPack;
    std::string shortName;
    std::string children;     // ДекретДети "ДЕТИ": child care
    std::string maternity;    // ДекретДети "ДЕКРЕТ": maternity leave
    std::string seasonal;     // ОснованиеИС "СЕЗОН": seasonal work
    std::string unpaidLeave;  // АдминистративныйОтпуск as years, months, days
    std::string penal;        // ОснованиеИС "УИК104" or "УИК": the penal system
    std::string periodsWithoutCode;  // periods that carry no code at all
    std::string insuranceNumber;
};

// One period of hours under the hours code.
struct HoursPeriod {
    Date start = 0;
    Date end = 0;
    std::string hours;    // ВыработкаВчасах/Часы
    std::string minutes;  // ВыработкаВчасах/Минуты: kept, not printed
};

// The hours a person reported under the long-service code "28-ПДРК".
struct HoursWarning {
    std::string packLabel;
    std::string shortName;
    std::int32_t numberInPack = 0;
    std::string insuranceNumber;
    std::vector<HoursPeriod> periods;
};

// One enterprise (employer): everything read for one registration number.
struct Enterprise {
    std::string name;                // НаименованиеОрганизации
    std::string registrationNumber;  // РегистрационныйНомер, РегНомер in the List
    std::string listFile;            // the List file chosen; empty when none was found
    std::vector<std::string> individualDataFiles;  // in listing order
    bool secondListFound = false;                  // another initial List had the number
    std::vector<std::unique_ptr<StaffingPosition>> positions;
    PersonList insuredPersons;  // of the individual data
    PersonList beneficiaries;   // of the named lists
    double navigationDays = 0;  // days of the navigation periods in the year
    double heatingDays = 0;     // days of the heating seasons in the year
    std::vector<AdditionalInfoWarning> additionalInfoWarnings;
    std::vector<HoursWarning> hoursWarnings;
    std::vector<Message> messages;
    std::vector<RepeatedNumber> repeatedNumbers;
};

using EnterpriseList = std::vector<std::unique_ptr<Enterprise>>;

// --- Messages -------------------------------------------------------------

void AddMessage(Enterprise& enterprise, MessageLevel level, std::string text);

// --- Persons --------------------------------------------------------------

// Surname, a blank, the first letter of the first name and ".", then the first
// letter of the patronymic and "." when there is one.
std::string ShortName(const Person& person);

// --- Diagnostics constructors ---------------------------------------------

RepeatedNumber MakeRepeatedNumber(const Person& earlier, const std::string& packLabel,
                                  const std::string& numberInPack, const std::string& surname,
                                  const std::string& firstName, const std::string& patronymic);
AdditionalInfoWarning MakeAdditionalInfoWarning(const Person& person, std::string children,
                                                std::string maternity, std::string seasonal,
                                                std::string unpaidLeave, std::string penal,
                                                std::string periodsNoCode);
HoursWarning MakeHoursWarning(const Person& person);

// --- Days and periods -----------------------------------------------------

// The period states actually-worked months or days.
bool HasWorkedTime(const WorkPeriod& period);

// (end - start + 1) x factor, stored in the period's weightedDays and returned.
double SetWeightedDays(WorkPeriod& period, Date start, Date end, double factor);

// Staffing days of one List position. `end` is 0 when the position has no end.
double StaffingDays(int year, const std::string& code, Date start, Date end, double staffCount,
                    double heatingDays, double navigationDays);

// -1, 0 or 1 by the whole-day start dates.
int ComparePeriodsByStart(const WorkPeriod& a, const WorkPeriod& b);

// A copy with both marks cleared.
WorkPeriod CopyPeriod(const WorkPeriod& period);

// First position with this basis and the code upper-cased; nullptr when none.
StaffingPosition* FindPosition(const std::string& basis, const std::string& positionCode,
                               const std::vector<std::unique_ptr<StaffingPosition>>& positions);

// First person with this insurance number; nullptr when none.
Person* FindPerson(const std::string& insuranceNumber, const PersonList& persons);

// Persons by insurance number, each number to the first person added with it:
// the answers of FindPerson without a scan per lookup. The persons must stay
// where they are, with their numbers, while they are indexed.
struct InsuranceNumberOf {
    std::string_view operator()(const Person* person) const { return person->insuranceNumber; }
};
using PersonIndex =
    FlatIndex<std::string_view, Person*, InsuranceNumberOf, std::hash<std::string_view>>;
PersonIndex IndexPersons(const PersonList& persons);

// One entry per (basis, code) spanning the earliest start and latest end.
void BuildPeriodsByCode(Person& person);

// Fills joinedPeriods from the periods taken by their start (stable):
// contiguous periods of one kind joined, entries with identical dates
// combined. The periods keep their order.
void BuildPeriodsJoined(Person& person);

}  // namespace veltran
