#pragma once
// For tests only: lets a test interrupt a save at its most delicate moments,
// just after the temporary file is created and once it is complete before it
// replaces the old file, or make flushing a file to the disk fail.

namespace veltran {

// Called between creating each temporary file and recording it for an
// interrupt to remove; nullptr for none.
void SetAfterCreateHookForTesting(void (*hook)());

// Called before each rename; nullptr for none.
void SetBeforeRenameHookForTesting(void (*hook)());

// Called before each file is flushed to the disk on its own; a non-zero
// result fails that flush with it as the error number. While one is set and
// no shared flush hook is, files are flushed one by one, as where the system
// cannot flush a whole file system.
void SetFlushHookForTesting(int (*hook)());

// Stands in for the flush of a whole file system, on any system: its result
// is that flush's error number, 0 for success.
void SetSharedFlushHookForTesting(int (*hook)());

}  // namespace veltran
