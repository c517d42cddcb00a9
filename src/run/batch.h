#pragma once
// The batch run: started with "/bpi", it takes every setting from the
// configuration file, covers every registration number found and ends.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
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
// file's directories, year, period mode and kind of data, and the summary page
// when the file asks for it.
RunRequest BatchRequest(const Config& config);

// One run of BatchRequest. A failure of the run (RunFailure and the like)
// reaches the caller.
RunResult RunBatch(const Config& config, const ProgressCallback& progress = {});

// The whole batch entry but its window: reads the configuration file of
// `location` (saying on `err` when there is none and the defaults are used),
// makes the run and names on `err` the input files passed over and what else
// the protocols do not say. `warn` shows the message of a missing protocol
// directory (after it went to `err`). Returns the exit status: 0 after a run
// and after that message, 1 when the run failed or the configuration's year
// is no year.
int RunBatchEntry(const ConfigLocation& location, std::chrono::year_month_day today,
                  const std::function<void(const std::string&)>& warn, std::FILE* err);

}  // namespace veltran
