#pragma once
// The batch run: started with "/bpi", it takes every setting from the
// configuration file, covers every registration number found and ends.

#include <optional>
#include <string>
#include <vector>

#include "app/config.h"
#include "records/progress.h"

namespace veltran {

// Progress sink of a batch run: it shows nothing.
struct BPI {
    static void ShowProgress(void* sink, int min, int max, int pos, const std::string& text);
};

// True when the first argument is exactly "/bpi" (letter case included);
// later arguments are not looked at.
bool IsBatchSwitch(int argc, const char* const* argv);

// The message of a configuration whose protocol directory does not exist;
// nothing when it exists. The other two directories are not tested.
std::optional<std::string> MissingProtocolDirMessage(const Config& config);

struct BatchResult {
    std::vector<std::string> protocolFiles;  // names without directory
    bool errorsFound = false;
};

// One run over every registration number with the configuration's settings:
// the corrective/pension driver when KorrPens is exactly "TRUE", else the
// ordinary one. Without a callback the reports go to a BPI. A failure of the
// run (RunFailure and the like) reaches the caller.
BatchResult RunBatch(const Config& config, void* sink = nullptr,
                     ProgressCallback callback = nullptr);

}  // namespace veltran
