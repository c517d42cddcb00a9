#pragma once
// The single checks of the reconciliation, in the order Reconcile runs them.
// Internal to src/reconcile; declared here so that each check can be tested
// on its own.

#include <cstddef>
#include <string_view>

#include "reconcile/results.h"
#include "records/hashing.h"
#include "records/records.h"

namespace veltran {

// Beneficiaries by insurance number, each number mapped to the FIRST
// beneficiary that has it (the same answer as FindPerson, without the scan).
using BeneficiaryIndex = PersonIndex;

// Sums the weighted days of the insured persons' periods per staffing position,
// marks those periods countedInStaffing and, outside corrective/pension mode, reports the
// positions whose days are exceeded.
void CheckDayCounts(ReconciliationResult& result, Enterprise& enterprise);

// Reports each insured person's (basis, code) pairs that no staffing position
// has, once per person and pair.
void CheckPositionPresence(ReconciliationResult& result, const Enterprise& enterprise);

// Insured persons against the named list: name mismatches, inIndividualData marks and the
// insured persons the named list lacks.
void MatchInsuredPersons(ReconciliationResult& result, const Enterprise& enterprise,
                         const BeneficiaryIndex& index);

// Beneficiaries left without an inIndividualData mark.
void ReportBeneficiariesNotInIndividualData(ReconciliationResult& result,
                                            const Enterprise& enterprise);

// Pass 1 of the period comparison alone: the periods of equal dates. It only
// reads the persons, so it can be run again to make findings not kept.
void ComparePeriodsOfEqualDates(ReconciliationResult& result, const Person& insured,
                                const Person& beneficiary, int year);

// The three passes of the period comparison of one insured person and its
// beneficiary: period by period, by boundaries, by actual periods.
void ComparePeriods(ReconciliationResult& result, Person& insured, Person& beneficiary, int year);

// A rate share to two decimal places, an exact half going to the even value.
double RoundRateToCents(double rate);

// A value brought to 15 significant decimal digits, as printed and read back.
double RoundTo15Digits(double value);

// The rate share and actually-worked checks of one period pair that agrees in
// dates, basis and code; insuredPeriod is the insured person's.
void CheckRateShare(ReconciliationResult& result, const Person& insured,
                    const WorkPeriod& insuredPeriod, const WorkPeriod& listPeriod);
void CheckWorkedTime(ReconciliationResult& result, const Person& insured,
                     const WorkPeriod& insuredPeriod, const WorkPeriod& listPeriod, int year);

}  // namespace veltran
