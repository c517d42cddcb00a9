// Rate share and actually-worked checks of one agreeing period pair.

#include <cmath>
#include <string_view>

#include "reconcile/checks.h"
#include "records/codes.h"

namespace veltran {

namespace {

// Nearest integer, an exact half going to the even one, whatever rounding
// mode the floating-point unit is in.
double RoundHalfEven(double x) {
    const double lower = std::floor(x);
    const double fraction = x - lower;
    if (fraction < 0.5) return lower;
    if (fraction > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace

double RoundRateToCents(double rate) {
    return RoundHalfEven(rate / 0.01) * 0.01;
}

void CheckRateShare(ReconciliationResult& result, const Person& insured,
                    const WorkPeriod& insuredPeriod, const WorkPeriod& listPeriod) {
    if (!IsRateOnlyBasis(insuredPeriod.basis)) return;
    if (listPeriod.rate < 1.0 || insuredPeriod.rate < 1.0) {
        if (RoundRateToCents(insuredPeriod.rate) != RoundRateToCents(listPeriod.rate)) {
            result.rateMismatches.Add(
                [&] { return MakeRateFinding(insured, insuredPeriod, listPeriod); });
        }
        return;
    }
    // Both at a full rate or more: a named-list rate above one is a warning;
    // an individual-data rate above one alone gives nothing.
    if (listPeriod.rate > 1.0) {
        result.rateAboveOneWarnings.Add(
            [&] { return MakeRateFinding(insured, insuredPeriod, listPeriod); });
    }
}

void CheckWorkedTime(ReconciliationResult& result, const Person& insured,
                     const WorkPeriod& insuredPeriod, const WorkPeriod& listPeriod, int year) {
    const bool inIs = HasWorkedTime(insuredPeriod);
    const bool inList = HasWorkedTime(listPeriod);
    // For reports after 2009 the block is required; for earlier years its
    // absence is only a warning.
    const bool obligatory = year > 2009;
    if (!inIs && inList) {
        // Made from the side that has the block, to show what the other lacks.
        auto& target = obligatory ? result.workedMissingInIndividualDataErrors
                                  : result.workedMissingInIndividualDataWarnings;
        target.Add([&] { return MakeWorkedTimeMissing(insured, listPeriod); });
    } else if (inIs && !inList) {
        auto& target = obligatory ? result.workedMissingInNamedListErrors
                                  : result.workedMissingInNamedListWarnings;
        target.Add([&] { return MakeWorkedTimeMissing(insured, insuredPeriod); });
    } else if (inIs && inList) {
        // Months and days separately: 1 month is not 30 days.
        if (insuredPeriod.workedMonths != listPeriod.workedMonths ||
            insuredPeriod.workedDays != listPeriod.workedDays) {
            result.workedTimeMismatches.Add(
                [&] { return MakeWorkedTimeMismatch(insured, insuredPeriod, listPeriod); });
        }
    }
}

}  // namespace veltran
