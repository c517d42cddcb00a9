/*
 * Builds small enterprises in memory for the reconciliation tests. Spec structs carry defaults, so
 * a test names only the fields it cares about with designated initializers. AddPerson and
 * AddPosition turn specs into heap-owned records, append them to an enterprise list, and hand back
 * a reference for later assertions. BuildAllPeriodsByCode has to run after all persons are added
 * and before any comparison that reads periodsByCode.
 */
#pragma once
// Small in-memory enterprises for the reconciliation tests: persons, periods
// and staffing positions built directly, without any input file.

#include <memory>
#include <string>
#include <vector>

#include "records/dates.h"
#include "records/records.h"

namespace veltran::test {

// Takes day first and month second, with the year defaulting to 2010, and reorders them for
// MakeDate; Day(31, 12) is the last day of 2010.
inline Date Day(int day, int month, int year = 2010) {
    return MakeDate(year, month, day);
}

// Every field defaults to zero or empty except rate, which is 1.0, so a period spec that names no
// rate counts as a full rate.
struct PeriodSpec {
    Date start = 0;
    Date end = 0;
    std::string basis{};
    std::string positionCode{};
    double rate = 1.0;
    double weightedDays = 0;
    std::int32_t workedMonths = 0;
    std::int32_t workedDays = 0;
};

inline WorkPeriod MakePeriod(const PeriodSpec& fields) {
    WorkPeriod period;
    period.start = fields.start;
    period.end = fields.end;
    period.basis = fields.basis;
    period.positionCode = fields.positionCode;
    period.rate = fields.rate;
    period.weightedDays = fields.weightedDays;
    period.workedMonths = fields.workedMonths;
    period.workedDays = fields.workedDays;
    return period;
}

// Each person gets the same full name unless the spec overrides it, so an insured person and a
// beneficiary built from specs that set only insuranceNumber have equal names.
struct PersonSpec {
    std::string insuranceNumber{};
    std::string surname = "ИВАНОВ";
    std::string firstName = "ИВАН";
    std::string patronymic = "ИВАНОВИЧ";
    std::vector<PeriodSpec> periods{};
    std::string packLabel{};
    std::int32_t numberInPack = 0;
};

// The Person is created with make_unique and its owning pointer is moved into the list. The
// returned reference therefore points at the heap object and stays valid when the list later
// grows.
inline Person& AddPerson(PersonList& persons, const PersonSpec& fields) {
    auto person = std::make_unique<Person>();
    person->surname = fields.surname;
    person->firstName = fields.firstName;
    person->patronymic = fields.patronymic;
    person->insuranceNumber = fields.insuranceNumber;
    person->packLabel = fields.packLabel;
    person->numberInPack = fields.numberInPack;
    // Only the raw periods are filled here; periodsByCode stays empty until BuildPeriodsByCode
    // runs.
    for (const auto& period : fields.periods) person->periods.push_back(MakePeriod(period));
    persons.push_back(std::move(person));
    return *persons.back();
}

// staffCount defaults to 1 and is stored unchanged; the day-count test copies it into its finding.
inline StaffingPosition& AddPosition(Enterprise& enterprise, std::string basis,
                                     std::string positionCode, double staffingDays,
                                     double staffCount = 1) {
    auto position = std::make_unique<StaffingPosition>();
    position->basis = std::move(basis);
    position->positionCode = std::move(positionCode);
    position->staffingDays = staffingDays;
    position->staffCount = staffCount;
    enterprise.positions.push_back(std::move(position));
    return *enterprise.positions.back();
}

// What the run driver does before Reconcile.
inline void BuildAllPeriodsByCode(Enterprise& enterprise) {
    // Both lists are covered, since the period comparison reads periodsByCode on the insured side
    // and on the beneficiary side.
    for (auto& person : enterprise.insuredPersons) BuildPeriodsByCode(*person);
    for (auto& person : enterprise.beneficiaries) BuildPeriodsByCode(*person);
}

}  // namespace veltran::test
