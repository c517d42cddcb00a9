#pragma once
// The HTML protocol of an enterprise and the error pages of a run. Files are
// written in Windows-1251 with CR LF line ends; every value taken from the
// input is HTML-escaped.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "reconcile/results.h"
#include "records/modes.h"
#include "records/records.h"

namespace veltran {

// "VELTRAN-" + year + "-REGNO-" + registration number + ".html", with every
// character of the number that is not a letter, digit, "-" or blank made "_".
// A number whose part would pass 150 bytes keeps its first whole characters
// within them, followed by "~" and 16 hexadecimal digits of a hash of the
// whole number.
std::string ProtocolFileName(int year, const std::string& regNum);
bool IsShortenedFileName(const std::string& regNum);

// The file names of one run's protocols. No protocol of a run replaces another
// of the same run: when a later number comes to a name already taken (ignoring
// letter case), its protocol is named with "-2", "-3", ... before ".html".
class ProtocolNames {
public:
    explicit ProtocolNames(int year);

    struct Name {
        std::string file;
        bool shortened = false;  // the number was too long for a file name
        // The number that took the usual name first; none when it was free.
        // It may be this very number (the empty number's protocol and the
        // run's error page share one name) or the empty text.
        std::optional<std::string> sharedWith;
    };
    Name Claim(const std::string& regNum);

private:
    int year_;
    std::unordered_map<std::string, std::string> taken_;  // upper-cased name -> its number
    // Upper-cased usual name -> the lowest suffix not yet known to be taken.
    std::unordered_map<std::string, int> nextSuffix_;
};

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
