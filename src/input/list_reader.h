#pragma once
// Reading an enterprise's List: seasons, staffing positions and named lists,
// and then its individual data.

#include "records/records.h"

namespace veltran {

// Reads the List and then the individual data of every enterprise that has a
// List file. Throws RunFailure on a value that does not convert or a missing
// required item; the message names the file, the element and the value.
void ReadEnterprises(EnterpriseList& enterprises, int year);

}  // namespace veltran
