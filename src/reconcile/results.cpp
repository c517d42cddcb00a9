/*
 * Builds the reconciliation's finding records from persons and their periods, and decides whether
 * a result holds errors. Each Make function first fills the columns that place the person, through
 * PlacePerson, or those plus the short name, through NamePerson. It then copies or formats the
 * period fields that its finding shows, so dates and rates become text here. HasErrors adds the
 * day-count and presence findings to HasNamedListErrors, which in turn adds the comparison of the
 * chosen period mode.
 */
#include "reconcile/results.h"

#include "records/text.h"

namespace veltran {

namespace {

// The columns that say where the person a finding is about was read.
template <class Finding>
void PlacePerson(Finding& finding, const Person& person) {
    finding.packLabel = person.packLabel;
    finding.insuranceNumber = person.insuranceNumber;
    finding.numberInPack = person.numberInPack;
}

// Those and the person's short name.
template <class Finding>
void NamePerson(Finding& finding, const Person& person) {
    PlacePerson(finding, person);
    finding.shortName = ShortName(person);
}

}  // namespace

NameMismatch MakeNameMismatch(const Person& insured, const Person& beneficiary) {
    NameMismatch finding;
    // Only the place columns and no short name, because both sides' three name parts are copied in
    // full below.
    PlacePerson(finding, insured);
    finding.individualSurname = insured.surname;
    finding.individualFirstName = insured.firstName;
    finding.individualPatronymic = insured.patronymic;
    finding.listSurname = beneficiary.surname;
    finding.listFirstName = beneficiary.firstName;
    finding.listPatronymic = beneficiary.patronymic;
    return finding;
}

UnmatchedPerson MakeUnmatchedPerson(const Person& person) {
    UnmatchedPerson finding;
    NamePerson(finding, person);
    return finding;
}

BasisCodeMismatch MakeBasisCodeMismatch(const Person& insured, const WorkPeriod& insuredPeriod,
                                        const WorkPeriod& listPeriod) {
    BasisCodeMismatch finding;
    NamePerson(finding, insured);
    finding.individualBasis = insuredPeriod.basis;
    finding.individualPositionCode = insuredPeriod.positionCode;
    finding.listBasis = listPeriod.basis;
    finding.listPositionCode = listPeriod.positionCode;
    // Both periods have the same dates when this record is made.
    finding.start = insuredPeriod.start;
    finding.end = insuredPeriod.end;
    return finding;
}

RateFinding MakeRateFinding(const Person& insured, const WorkPeriod& insuredPeriod,
                            const WorkPeriod& listPeriod) {
    RateFinding finding;
    NamePerson(finding, insured);
    finding.individualRate = FormatFloat(insuredPeriod.rate);
    finding.listRate = FormatFloat(listPeriod.rate);
    return finding;
}

BoundaryMismatch MakeBoundaryMismatch(const Person& insured, const WorkPeriod& insuredEntry,
                                      const WorkPeriod& listEntry) {
    BoundaryMismatch finding;
    NamePerson(finding, insured);
    // The basis and code are taken from the insured side alone; CompareBoundaries makes this
    // record only when both entries have the same key, so the list side's would be equal.
    finding.individualStart = FormatDate(insuredEntry.start);
    finding.listEnd = FormatDate(listEntry.end);
    finding.individualEnd = FormatDate(insuredEntry.end);
    finding.listStart = FormatDate(listEntry.start);
    finding.basis = insuredEntry.basis;
    finding.positionCode = insuredEntry.positionCode;
    return finding;
}

UnmatchedPeriod MakeUnmatchedPeriod(const Person& person, const WorkPeriod& period) {
    UnmatchedPeriod finding;
    NamePerson(finding, person);
    finding.start = FormatDate(period.start);
    finding.end = FormatDate(period.end);
    finding.basis = period.basis;
    finding.positionCode = period.positionCode;
    // The rate stays a number here, while MakeRateFinding turns both rates into text.
    finding.rate = period.rate;
    finding.workedMonths = std::to_string(period.workedMonths);
    finding.workedDays = std::to_string(period.workedDays);
    return finding;
}

WorkedTimeMismatch MakeWorkedTimeMismatch(const Person& insured, const WorkPeriod& insuredPeriod,
                                          const WorkPeriod& listPeriod) {
    WorkedTimeMismatch finding;
    // No pack columns: only the insurance number and the short name identify the person in this
    // record and in WorkedTimeMissing.
    finding.insuranceNumber = insured.insuranceNumber;
    finding.shortName = ShortName(insured);
    finding.basis = insuredPeriod.basis;
    finding.positionCode = insuredPeriod.positionCode;
    finding.listWorked = WorkedTimeText(listPeriod);
    finding.individualWorked = WorkedTimeText(insuredPeriod);
    return finding;
}

WorkedTimeMissing MakeWorkedTimeMissing(const Person& insured, const WorkPeriod& period) {
    WorkedTimeMissing finding;
    finding.insuranceNumber = insured.insuranceNumber;
    finding.shortName = ShortName(insured);
    finding.basis = period.basis;
    finding.positionCode = period.positionCode;
    // The period passed in is the side that has the worked-time block, so the text shows what the
    // other side lacks.
    finding.worked = WorkedTimeText(period);
    // Both dates are joined by a hyphen into one column, for example FormatDate(start) + "-" +
    // FormatDate(end).
    finding.period = FormatDate(period.start) + "-" + FormatDate(period.end);
    return finding;
}

std::string WorkedTimeText(const WorkPeriod& period) {
    // Months and days stay separate numbers; 2 months and 5 days give "2 мес., 5 дн.".
    return std::to_string(period.workedMonths) + " мес., " + std::to_string(period.workedDays) +
           " дн.";
}

bool HasErrors(const ReconciliationResult& result, PeriodMode periodMode) {
    // Warnings are not errors: rateAboveOneWarnings and both worked-missing warning lists appear
    // in neither this function nor HasNamedListErrors.
    return !result.dayCountErrors.empty() || !result.missingPositions.empty() ||
           HasNamedListErrors(result, periodMode);
}

bool HasNamedListErrors(const ReconciliationResult& result, PeriodMode periodMode) {
    if (!result.personsNotInNamedList.empty() || !result.personsNotInIndividualData.empty() ||
        !result.nameMismatches.empty() || !result.basisCodeMismatches.empty() ||
        !result.workedTimeMismatches.empty() ||
        !result.workedMissingInIndividualDataErrors.empty() ||
        !result.workedMissingInNamedListErrors.empty() || !result.rateMismatches.empty()) {
        return true;
    }
    // Each period mode counts only its own comparison; the other is computed
    // but never printed nor counted.
    if (periodMode == PeriodMode::Boundary) return !result.boundaryMismatches.empty();
    if (periodMode == PeriodMode::Actual) {
        return !result.actualPeriodsNotInNamedList.empty() ||
               !result.actualPeriodsNotInIndividualData.empty();
    }
    // Any other period mode counts neither the boundary nor the actual-period findings.
    return false;
}

}  // namespace veltran
