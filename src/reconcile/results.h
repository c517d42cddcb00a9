#pragma once
// The findings of one enterprise's reconciliation. Every record copies, when it
// is made, the texts and numbers the protocol prints, already formatted.

#include <cstdint>
#include <string>
#include <vector>

#include "reconcile/finding_list.h"
#include "records/modes.h"
#include "records/records.h"

namespace veltran {

// Staffing days of a position against the days of the insured persons' periods.
struct DayCountError {
    std::string basis;
    std::string positionCode;
    double staffingDays = 0;
    double individualDays = 0;
    double difference = 0;
    double staffCount = 0;
    std::int32_t insuredCount = 0;
};

// An insured person's period whose basis and code have no staffing position.
struct MissingPosition {
    std::string packLabel;
    std::int32_t numberInPack = 0;
    std::string insuranceNumber;
    std::string shortName;
    std::string basis;
    std::string positionCode;
};

// Names that differ between the insured person and the beneficiary.
struct NameMismatch {
    std::string packLabel;
    std::string insuranceNumber;
    std::int32_t numberInPack = 0;
    std::string individualSurname;
    std::string individualFirstName;
    std::string listSurname;
    std::string individualPatronymic;
    std::string listPatronymic;
    std::string listFirstName;
};
NameMismatch MakeNameMismatch(const Person& insured, const Person& beneficiary);

// A person missing on the other side, with the periods it has (not owned).
struct UnmatchedPerson {
    std::string packLabel;
    std::string shortName;
    std::int32_t numberInPack = 0;
    std::string insuranceNumber;
    std::vector<const WorkPeriod*> periods;
};
UnmatchedPerson MakeUnmatchedPerson(const Person& person);

// Same dates, different basis or code.
struct BasisCodeMismatch {
    std::string packLabel;
    std::string insuranceNumber;
    std::int32_t numberInPack = 0;
    std::string shortName;
    std::string individualBasis;
    std::string listPositionCode;
    std::string individualPositionCode;
    std::string listBasis;
    Date start = 0;
    Date end = 0;
};
BasisCodeMismatch MakeBasisCodeMismatch(const Person& insured, const WorkPeriod& insuredPeriod,
                                        const WorkPeriod& listPeriod);

// Rate shares that differ, or a named-list rate above one.
struct RateFinding {
    std::string packLabel;
    std::string shortName;
    std::int32_t numberInPack = 0;
    std::string individualRate;
    std::string insuranceNumber;
    std::string listRate;
};
RateFinding MakeRateFinding(const Person& insured, const WorkPeriod& insuredPeriod,
                            const WorkPeriod& listPeriod);

// Boundary periods of one key that differ.
struct BoundaryMismatch {
    std::string packLabel;
    std::string shortName;
    std::int32_t numberInPack = 0;
    std::string individualStart;
    std::string insuranceNumber;
    std::string listEnd;
    std::string individualEnd;
    std::string listStart;
    std::string basis;
    std::string positionCode;
};
BoundaryMismatch MakeBoundaryMismatch(const Person& insured, const WorkPeriod& insuredEntry,
                                      const WorkPeriod& listEntry);

// An actual period of one side that the other side lacks.
struct UnmatchedPeriod {
    std::string packLabel;
    std::string shortName;
    std::int32_t numberInPack = 0;
    std::string start;
    std::string insuranceNumber;
    std::string end;
    std::string basis;
    std::string positionCode;
    double rate = 0;
    std::string workedMonths;
    std::string workedDays;
};
UnmatchedPeriod MakeUnmatchedPeriod(const Person& person, const WorkPeriod& period);

// Actually-worked time that differs.
struct WorkedTimeMismatch {
    std::string insuranceNumber;
    std::string shortName;
    std::string basis;
    std::string positionCode;
    std::string listWorked;
    std::string individualWorked;
};
WorkedTimeMismatch MakeWorkedTimeMismatch(const Person& insured, const WorkPeriod& insuredPeriod,
                                          const WorkPeriod& listPeriod);

// Actually-worked time given on one side only.
struct WorkedTimeMissing {
    std::string insuranceNumber;
    std::string shortName;
    std::string basis;
    std::string positionCode;
    std::string worked;
    std::string period;
};
WorkedTimeMissing MakeWorkedTimeMissing(const Person& insured, const WorkPeriod& period);

// "3 мес., 12 дн."
std::string WorkedTimeText(const WorkPeriod& period);

// The result set of one enterprise. The lists of FindingList are those of
// comparing periods of equal dates, which may be too many to keep.
struct ReconciliationResult {
    bool correctivePensionMode = false;
    std::vector<DayCountError> dayCountErrors;
    std::vector<MissingPosition> missingPositions;
    std::vector<NameMismatch> nameMismatches;
    FindingList<BasisCodeMismatch> basisCodeMismatches;
    std::vector<BoundaryMismatch> boundaryMismatches;
    FindingList<RateFinding> rateMismatches;
    FindingList<WorkedTimeMismatch> workedTimeMismatches;
    FindingList<WorkedTimeMissing> workedMissingInIndividualDataWarnings;
    FindingList<WorkedTimeMissing> workedMissingInNamedListWarnings;
    FindingList<WorkedTimeMissing> workedMissingInIndividualDataErrors;
    FindingList<WorkedTimeMissing> workedMissingInNamedListErrors;
    FindingList<RateFinding> rateAboveOneWarnings;
    std::vector<UnmatchedPerson> personsNotInNamedList;
    std::vector<UnmatchedPerson> personsNotInIndividualData;
    std::vector<UnmatchedPeriod> actualPeriodsNotInNamedList;
    std::vector<UnmatchedPeriod> actualPeriodsNotInIndividualData;
};

// Calls `fn` with each FindingList member of ReconciliationResult, as a
// pointer to member.
template <class Fn>
void ForEachPeriodFindingList(Fn&& fn) {
    fn(&ReconciliationResult::basisCodeMismatches);
    fn(&ReconciliationResult::rateMismatches);
    fn(&ReconciliationResult::workedTimeMismatches);
    fn(&ReconciliationResult::workedMissingInIndividualDataWarnings);
    fn(&ReconciliationResult::workedMissingInNamedListWarnings);
    fn(&ReconciliationResult::workedMissingInIndividualDataErrors);
    fn(&ReconciliationResult::workedMissingInNamedListErrors);
    fn(&ReconciliationResult::rateAboveOneWarnings);
}

// Errors of the period mode (each mode counts only its own comparison);
// warnings never count.
bool HasErrors(const ReconciliationResult& result, PeriodMode periodMode);

// The errors of the comparison with the named list alone: its section of the
// protocol is printed exactly when there are some.
bool HasNamedListErrors(const ReconciliationResult& result, PeriodMode periodMode);

}  // namespace veltran
