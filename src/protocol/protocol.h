#pragma once
// The HTML protocol of an enterprise and the error pages of a run. Files are
// written in Windows-1251 with CR LF line ends; every value taken from the
// input is HTML-escaped.

#include <string>
#include <vector>

#include "reconcile/results.h"
#include "records/modes.h"
#include "records/records.h"

namespace veltran {

// "VELTRAN-" + year + "-REGNO-" + registration number + ".html", with every
// character of the number that is not a letter, digit, "-" or blank made "_".
std::string ProtocolFileName(int year, const std::string& regNum);

// Writes the protocol of one enterprise and returns its file name. Throws
// RunFailure naming the file when it cannot be written.
std::string WriteProtocol(PeriodMode periodMode, DataKind data, const Enterprise& enterprise,
                          const ReconciliationResult& result, const std::string& protocolDir,
                          int year);

std::string WriteNoFilesPage(DataKind kind, PeriodMode periodMode, const std::string& protocolDir,
                             const std::string& regNum, int year);
std::string WriteNoSuitableFilesPage(DataKind kind, PeriodMode periodMode,
                                     const std::string& protocolDir, const std::string& regNum,
                                     int year);
std::string WriteRepeatedNumberPage(DataKind kind, PeriodMode periodMode,
                                    const std::string& protocolDir, const std::string& regNum,
                                    int year, const std::vector<RepeatedNumber>& errors);

}  // namespace veltran
