#pragma once
// Command-line options of veltran-cli.

#include <optional>
#include <string>
#include <vector>

#include "records/modes.h"

namespace veltran::cli {

struct Options {
    std::string listDir;
    std::string isDir;
    std::string protocolDir;
    int year = 0;
    std::string regNum;  // empty: every registration number
    PeriodMode periodMode = PeriodMode::Boundary;
    DataKind data = DataKind::Initial;
    bool quiet = false;
    bool summary = false;    // also write the summary page
    bool json = false;       // the results as one JSON document instead of the paths
    std::string configFile;  // batch run with the settings of this file
    bool help = false;
    bool version = false;
};

// Parses the arguments (without the program name). On wrong usage returns
// nothing and puts the reason into `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace veltran::cli
