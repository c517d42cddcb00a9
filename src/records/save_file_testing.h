#pragma once
// For tests only: lets a test interrupt a save at its most delicate moment,
// after the temporary file is complete and before it replaces the old file,
// or make flushing a file to the disk fail.

namespace veltran {

// Called before each rename; nullptr for none.
void SetBeforeRenameHookForTesting(void (*hook)());

// Called before each file is flushed to the disk; a non-zero result fails
// that flush with it as the error number. While one is set, files are
// flushed one by one, as where the system cannot flush a whole file system.
void SetFlushHookForTesting(int (*hook)());

}  // namespace veltran
