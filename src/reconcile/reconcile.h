#pragma once
// The checks between one enterprise's List side and its individual data.

#include "reconcile/results.h"
#include "records/records.h"

namespace veltran {

// Runs the checks in their fixed order and appends the findings to `result`;
// marks the enterprise's periods and beneficiaries as it goes.
void Reconcile(ReconciliationResult& result, Enterprise& enterprise, int year);

}  // namespace veltran
