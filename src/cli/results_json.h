#pragma once
// The results of a run as one JSON document for scripts (`veltran-cli
// --json`); README.md gives the schema.

#include <string>

#include "run/run.h"

namespace veltran::cli {

// Bumped when a key changes meaning or goes away; new keys do not bump it.
inline constexpr int kResultsSchemaVersion = 1;

// The document of a run that ended with `exitStatus` (0 or 1). Paths are
// absolute, like the lines veltran-cli prints without --json.
std::string ResultsJson(const RunRequest& request, const RunResult& result, int exitStatus);

// The document of a run that failed (exit status 2): the message, as on stderr.
std::string FailureJson(const std::string& message, int exitStatus);

}  // namespace veltran::cli
