#pragma once
// For tests only: lets a test interrupt a save at its most delicate moment,
// after the temporary file is complete and before it replaces the old file.

namespace veltran {

// Called before each rename; nullptr for none.
void SetBeforeRenameHookForTesting(void (*hook)());

}  // namespace veltran
