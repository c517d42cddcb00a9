#pragma once
// The in-memory model of one run: enterprises, their staffing positions,
// persons and work periods, messages and the diagnostics of individual data.
// Plain records; the logic lives in free functions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/dates.h"

namespace veltran {

// One message printed near the top of an enterprise's protocol.
// How a message is printed: a warning in blue, an error in red.
enum class MessageLevel { Warning, Error };

struct Message {
    MessageLevel level = MessageLevel::Warning;
    std::string text;
};

// "blue" or "red": the colour the protocol prints a message in.
const char* ColorOf(MessageLevel level);

// One work period under special conditions.
struct WorkPeriod {
    std::string profession;
    Date start = 0;
    Date end = 0;                    // inclusive
    std::string basis;               // benefit basis text: codes sorted, joined with ","
    std::string positionCode;        // list position code, upper-cased; may be empty
    double rate = 0;                 // rate share
    bool countedInStaffing = false;  // counted against a staffing position
    double weightedDays = 0;         // weighted days
    bool matched = false;            // matched in the actual-period comparison
    std::int32_t workedMonths = 0;
    std::int32_t workedDays = 0;
};

using PeriodList = std::vector<std::unique_ptr<WorkPeriod>>;

// One staffing position of the List, aggregated per (basis, positionCode).
struct StaffingPosition {
    std::string profession;
    double staffingDays = 0;  // staffing days
    std::string basis;
    std::string positionCode;
    double staffCount = 0;  // staff count
};

// One person: a beneficiary of a named list or an insured person of the
// individual data.
struct Person {
    std::string surname;          // upper-cased
    std::string firstName;        // upper-cased
    std::string patronymic;       // upper-cased; may be empty
    std::string insuranceNumber;  // 12th character replaced by a blank
    std::string packLabel;        // pack label; empty for a beneficiary
    std::int32_t numberInPack = 0;
    PeriodList periods;
    bool inIndividualData = false;  // beneficiary found among the insured persons
    PeriodList periodsByCode;
    PeriodList joinedPeriods;
};

using PersonList = std::vector<std::unique_ptr<Person>>;

// An insured person whose insurance number was already taken by an earlier
// record of the same enterprise.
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

// Additional information found in an insured person's record.
struct AdditionalInfoWarning {
    std::string packLabel;
    std::string numberInPack;
    std::string shortName;
    std::string children;
    std::string maternity;
    std::string seasonal;
    std::string unpaidLeave;
    std::string penal;
    std::string periodsWithoutCode;
    std::string insuranceNumber;
};

struct HoursPeriod {
    Date start = 0;
    Date end = 0;
    std::string hours;
    std::string minutes;  // kept, not printed
};

// Hours reported under the long-service basis "28-ПДРК".
struct HoursWarning {
    std::string packLabel;
    std::string shortName;
    std::int32_t numberInPack = 0;
    std::string insuranceNumber;
    std::vector<HoursPeriod> periods;
};

// One enterprise: everything read for one registration number.
struct Enterprise {
    std::string name;
    std::string registrationNumber;
    std::string listFile;  // chosen List file; empty when none was found
    std::vector<std::string> individualDataFiles;
    bool secondListFound = false;
    std::vector<std::unique_ptr<StaffingPosition>> positions;
    PersonList insuredPersons;
    PersonList beneficiaries;
    double navigationDays = 0;
    double heatingDays = 0;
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

// (end - start + 1) x factor, stored in the period's weightedDays and returned.
double SetWeightedDays(WorkPeriod& period, Date start, Date end, double factor);

// Staffing days of one List position. `end` is 0 when the position has no end.
double StaffingDays(int year, const std::string& code, Date start, Date end, double staffCount,
                    double heatingDays, double navigationDays);

// -1, 0 or 1 by the whole-day start dates.
int ComparePeriodsByStart(const WorkPeriod& a, const WorkPeriod& b);

// A copy with both marks cleared.
std::unique_ptr<WorkPeriod> CopyPeriod(const WorkPeriod& period);

// First position with this basis and the code upper-cased; nullptr when none.
StaffingPosition* FindPosition(const std::string& basis, const std::string& positionCode,
                               const std::vector<std::unique_ptr<StaffingPosition>>& positions);

// First person with this insurance number; nullptr when none.
Person* FindPerson(const std::string& insuranceNumber, const PersonList& persons);

// One entry per (basis, code) spanning the earliest start and latest end.
void BuildPeriodsByCode(Person& person);

// Sorts Periods in place (stable) and fills joinedPeriods: contiguous periods
// of one kind joined, entries with identical dates combined.
void BuildPeriodsJoined(Person& person);

}  // namespace veltran
