// Period comparison of one insured person with its beneficiary. Each pass
// searches the other side's few periods front to back, or looks many up by
// key, so that a person with very many periods costs what its findings cost.

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reconcile/checks.h"
#include "records/codes.h"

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
        const std::hash<double> number;
        const std::hash<std::string_view> text;
        std::size_t h = HashCombine(number(key.start), number(key.end));
        h = HashCombine(h, text(key.basis));
        h = HashCombine(h, text(key.positionCode));
        return HashCombine(h, key.fullRate ? 1 : number(key.rate));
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
                if (SameDates(*other, *insuredPeriod) && SameKey(*other, *insuredPeriod)) {
                    twin = true;
                    break;
                }
            }
            for (const auto& listPeriod : beneficiary.periods) {
                if (SameDates(*insuredPeriod, *listPeriod))
                    compare(*insuredPeriod, *listPeriod, twin);
            }
        }
        return;
    }
    // The named list's periods by dates, each key to its periods in order. A
    // twin has the same dates, so it is among them.
    std::unordered_map<PeriodKey, std::vector<const WorkPeriod*>, PeriodKeyHash> byDates;
    byDates.reserve(beneficiary.periods.size());
    for (const auto& period : beneficiary.periods) {
        byDates[DatesOf(*period)].push_back(period.get());
    }
    for (const auto& insuredPeriod : insured.periods) {
        const auto found = byDates.find(DatesOf(*insuredPeriod));
        if (found == byDates.end()) continue;
        bool twin = false;
        for (const WorkPeriod* listPeriod : found->second) {
            if (SameKey(*listPeriod, *insuredPeriod)) {
                twin = true;
                break;
            }
        }
        for (const WorkPeriod* listPeriod : found->second)
            compare(*insuredPeriod, *listPeriod, twin);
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
                if (SameKey(*insuredEntry, *listEntry) && !SameDates(*insuredEntry, *listEntry)) {
                    result.boundaryMismatches.push_back(
                        MakeBoundaryMismatch(insured, *insuredEntry, *listEntry));
                }
            }
        }
        return;
    }
    std::unordered_map<PeriodKey, const WorkPeriod*, PeriodKeyHash> listEntryOf;
    for (const auto& listEntry : beneficiary.periodsByCode) {
        listEntryOf.emplace(PeriodKey{0, 0, listEntry->basis, listEntry->positionCode, false, 0},
                            listEntry.get());
    }
    for (const auto& insuredEntry : insured.periodsByCode) {
        const auto found = listEntryOf.find(
            PeriodKey{0, 0, insuredEntry->basis, insuredEntry->positionCode, false, 0});
        if (found == listEntryOf.end() || SameDates(*insuredEntry, *found->second)) continue;
        result.boundaryMismatches.push_back(
            MakeBoundaryMismatch(insured, *insuredEntry, *found->second));
    }
}

// Pass 3: the joined actual periods, each named-list entry paired at most
// once, with the first unpaired entry of the same key, dates and rate class.
void CompareActualPeriods(ReconciliationResult& result, Person& insured, Person& beneficiary) {
    BuildPeriodsJoined(insured);
    BuildPeriodsJoined(beneficiary);

    if (beneficiary.joinedPeriods.size() <= kScanLimit) {
        for (const auto& insuredEntry : insured.joinedPeriods) {
            for (const auto& listEntry : beneficiary.joinedPeriods) {
                if (listEntry->matched) continue;
                if (SameKey(*insuredEntry, *listEntry) && SameDates(*insuredEntry, *listEntry) &&
                    RatesAgree(insuredEntry->rate, listEntry->rate)) {
                    listEntry->matched = true;
                    insuredEntry->matched = true;
                    break;
                }
            }
        }
    } else {
        // Per key, the entries in order and the first not yet paired.
        struct Unpaired {
            std::vector<WorkPeriod*> entries;
            std::size_t next = 0;
        };
        std::unordered_map<PeriodKey, Unpaired, PeriodKeyHash> unpaired;
        unpaired.reserve(beneficiary.joinedPeriods.size());
        for (const auto& listEntry : beneficiary.joinedPeriods) {
            unpaired[DatesCodeAndRateOf(*listEntry)].entries.push_back(listEntry.get());
        }
        for (const auto& insuredEntry : insured.joinedPeriods) {
            const auto found = unpaired.find(DatesCodeAndRateOf(*insuredEntry));
            if (found == unpaired.end()) continue;
            Unpaired& queue = found->second;
            if (queue.next == queue.entries.size()) continue;
            queue.entries[queue.next++]->matched = true;
            insuredEntry->matched = true;
        }
    }
    for (const auto& insuredEntry : insured.joinedPeriods) {
        if (!insuredEntry->matched) {
            result.actualPeriodsNotInNamedList.push_back(
                MakeUnmatchedPeriod(insured, *insuredEntry));
        }
    }
    for (const auto& listEntry : beneficiary.joinedPeriods) {
        if (!listEntry->matched) {
            result.actualPeriodsNotInIndividualData.push_back(
                MakeUnmatchedPeriod(beneficiary, *listEntry));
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
