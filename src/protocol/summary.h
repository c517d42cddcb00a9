#pragma once
// The summary page of a run: one row per employer with the counts its
// protocol prints and a link to it. Written beside the protocols and as they
// are: Windows-1251, CR LF line ends, every value taken from the input
// escaped.

#include <cstddef>
#include <string>
#include <vector>

#include "records/modes.h"
#include "records/outcome.h"

namespace veltran {

// The parameters of the run the page shows.
struct SummaryRun {
    int year = 0;
    PeriodMode periodMode = PeriodMode::Boundary;
    DataKind data = DataKind::Initial;
    std::string regNum;  // empty: every registration number found
    std::string date;    // the date the protocols carry
};

// "VELTRAN-" + year + "-SUMMARY.html": never the name of a protocol, which
// always holds "-REGNO-".
std::string SummaryFileName(int year);

// Indices of `employers` in the order of the page. First the employers that
// need attention (errors, red messages, an error page, not checked) with the
// most errors first and those not checked last; then those with warnings or
// blue messages; then the clean ones. Within that, by registration number.
std::vector<std::size_t> SummaryOrder(const std::vector<EmployerOutcome>& employers);

// The page in UTF-8.
std::string BuildSummaryText(const SummaryRun& run, const std::vector<EmployerOutcome>& employers);

// Writes the page into `protocolDir` (see SaveFile) and returns its file
// name. Throws SaveFileError naming the file when it cannot be written.
std::string WriteSummary(const std::string& protocolDir, const SummaryRun& run,
                         const std::vector<EmployerOutcome>& employers);

}  // namespace veltran
