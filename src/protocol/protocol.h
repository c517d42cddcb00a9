#pragma once
// The HTML protocol of an enterprise and the error pages of a run. Files are
// written in Windows-1251 with CR LF line ends; every value taken from the
// input is HTML-escaped.

#include <string>
#include <vector>

#include "reconcile/results.h"
#include "records/records.h"

namespace veltran {

// Which driver writes an error page: the corrective/pension pages differ in
// the period line and the parameter line.
enum class PageKind { Ordinary, KorrPens };

// "VELTRAN-" + year + "-REGNO-" + registration number + ".html", with every
// character of the number that is not a letter, digit, "-" or blank made "_".
std::string ProtocolFileName(int year, const std::string& regNum);

// Writes the protocol of one enterprise and returns its file name. Throws
// RunFailure naming the file when it cannot be written.
std::string WriteProtocol(const std::string& periodMode, const std::string& korrPensFlag,
                          const Enterprise& enterprise, const ReconciliationResult& result,
                          const std::string& protocolDir, int year);

std::string WriteNoFilesPage(PageKind kind, const std::string& periodMode,
                             const std::string& protocolDir, const std::string& regNum, int year);
std::string WriteNoSuitableFilesPage(PageKind kind, const std::string& periodMode,
                                     const std::string& protocolDir, const std::string& regNum,
                                     int year);
std::string WriteRepeatedNumberPage(PageKind kind, const std::string& periodMode,
                                    const std::string& protocolDir, const std::string& regNum,
                                    int year, const std::vector<RepeatedNumber>& errors);

}  // namespace veltran
