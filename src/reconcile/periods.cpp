// Period comparison of one insured person with its beneficiary.

#include <optional>

#include "reconcile/checks.h"
#include "records/codes.h"

namespace veltran {

namespace {

bool SameDates(const WorkPeriod& a, const WorkPeriod& b) {
    return a.start == b.start && a.end == b.end;
}

bool SameKey(const WorkPeriod& a, const WorkPeriod& b) {
    return a.basis == b.basis && a.positionCode == b.positionCode;
}

bool HasExactTwin(const PeriodList& periods, const WorkPeriod& period) {
    for (const auto& other : periods) {
        if (SameDates(*other, period) && SameKey(*other, period)) return true;
    }
    return false;
}

// Pass 1: periods of equal dates. Those that also agree in basis and code get
// the rate share and actually-worked checks; the others are a basis/code
// mismatch, unless the named list holds an exact twin of the insured person's
// period, which is checked in its own turn.
void ComparePeriodByPeriod(ReconciliationResult& result, const Person& insured,
                           const Person& beneficiary, int year) {
    for (const auto& insuredPeriod : insured.periods) {
        std::optional<bool> twin;  // looked up once per period, when first needed
        for (const auto& listPeriod : beneficiary.periods) {
            if (!SameDates(*insuredPeriod, *listPeriod)) continue;
            if (SameKey(*insuredPeriod, *listPeriod)) {
                CheckRateShare(result, insured, *insuredPeriod, *listPeriod);
                CheckWorkedTime(result, insured, *insuredPeriod, *listPeriod, year);
                continue;
            }
            if (!twin) twin = HasExactTwin(beneficiary.periods, *insuredPeriod);
            if (!*twin) {
                result.basisCodeMismatches.push_back(
                    MakeBasisCodeMismatch(insured, *insuredPeriod, *listPeriod));
            }
        }
    }
}

// Pass 2: the first and last day of each (basis, code) on both sides.
void CompareBoundaries(ReconciliationResult& result, const Person& insured,
                       const Person& beneficiary) {
    for (const auto& insuredEntry : insured.periodsByCode) {
        for (const auto& listEntry : beneficiary.periodsByCode) {
            if (SameKey(*insuredEntry, *listEntry) && !SameDates(*insuredEntry, *listEntry)) {
                result.boundaryMismatches.push_back(
                    MakeBoundaryMismatch(insured, *insuredEntry, *listEntry));
            }
        }
    }
}

// Pass 3: the joined actual periods, each named-list entry paired at most once.
void CompareActualPeriods(ReconciliationResult& result, Person& insured, Person& beneficiary) {
    BuildPeriodsJoined(insured);
    BuildPeriodsJoined(beneficiary);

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
    ComparePeriodByPeriod(result, insured, beneficiary, year);
    CompareBoundaries(result, insured, beneficiary);
    CompareActualPeriods(result, insured, beneficiary);
}

}  // namespace veltran
