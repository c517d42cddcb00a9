#pragma once
// For tests only: stands in for failures of the system the input is read
// through, which a run must tell apart from faults of the files themselves.

#include <filesystem>

namespace veltran {

enum class InputStep {
    OpenDirectory,  // listing a directory begins
    NextEntry,      // the listing goes on to the next entry
    ReadFile,       // the bytes of a file are read: asked once it is open, so
                    // that a hook may also change the file as it is read
};

// A ReadFile fault that makes the file end before its size, as one cut short
// while it is read.
inline constexpr int kFileEndsEarly = -1;

// The hook gives the error number a step on `path` fails with, or 0 for the
// system's own answer. nullptr for none.
using InputFaultHook = int (*)(const std::filesystem::path& path, InputStep step);
void SetInputFaultHookForTesting(InputFaultHook hook);

// What the hook gives for the step; 0 when none is set.
int InjectedInputFault(const std::filesystem::path& path, InputStep step);

}  // namespace veltran
