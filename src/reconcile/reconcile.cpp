#include "reconcile/reconcile.h"

#include <type_traits>

#include "reconcile/checks.h"

namespace veltran {

namespace {

// Calls `fn` with each insured person that has a beneficiary, and that
// beneficiary, in the order of the individual data.
template <class Fn>
void ForEachPair(const Enterprise& enterprise, const BeneficiaryIndex& index, Fn&& fn) {
    for (const auto& insured : enterprise.insuredPersons) {
        if (Person* const* found = index.Find(insured->insuranceNumber)) fn(*insured, **found);
    }
}

// Gives each list that did not keep its findings the means to make them
// again: the periods of equal dates of every pair compared once more, the
// findings of that list going to the visitor, all others only counted.
void LetListsReplay(ReconciliationResult& result, const Enterprise& enterprise, int year) {
    ForEachPeriodFindingList([&](auto member) {
        auto& list = result.*member;
        if (list.Kept()) return;
        using List = std::remove_reference_t<decltype(list)>;
        list.SetReplay([&enterprise, year, member](const typename List::Visitor& visit) {
            ReconciliationResult scratch;
            ForEachPeriodFindingList([&](auto other) { (scratch.*other).SetLimit(0); });
            (scratch.*member).VisitInstead(&visit);
            ForEachPair(enterprise, IndexPersons(enterprise.beneficiaries),
                        [&](const Person& insured, const Person& beneficiary) {
                            ComparePeriodsOfEqualDates(scratch, insured, beneficiary, year);
                        });
        });
    });
}

}  // namespace

void Reconcile(ReconciliationResult& result, Enterprise& enterprise, int year) {
    CheckDayCounts(result, enterprise);
    if (enterprise.beneficiaries.empty()) return;

    CheckPositionPresence(result, enterprise);

    const BeneficiaryIndex index = IndexPersons(enterprise.beneficiaries);
    MatchInsuredPersons(result, enterprise, index);
    // Corrective and pension data cover only some persons, so a beneficiary
    // without individual data is no finding there.
    if (!result.correctivePensionMode) ReportBeneficiariesNotInIndividualData(result, enterprise);

    ForEachPair(enterprise, index, [&](Person& insured, Person& beneficiary) {
        // The derived periods of a pair exist while it is compared: nothing
        // else reads them, and a large enterprise need not hold them all.
        for (Person* person : {&insured, &beneficiary}) {
            if (person->periodsByCode.empty()) BuildPeriodsByCode(*person);
        }
        ComparePeriods(result, insured, beneficiary, year);
        for (Person* person : {&insured, &beneficiary}) {
            PeriodList().swap(person->periodsByCode);
            PeriodList().swap(person->joinedPeriods);
        }
    });
    LetListsReplay(result, enterprise, year);
}

}  // namespace veltran
