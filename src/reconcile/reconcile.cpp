#include "reconcile/reconcile.h"

#include "reconcile/checks.h"

namespace veltran {

BeneficiaryIndex IndexBeneficiaries(const PersonList& beneficiaries) {
    BeneficiaryIndex index;
    index.reserve(beneficiaries.size());
    // try_emplace keeps the first beneficiary of a number, as a front-to-back
    // search would find it.
    for (const auto& person : beneficiaries) index.try_emplace(person->StrahNomer, person.get());
    return index;
}

void Reconcile(TVeltran& result, TPredpr& predpr, int year) {
    CheckDayCounts(result, predpr);
    if (predpr.LgotnikiPerech.empty()) return;

    CheckPositionPresence(result, predpr);

    const BeneficiaryIndex index = IndexBeneficiaries(predpr.LgotnikiPerech);
    MatchPersonsFromIs(result, predpr, index);
    // Corrective and pension data cover only some persons, so a beneficiary
    // without individual data is no finding there.
    if (!result.KorrPensMode) ReportBeneficiariesNotInIs(result, predpr);

    for (auto& isPerson : predpr.LgotnikiIS) {
        const auto found = index.find(isPerson->StrahNomer);
        if (found == index.end()) continue;
        ComparePeriods(result, *isPerson, *found->second, year);
    }
}

}  // namespace veltran
