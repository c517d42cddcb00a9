// Person matching between the individual data and the named list.

#include "reconcile/checks.h"

namespace veltran {

namespace {

TRezStrahOsnKod PersonWithPeriods(const TLgotnik& person) {
    TRezStrahOsnKod rez = MakeRezStrahOsnKod(person);
    rez.Periods.reserve(person.Periods.size());
    for (const auto& period : person.Periods) rez.Periods.push_back(period.get());
    return rez;
}

}  // namespace

void MatchPersonsFromIs(TVeltran& result, const TPredpr& predpr, const BeneficiaryIndex& index) {
    for (const auto& isPerson : predpr.LgotnikiIS) {
        const auto found = index.find(isPerson->StrahNomer);
        if (found == index.end()) {
            result.PersonsNotInNamedList.push_back(PersonWithPeriods(*isPerson));
            continue;
        }
        TLgotnik& beneficiary = *found->second;
        // The full names are compared joined, so a letter that one side put
        // at the end of the surname and the other at the start of the first
        // name is no finding.
        if (isPerson->Familia + isPerson->Imya + isPerson->Otchestvo !=
            beneficiary.Familia + beneficiary.Imya + beneficiary.Otchestvo) {
            result.NameMismatches.push_back(MakeRezFIO(*isPerson, beneficiary));
        }
        beneficiary.InIS = true;
    }
}

void ReportBeneficiariesNotInIs(TVeltran& result, const TPredpr& predpr) {
    for (const auto& beneficiary : predpr.LgotnikiPerech) {
        if (!beneficiary->InIS) result.PersonsNotInIs.push_back(PersonWithPeriods(*beneficiary));
    }
}

}  // namespace veltran
