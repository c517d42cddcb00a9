// Rate share and actually-worked checks of one agreeing period pair.

#include <cmath>
#include <string_view>

#include "reconcile/checks.h"

namespace veltran {

namespace {

// The bases whose periods must state a rate share. A plain substring search,
// so "28-ПДРК" counts through "28-ПД".
constexpr std::string_view kRateBases[] = {"28-ПД", "28-ГД", "28-СМ", "28-ГДХР", "28-СМХР"};

bool NeedsRateShare(const std::string& osnLgot) {
    for (const std::string_view base : kRateBases) {
        if (osnLgot.find(base) != std::string::npos) return true;
    }
    return false;
}

// Nearest integer, an exact half going to the even one, whatever rounding
// mode the floating-point unit is in.
double RoundHalfEven(double x) {
    const double lower = std::floor(x);
    const double fraction = x - lower;
    if (fraction < 0.5) return lower;
    if (fraction > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

bool HasWorkedBlock(const TWorkPeriod& period) {
    return period.OtrabMes != 0 || period.OtrabDay != 0;
}

}  // namespace

double RoundRateToCents(double rate) {
    return RoundHalfEven(rate / 0.01) * 0.01;
}

void CheckRateShare(TVeltran& result, const TLgotnik& isPerson, const TWorkPeriod& isPeriod,
                    const TWorkPeriod& listPeriod) {
    if (!NeedsRateShare(isPeriod.OsnLgot)) return;
    if (listPeriod.Stavka < 1.0 || isPeriod.Stavka < 1.0) {
        if (RoundRateToCents(isPeriod.Stavka) != RoundRateToCents(listPeriod.Stavka)) {
            result.RateMismatches.push_back(MakeRezStavka(isPerson, isPeriod, listPeriod));
        }
        return;
    }
    // Both at a full rate or more: a named-list rate above one is a warning;
    // an individual-data rate above one alone gives nothing.
    if (listPeriod.Stavka > 1.0) {
        result.RateAboveOneWarnings.push_back(MakeRezStavka(isPerson, isPeriod, listPeriod));
    }
}

void CheckWorkedTime(TVeltran& result, const TLgotnik& isPerson, const TWorkPeriod& isPeriod,
                     const TWorkPeriod& listPeriod, int year) {
    const bool inIs = HasWorkedBlock(isPeriod);
    const bool inList = HasWorkedBlock(listPeriod);
    // For reports after 2009 the block is required; for earlier years its
    // absence is only a warning.
    const bool obligatory = year > 2009;
    if (!inIs && inList) {
        // Made from the side that has the block, to show what the other lacks.
        auto& target =
            obligatory ? result.WorkedMissingInIsErrors : result.WorkedMissingInIsWarnings;
        target.push_back(MakeWarErrOtrabotka(isPerson, listPeriod));
    } else if (inIs && !inList) {
        auto& target = obligatory ? result.WorkedMissingInNamedListErrors
                                  : result.WorkedMissingInNamedListWarnings;
        target.push_back(MakeWarErrOtrabotka(isPerson, isPeriod));
    } else if (inIs && inList) {
        // Months and days separately: 1 month is not 30 days.
        if (isPeriod.OtrabMes != listPeriod.OtrabMes || isPeriod.OtrabDay != listPeriod.OtrabDay) {
            result.WorkedTimeMismatches.push_back(MakeRezOtrabotka(isPerson, isPeriod, listPeriod));
        }
    }
}

}  // namespace veltran
