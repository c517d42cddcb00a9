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

using PositionKey = std::pair<std::string_view, std::string_view>;  // (basis, positionCode)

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
//   insuredPersons order, periods in their order), starting from 0, so the
//   floating-point sum is bit for bit the literal one;
// - a person counts once per pair, when its first period of the pair is met
//   (persons are visited in order, so "last person counted" suffices);
// - positions sharing a pair (the reader never makes them, but nothing else
//   forbids it) share one total, just as each would add up the same periods;
// - countedInStaffing is only ever set to true, so the order of marking is not seen;
// - the records are appended afterwards in positions order.
void CheckDayCounts(ReconciliationResult& result, Enterprise& enterprise) {
    if (enterprise.positions.empty()) return;

    std::unordered_map<PositionKey, std::size_t, PositionKeyHash> totalOf;
    totalOf.reserve(enterprise.positions.size());
    std::vector<DayTotal> totals;
    std::vector<std::size_t> positionTotal;
    positionTotal.reserve(enterprise.positions.size());
    for (const auto& position : enterprise.positions) {
        const auto [it, added] = totalOf.try_emplace(
            PositionKey{position->basis, position->positionCode}, totals.size());
        if (added) totals.emplace_back();
        positionTotal.push_back(it->second);
    }

    for (std::size_t personIndex = 0; personIndex < enterprise.insuredPersons.size();
         ++personIndex) {
        for (WorkPeriod& period : enterprise.insuredPersons[personIndex]->periods) {
            const auto found = totalOf.find(PositionKey{period.basis, period.positionCode});
            if (found == totalOf.end()) continue;
            DayTotal& total = totals[found->second];
            total.Sum += period.weightedDays;
            period.countedInStaffing = true;
            if (total.LastPerson != personIndex) {
                total.LastPerson = personIndex;
                ++total.Persons;
            }
        }
    }

    // The marks serve the position presence check in both modes; the
    // findings belong to ordinary mode only.
    if (result.correctivePensionMode) return;

    for (std::size_t i = 0; i < enterprise.positions.size(); ++i) {
        const StaffingPosition& position = *enterprise.positions[i];
        const DayTotal& total = totals[positionTotal[i]];
        // Rounded to the digits the protocol prints, so that sums differing
        // only in the last bits of the floating-point addition are no finding.
        const double sum = RoundTo15Digits(total.Sum);
        const double allowed = RoundTo15Digits(position.staffingDays);
        if (!(sum > allowed)) continue;
        DayCountError finding;
        finding.basis = position.basis;
        finding.positionCode = position.positionCode;
        finding.staffingDays = position.staffingDays;
        finding.individualDays = total.Sum;
        finding.difference = sum - allowed;
        finding.staffCount = position.staffCount;
        finding.insuredCount = total.Persons;
        result.dayCountErrors.push_back(std::move(finding));
    }
}

}  // namespace veltran
