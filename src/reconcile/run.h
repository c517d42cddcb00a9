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
struct TKorr_Pens {
    std::string ProtocolDir;
    std::string ListDir;
    std::string IsDir;
    std::string RegNum;
    int Year = 0;
    int WriteProtocolFlag = 0;
    std::vector<std::string> ProtocolFiles;
    ProgressCallback Callback = nullptr;
    void* ProgressSink = nullptr;
    bool ErrorsFound = false;
    std::string PeriodMode;

    void Run();
};

}  // namespace veltran
