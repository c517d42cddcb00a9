// Person matching between the individual data and the named list.

#include "reconcile/checks.h"

namespace veltran {

namespace {

UnmatchedPerson PersonWithPeriods(const Person& person) {
    UnmatchedPerson rez = MakeUnmatchedPerson(person);
    rez.periods.reserve(person.periods.size());
    for (const auto& period : person.periods) rez.periods.push_back(period.get());
    return rez;
}

}  // namespace

void MatchInsuredPersons(ReconciliationResult& result, const Enterprise& enterprise,
                         const BeneficiaryIndex& index) {
    for (const auto& insured : enterprise.insuredPersons) {
        const auto found = index.find(insured->insuranceNumber);
        if (found == index.end()) {
            result.personsNotInNamedList.push_back(PersonWithPeriods(*insured));
            continue;
        }
        Person& beneficiary = *found->second;
        // The full names are compared joined, so a letter that one side put
        // at the end of the surname and the other at the start of the first
        // name is no finding.
        if (insured->surname + insured->firstName + insured->patronymic !=
            beneficiary.surname + beneficiary.firstName + beneficiary.patronymic) {
            result.nameMismatches.push_back(MakeNameMismatch(*insured, beneficiary));
        }
        beneficiary.inIndividualData = true;
    }
}

void ReportBeneficiariesNotInIndividualData(ReconciliationResult& result,
                                            const Enterprise& enterprise) {
    for (const auto& beneficiary : enterprise.beneficiaries) {
        if (!beneficiary->inIndividualData)
            result.personsNotInIndividualData.push_back(PersonWithPeriods(*beneficiary));
    }
}

}  // namespace veltran
