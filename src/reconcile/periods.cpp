// Period comparison of one insured person with its beneficiary. Each pass
// searches the other side's few periods front to back, or looks many up by
// key, so that a person with very many periods costs what its findings cost.

#include <functional>
#include <string_view>
#include <vector>

#include "reconcile/checks.h"
#include "records/codes.h"
#include "records/flat_index.h"

namespace veltran {

namespace {

// Up to this many periods on the named list's side a pass searches them;
// beyond it, it indexes them. Both find the same periods in the same order.
constexpr std::size_t kScanLimit = 24;

bool SameDates(const WorkPeriod& a, const WorkPeriod& b) {
    return a.start == b.start && a.end == b.end;
}

bool SameKey(const WorkPeriod& a, const WorkPeriod& b) {
    return a.basis == b.basis && a.positionCode == b.positionCode;
}

// A period's first and last day, and optionally its basis and code, and the
// class of its rate (see RatesAgree: a full rate or more, else the share).
struct PeriodKey {
    Date start = 0;
    Date end = 0;
    std::string_view basis;
    std::string_view positionCode;
    bool fullRate = false;
    double rate = 0;
    bool operator==(const PeriodKey&) const = default;
};

struct PeriodKeyHash {
    std::size_t operator()(const PeriodKey& key) const {
        const std::hash<std::string_view> text;
        std::size_t h = HashCombine(HashNumber(key.start), HashNumber(key.end));
        h = HashCombine(h, text(key.basis));
        h = HashCombine(h, text(key.positionCode));
        return HashCombine(h, key.fullRate ? 1 : HashNumber(key.rate));
    }
};

PeriodKey DatesOf(const WorkPeriod& p) {
    return {p.start, p.end, {}, {}, false, 0};
}

PeriodKey DatesAndCodeOf(const WorkPeriod& p) {
    return {p.start, p.end, p.basis, p.positionCode, false, 0};
}

PeriodKey DatesCodeAndRateOf(const WorkPeriod& p) {
    PeriodKey key = DatesAndCodeOf(p);
    key.fullRate = p.rate >= 1.0;
    if (!key.fullRate) key.rate = p.rate;
    return key;
}

PeriodKey CodeOf(const WorkPeriod& p) {
    return {0, 0, p.basis, p.positionCode, false, 0};
}

// The periods of one list by key, each key to its periods in list order,
// linked through one array: many periods cost no allocation per key.
class PeriodsByKey {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    using KeyFunction = PeriodKey (*)(const WorkPeriod&);

    PeriodsByKey(const PeriodList& periods, KeyFunction keyOf)
        : index_(KeyOfChain{&periods, keyOf}), next_(periods.size(), kNone) {
        index_.Reserve(periods.size());
        for (std::size_t i = 0; i < periods.size(); ++i) {
            auto [chain, added] = index_.TryAdd(Chain{i, i, i});
            if (added) continue;
            next_[chain->last] = i;
            chain->last = i;
        }
    }

    // The position of the key's first period in the list; kNone when none.
    std::size_t First(const PeriodKey& key) const {
        const Chain* chain = index_.Find(key);
        return chain ? chain->keyed : kNone;
    }
    std::size_t Next(std::size_t position) const { return next_[position]; }

    // The key's first period not taken yet, taken now; kNone when none is left.
    std::size_t Take(const PeriodKey& key) {
        Chain* chain = index_.Find(key);
        if (!chain || chain->head == kNone) return kNone;
        const std::size_t taken = chain->head;
        chain->head = next_[taken];
        return taken;
    }

private:
    struct Chain {
        std::size_t keyed = 0;  // the first period, which gives the key
        std::size_t head = 0;   // the first not taken
        std::size_t last = 0;
    };
    struct KeyOfChain {
        const PeriodList* periods = nullptr;
        KeyFunction keyOf = nullptr;
        PeriodKey operator()(const Chain& chain) const { return keyOf((*periods)[chain.keyed]); }
    };

    FlatIndex<PeriodKey, Chain, KeyOfChain, PeriodKeyHash> index_;
    std::vector<std::size_t> next_;
};

}  // namespace

// Pass 1: periods of equal dates. Those that also agree in basis and code get
// the rate share and actually-worked checks; the others are a basis/code
// mismatch, unless the named list holds an exact twin of the insured person's
// period, which is checked in its own turn.
void ComparePeriodsOfEqualDates(ReconciliationResult& result, const Person& insured,
                                const Person& beneficiary, int year) {
    auto compare = [&](const WorkPeriod& insuredPeriod, const WorkPeriod& listPeriod, bool twin) {
        if (SameKey(insuredPeriod, listPeriod)) {
            CheckRateShare(result, insured, insuredPeriod, listPeriod);
            CheckWorkedTime(result, insured, insuredPeriod, listPeriod, year);
        } else if (!twin) {
            result.basisCodeMismatches.Add(
                [&] { return MakeBasisCodeMismatch(insured, insuredPeriod, listPeriod); });
        }
    };
    if (beneficiary.periods.size() <= kScanLimit) {
        for (const auto& insuredPeriod : insured.periods) {
            bool twin = false;
            for (const auto& other : beneficiary.periods) {
                if (SameDates(other, insuredPeriod) && SameKey(other, insuredPeriod)) {
                    twin = true;
                    break;
                }
            }
            for (const auto& listPeriod : beneficiary.periods) {
                if (SameDates(insuredPeriod, listPeriod)) compare(insuredPeriod, listPeriod, twin);
            }
        }
        return;
    }
    // The named list's periods by dates, each key to its periods in order. A
    // twin has the same dates, so it is among them.
    const PeriodList& listPeriods = beneficiary.periods;
    PeriodsByKey byDates(listPeriods, DatesOf);
    constexpr std::size_t kNone = PeriodsByKey::kNone;
    for (const auto& insuredPeriod : insured.periods) {
        const std::size_t first = byDates.First(DatesOf(insuredPeriod));
        bool twin = false;
        for (std::size_t i = first; i != kNone; i = byDates.Next(i)) {
            if (SameKey(listPeriods[i], insuredPeriod)) {
                twin = true;
                break;
            }
        }
        for (std::size_t i = first; i != kNone; i = byDates.Next(i))
            compare(insuredPeriod, listPeriods[i], twin);
    }
}

namespace {

// Pass 2: the first and last day of each (basis, code) on both sides. The
// keys are unique on each side.
void CompareBoundaries(ReconciliationResult& result, const Person& insured,
                       const Person& beneficiary) {
    if (beneficiary.periodsByCode.size() <= kScanLimit) {
        for (const auto& insuredEntry : insured.periodsByCode) {
            for (const auto& listEntry : beneficiary.periodsByCode) {
                if (SameKey(insuredEntry, listEntry) && !SameDates(insuredEntry, listEntry)) {
                    result.boundaryMismatches.push_back(
                        MakeBoundaryMismatch(insured, insuredEntry, listEntry));
                }
            }
        }
        return;
    }
    const PeriodList& listEntries = beneficiary.periodsByCode;
    PeriodsByKey listEntryOf(listEntries, CodeOf);
    for (const auto& insuredEntry : insured.periodsByCode) {
        const std::size_t found = listEntryOf.First(CodeOf(insuredEntry));
        if (found == PeriodsByKey::kNone || SameDates(insuredEntry, listEntries[found])) continue;
        result.boundaryMismatches.push_back(
            MakeBoundaryMismatch(insured, insuredEntry, listEntries[found]));
    }
}

// Pass 3: the joined actual periods, each named-list entry paired at most
// once, with the first unpaired entry of the same key, dates and rate class.
void CompareActualPeriods(ReconciliationResult& result, Person& insured, Person& beneficiary) {
    BuildPeriodsJoined(insured);
    BuildPeriodsJoined(beneficiary);

    if (beneficiary.joinedPeriods.size() <= kScanLimit) {
        for (WorkPeriod& insuredEntry : insured.joinedPeriods) {
            for (WorkPeriod& listEntry : beneficiary.joinedPeriods) {
                if (listEntry.matched) continue;
                if (SameKey(insuredEntry, listEntry) && SameDates(insuredEntry, listEntry) &&
                    RatesAgree(insuredEntry.rate, listEntry.rate)) {
                    listEntry.matched = true;
                    insuredEntry.matched = true;
                    break;
                }
            }
        }
    } else {
        // Per key, the entries in order, each taken once paired.
        PeriodsByKey unpaired(beneficiary.joinedPeriods, DatesCodeAndRateOf);
        for (WorkPeriod& insuredEntry : insured.joinedPeriods) {
            const std::size_t found = unpaired.Take(DatesCodeAndRateOf(insuredEntry));
            if (found == PeriodsByKey::kNone) continue;
            beneficiary.joinedPeriods[found].matched = true;
            insuredEntry.matched = true;
        }
    }
    for (const WorkPeriod& insuredEntry : insured.joinedPeriods) {
        if (!insuredEntry.matched) {
            result.actualPeriodsNotInNamedList.push_back(
                MakeUnmatchedPeriod(insured, insuredEntry));
        }
    }
    for (const WorkPeriod& listEntry : beneficiary.joinedPeriods) {
        if (!listEntry.matched) {
            result.actualPeriodsNotInIndividualData.push_back(
                MakeUnmatchedPeriod(beneficiary, listEntry));
        }
    }
}

}  // namespace

void ComparePeriods(ReconciliationResult& result, Person& insured, Person& beneficiary, int year) {
    ComparePeriodsOfEqualDates(result, insured, beneficiary, year);
    CompareBoundaries(result, insured, beneficiary);
    CompareActualPeriods(result, insured, beneficiary);
}

}  // namespace veltran
