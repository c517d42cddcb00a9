#include "reconcile/results.h"

#include "records/text.h"

namespace veltran {

NameMismatch MakeNameMismatch(const Person& insured, const Person& beneficiary) {
    NameMismatch rez;
    rez.packLabel = insured.packLabel;
    rez.insuranceNumber = insured.insuranceNumber;
    rez.numberInPack = insured.numberInPack;
    rez.individualSurname = insured.surname;
    rez.individualFirstName = insured.firstName;
    rez.individualPatronymic = insured.patronymic;
    rez.listSurname = beneficiary.surname;
    rez.listFirstName = beneficiary.firstName;
    rez.listPatronymic = beneficiary.patronymic;
    return rez;
}

UnmatchedPerson MakeUnmatchedPerson(const Person& person) {
    UnmatchedPerson rez;
    rez.packLabel = person.packLabel;
    rez.shortName = ShortName(person);
    rez.numberInPack = person.numberInPack;
    rez.insuranceNumber = person.insuranceNumber;
    return rez;
}

BasisCodeMismatch MakeBasisCodeMismatch(const Person& insured, const WorkPeriod& insuredPeriod,
                                        const WorkPeriod& listPeriod) {
    BasisCodeMismatch rez;
    rez.packLabel = insured.packLabel;
    rez.insuranceNumber = insured.insuranceNumber;
    rez.numberInPack = insured.numberInPack;
    rez.shortName = ShortName(insured);
    rez.individualBasis = insuredPeriod.basis;
    rez.individualPositionCode = insuredPeriod.positionCode;
    rez.listBasis = listPeriod.basis;
    rez.listPositionCode = listPeriod.positionCode;
    // Both periods have the same dates when this record is made.
    rez.start = insuredPeriod.start;
    rez.end = insuredPeriod.end;
    return rez;
}

RateFinding MakeRateFinding(const Person& insured, const WorkPeriod& insuredPeriod,
                            const WorkPeriod& listPeriod) {
    RateFinding rez;
    rez.packLabel = insured.packLabel;
    rez.shortName = ShortName(insured);
    rez.numberInPack = insured.numberInPack;
    rez.individualRate = FormatFloat(insuredPeriod.rate);
    rez.insuranceNumber = insured.insuranceNumber;
    rez.listRate = FormatFloat(listPeriod.rate);
    return rez;
}

BoundaryMismatch MakeBoundaryMismatch(const Person& insured, const WorkPeriod& insuredEntry,
                                      const WorkPeriod& listEntry) {
    BoundaryMismatch rez;
    rez.packLabel = insured.packLabel;
    rez.shortName = ShortName(insured);
    rez.numberInPack = insured.numberInPack;
    rez.individualStart = FormatDate(insuredEntry.start);
    rez.insuranceNumber = insured.insuranceNumber;
    rez.listEnd = FormatDate(listEntry.end);
    rez.individualEnd = FormatDate(insuredEntry.end);
    rez.listStart = FormatDate(listEntry.start);
    rez.basis = insuredEntry.basis;
    rez.positionCode = insuredEntry.positionCode;
    return rez;
}

UnmatchedPeriod MakeUnmatchedPeriod(const Person& person, const WorkPeriod& period) {
    UnmatchedPeriod rez;
    rez.packLabel = person.packLabel;
    rez.shortName = ShortName(person);
    rez.numberInPack = person.numberInPack;
    rez.start = FormatDate(period.start);
    rez.insuranceNumber = person.insuranceNumber;
    rez.end = FormatDate(period.end);
    rez.basis = period.basis;
    rez.positionCode = period.positionCode;
    rez.rate = period.rate;
    rez.workedMonths = std::to_string(period.workedMonths);
    rez.workedDays = std::to_string(period.workedDays);
    return rez;
}

WorkedTimeMismatch MakeWorkedTimeMismatch(const Person& insured, const WorkPeriod& insuredPeriod,
                                          const WorkPeriod& listPeriod) {
    WorkedTimeMismatch rez;
    rez.insuranceNumber = insured.insuranceNumber;
    rez.shortName = ShortName(insured);
    rez.basis = insuredPeriod.basis;
    rez.positionCode = insuredPeriod.positionCode;
    rez.listWorked = WorkedTimeText(listPeriod);
    rez.individualWorked = WorkedTimeText(insuredPeriod);
    return rez;
}

WorkedTimeMissing MakeWorkedTimeMissing(const Person& insured, const WorkPeriod& period) {
    WorkedTimeMissing rez;
    rez.insuranceNumber = insured.insuranceNumber;
    rez.shortName = ShortName(insured);
    rez.basis = period.basis;
    rez.positionCode = period.positionCode;
    rez.worked = WorkedTimeText(period);
    rez.period = FormatDate(period.start) + "-" + FormatDate(period.end);
    return rez;
}

std::string WorkedTimeText(const WorkPeriod& period) {
    return std::to_string(period.workedMonths) + " мес., " + std::to_string(period.workedDays) +
           " дн.";
}

bool HasErrors(const ReconciliationResult& result, PeriodMode periodMode) {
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
    return false;
}

}  // namespace veltran
