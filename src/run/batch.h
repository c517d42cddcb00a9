#pragma once
// The batch run: started with "/bpi", it takes every setting from the
// configuration file, covers every registration number found and ends.

#include <optional>
#include <string>

#include "records/progress.h"
#include "run/config.h"
#include "run/run.h"

namespace veltran {

// True when the first argument is exactly "/bpi" (letter case included);
// later arguments are not looked at.
bool IsBatchSwitch(int argc, const char* const* argv);

// The message of a configuration whose protocol directory does not exist;
// nothing when it exists. The other two directories are not tested.
std::optional<std::string> MissingProtocolDirMessage(const Config& config);

// The run a configuration asks for: every registration number, with the
// file's directories, year, period mode and kind of data.
RunRequest BatchRequest(const Config& config);

// One run of BatchRequest. A failure of the run (RunFailure and the like)
// reaches the caller.
RunResult RunBatch(const Config& config, const ProgressCallback& progress = {});

}  // namespace veltran
