#pragma once
// The run drivers: from discovery to the protocols of every enterprise.

#include <string>
#include <vector>

#include "records/progress.h"

namespace veltran {

// One run over initial individual data. Returns the protocol file names,
// without directory. Throws RunFailure when reading fails or a protocol
// cannot be written.
std::vector<std::string> RunOrdinary(const std::string& periodMode, const std::string& korrPensFlag,
                                     const std::string& protocolDir, const std::string& listDir,
                                     const std::string& isDir, const std::string& regNum, int year,
                                     int writeProtocolFlag, void* progressSink,
                                     ProgressCallback progressCallback, bool& errorsFound);

// One run over pension data and corrective packs.
struct CorrectivePensionRun {
    std::string protocolDir;
    std::string listDir;
    std::string isDir;
    std::string registrationNumber;
    int year = 0;
    int writeProtocolFlag = 0;
    std::vector<std::string> protocolFiles;
    ProgressCallback callback = nullptr;
    void* progressSink = nullptr;
    bool errorsFound = false;
    std::string periodMode;

    void Run();
};

}  // namespace veltran
