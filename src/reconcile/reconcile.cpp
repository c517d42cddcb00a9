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

// The arrays of a pair's derived periods, passed on from pair to pair so that
// a pair allocates none. An array grown large, for a person with very many
// periods, is let go with its pair.
class DerivedPeriodArrays {
public:
    // Gives the person's empty lists the arrays kept for its side (0 or 1).
    void Lend(Person& person, std::size_t side) {
        if (person.periodsByCode.empty()) person.periodsByCode.swap(byCode_[side]);
        if (person.joinedPeriods.empty()) person.joinedPeriods.swap(joined_[side]);
    }
    // Empties the person's lists and keeps their arrays for the next pair.
    void TakeBack(Person& person, std::size_t side) {
        Keep(person.periodsByCode, byCode_[side]);
        Keep(person.joinedPeriods, joined_[side]);
    }

private:
    static constexpr std::size_t kLargestKept = 1024;
    static void Keep(PeriodList& used, PeriodList& kept) {
        used.clear();
        if (used.capacity() <= kLargestKept) used.swap(kept);
        PeriodList().swap(used);
    }
    PeriodList byCode_[2];
    PeriodList joined_[2];
};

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

    // The derived periods of a pair exist while it is compared: nothing else
    // reads them, and a large enterprise need not hold them all.
    DerivedPeriodArrays arrays;
    ForEachPair(enterprise, index, [&](Person& insured, Person& beneficiary) {
        Person* const pair[] = {&insured, &beneficiary};
        for (std::size_t side = 0; side < 2; ++side) {
            if (!pair[side]->periodsByCode.empty()) continue;
            arrays.Lend(*pair[side], side);
            BuildPeriodsByCode(*pair[side]);
        }
        ComparePeriods(result, insured, beneficiary, year);
        for (std::size_t side = 0; side < 2; ++side) arrays.TakeBack(*pair[side], side);
    });
    LetListsReplay(result, enterprise, year);
}

}  // namespace veltran
