#pragma once
// Reading the individual data of an enterprise: packs, insured persons, their
// work periods and the diagnostics.

#include "records/records.h"

namespace veltran {

// Reads every file of enterprise.individualDataFiles into
// enterprise.insuredPersons and the diagnostics. Throws RunFailure on a value
// that does not convert or a missing required item.
void ReadIndividualData(Enterprise& enterprise, int year);

}  // namespace veltran
