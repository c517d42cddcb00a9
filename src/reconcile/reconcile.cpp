#include "reconcile/reconcile.h"

#include "reconcile/checks.h"

namespace veltran {

BeneficiaryIndex IndexBeneficiaries(const PersonList& beneficiaries) {
    BeneficiaryIndex index;
    index.reserve(beneficiaries.size());
    // try_emplace keeps the first beneficiary of a number, as a front-to-back
    // search would find it.
    for (const auto& person : beneficiaries)
        index.try_emplace(person->insuranceNumber, person.get());
    return index;
}

void Reconcile(ReconciliationResult& result, Enterprise& enterprise, int year) {
    CheckDayCounts(result, enterprise);
    if (enterprise.beneficiaries.empty()) return;

    CheckPositionPresence(result, enterprise);

    const BeneficiaryIndex index = IndexBeneficiaries(enterprise.beneficiaries);
    MatchInsuredPersons(result, enterprise, index);
    // Corrective and pension data cover only some persons, so a beneficiary
    // without individual data is no finding there.
    if (!result.correctivePensionMode) ReportBeneficiariesNotInIndividualData(result, enterprise);

    for (auto& insured : enterprise.insuredPersons) {
        const auto found = index.find(insured->insuranceNumber);
        if (found == index.end()) continue;
        ComparePeriods(result, *insured, *found->second, year);
    }
}

}  // namespace veltran
