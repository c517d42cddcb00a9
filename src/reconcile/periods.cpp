// Period comparison of one insured person with its beneficiary.

#include <optional>

#include "reconcile/checks.h"

namespace veltran {

namespace {

bool SameDates(const TWorkPeriod& a, const TWorkPeriod& b) {
    return a.DateBeg == b.DateBeg && a.DateEnd == b.DateEnd;
}

bool SameKey(const TWorkPeriod& a, const TWorkPeriod& b) {
    return a.OsnLgot == b.OsnLgot && a.PozSpiska == b.PozSpiska;
}

bool HasExactTwin(const PeriodList& periods, const TWorkPeriod& period) {
    for (const auto& other : periods) {
        if (SameDates(*other, period) && SameKey(*other, period)) return true;
    }
    return false;
}

// Pass 1: periods of equal dates. Those that also agree in basis and code get
// the rate share and actually-worked checks; the others are a basis/code
// mismatch, unless the named list holds an exact twin of the insured person's
// period, which is checked in its own turn.
void ComparePeriodByPeriod(TVeltran& result, const TLgotnik& isPerson, const TLgotnik& beneficiary,
                           int year) {
    for (const auto& isPeriod : isPerson.Periods) {
        std::optional<bool> twin;  // looked up once per period, when first needed
        for (const auto& listPeriod : beneficiary.Periods) {
            if (!SameDates(*isPeriod, *listPeriod)) continue;
            if (SameKey(*isPeriod, *listPeriod)) {
                CheckRateShare(result, isPerson, *isPeriod, *listPeriod);
                CheckWorkedTime(result, isPerson, *isPeriod, *listPeriod, year);
                continue;
            }
            if (!twin) twin = HasExactTwin(beneficiary.Periods, *isPeriod);
            if (!*twin) {
                result.BasisCodeMismatches.push_back(
                    MakeRezLgot_Kod(isPerson, *isPeriod, *listPeriod));
            }
        }
    }
}

// Pass 2: the first and last day of each (basis, code) on both sides.
void CompareBoundaries(TVeltran& result, const TLgotnik& isPerson, const TLgotnik& beneficiary) {
    for (const auto& isEntry : isPerson.PeriodsByCode) {
        for (const auto& listEntry : beneficiary.PeriodsByCode) {
            if (SameKey(*isEntry, *listEntry) && !SameDates(*isEntry, *listEntry)) {
                result.BoundaryMismatches.push_back(MakeRezPeriod(isPerson, *isEntry, *listEntry));
            }
        }
    }
}

// Pass 3: the joined actual periods, each named-list entry paired at most once.
void CompareActualPeriods(TVeltran& result, TLgotnik& isPerson, TLgotnik& beneficiary) {
    BuildPeriodsJoined(isPerson);
    BuildPeriodsJoined(beneficiary);

    for (const auto& isEntry : isPerson.PeriodsJoined) {
        for (const auto& listEntry : beneficiary.PeriodsJoined) {
            if (listEntry->InCompare) continue;
            if (SameKey(*isEntry, *listEntry) && SameDates(*isEntry, *listEntry) &&
                RatesAgree(isEntry->Stavka, listEntry->Stavka)) {
                listEntry->InCompare = true;
                isEntry->InCompare = true;
                break;
            }
        }
    }
    for (const auto& isEntry : isPerson.PeriodsJoined) {
        if (!isEntry->InCompare) {
            result.FactPeriodsNotInNamedList.push_back(MakeRezPeriodCompare(isPerson, *isEntry));
        }
    }
    for (const auto& listEntry : beneficiary.PeriodsJoined) {
        if (!listEntry->InCompare) {
            result.FactPeriodsNotInIs.push_back(MakeRezPeriodCompare(beneficiary, *listEntry));
        }
    }
}

}  // namespace

// The joining of periods uses the same rule: a full rate and more is one kind.
bool RatesAgree(double a, double b) {
    return (a >= 1.0 && b >= 1.0) || a == b;
}

void ComparePeriods(TVeltran& result, TLgotnik& isPerson, TLgotnik& beneficiary, int year) {
    ComparePeriodByPeriod(result, isPerson, beneficiary, year);
    CompareBoundaries(result, isPerson, beneficiary);
    CompareActualPeriods(result, isPerson, beneficiary);
}

}  // namespace veltran
