// Day-count check: the days the individual data claim per staffing position.

#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reconcile/checks.h"
#include "records/text.h"

namespace veltran {

namespace {

using PositionKey = std::pair<std::string_view, std::string_view>;  // (OsnLgot, PozSpiska)

struct PositionKeyHash {
    std::size_t operator()(const PositionKey& key) const {
        const std::hash<std::string_view> hash;
        return HashCombine(hash(key.first), hash(key.second));
    }
};

// The running totals of one (basis, code) pair.
struct DayTotal {
    double Sum = 0;
    std::int32_t Persons = 0;
    std::size_t LastPerson = std::numeric_limits<std::size_t>::max();
};

}  // namespace

double RoundTo15Digits(double value) {
    // FormatFloat writes 15 significant digits; a value it cannot write as a
    // number (infinity) stays as it is.
    const auto back = ParseDecimal(FormatFloat(value));
    return back ? *back : value;
}

// The rule is "for each staffing position, for each insured person, for each
// of its periods". Done literally that is positions x periods; here every
// period is visited once and its total found by its (basis, code) pair. The
// outcome is the same:
// - a position's sum adds the same periods in the same order (persons in
//   LgotnikiIS order, periods in their order), starting from 0, so the
//   floating-point sum is bit for bit the literal one;
// - a person counts once per pair, when its first period of the pair is met
//   (persons are visited in order, so "last person counted" suffices);
// - positions sharing a pair (the reader never makes them, but nothing else
//   forbids it) share one total, just as each would add up the same periods;
// - InShtat is only ever set to true, so the order of marking is not seen;
// - the records are appended afterwards in ShtatRasp order.
void CheckDayCounts(TVeltran& result, TPredpr& predpr) {
    if (predpr.ShtatRasp.empty()) return;

    std::unordered_map<PositionKey, std::size_t, PositionKeyHash> totalOf;
    totalOf.reserve(predpr.ShtatRasp.size());
    std::vector<DayTotal> totals;
    std::vector<std::size_t> positionTotal;
    positionTotal.reserve(predpr.ShtatRasp.size());
    for (const auto& position : predpr.ShtatRasp) {
        const auto [it, added] =
            totalOf.try_emplace(PositionKey{position->OsnLgot, position->PozSpiska}, totals.size());
        if (added) totals.emplace_back();
        positionTotal.push_back(it->second);
    }

    for (std::size_t personIndex = 0; personIndex < predpr.LgotnikiIS.size(); ++personIndex) {
        for (auto& period : predpr.LgotnikiIS[personIndex]->Periods) {
            const auto found = totalOf.find(PositionKey{period->OsnLgot, period->PozSpiska});
            if (found == totalOf.end()) continue;
            DayTotal& total = totals[found->second];
            total.Sum += period->KolDay;
            period->InShtat = true;
            if (total.LastPerson != personIndex) {
                total.LastPerson = personIndex;
                ++total.Persons;
            }
        }
    }

    // The marks serve the position presence check in both modes; the
    // findings belong to ordinary mode only.
    if (result.KorrPensMode) return;

    for (std::size_t i = 0; i < predpr.ShtatRasp.size(); ++i) {
        const TShtatRasp& position = *predpr.ShtatRasp[i];
        const DayTotal& total = totals[positionTotal[i]];
        // Rounded to the digits the protocol prints, so that sums differing
        // only in the last bits of the floating-point addition are no finding.
        const double sum = RoundTo15Digits(total.Sum);
        const double allowed = RoundTo15Digits(position.KolRabDay);
        if (!(sum > allowed)) continue;
        TRezKolRabDay rez;
        rez.OsnLgot = position.OsnLgot;
        rez.PozSpiska = position.PozSpiska;
        rez.KolRabDay = position.KolRabDay;
        rez.KolDayIS = total.Sum;
        rez.Raznica = sum - allowed;
        rez.KolShtat = position.KolShtat;
        rez.KolIS = total.Persons;
        result.DayCountErrors.push_back(std::move(rez));
    }
}

}  // namespace veltran
