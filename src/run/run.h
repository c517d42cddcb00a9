#pragma once
// One reconciliation run, the same for the window, the batch entry, the
// command-line tool and the tests: find the individual data and the Lists,
// read them, reconcile each enterprise and write its protocol.

#include <exception>
#include <string>
#include <vector>

#include "records/modes.h"
#include "records/outcome.h"
#include "records/progress.h"
#include "records/skipped_file.h"

namespace veltran {

struct RunRequest {
    std::string listDir;  // UTF-8, like every path of the request
    std::string individualDataDir;
    std::string protocolDir;
    std::string regNum;  // empty: every registration number found
    int year = 0;
    PeriodMode periodMode = PeriodMode::Boundary;
    DataKind data = DataKind::Initial;
    // Also write the summary page of the run into the protocol directory.
    bool summary = false;
};

struct RunResult {
    // Names of the protocol files written, without directory: one per
    // enterprise in the order their numbers were first met, or the one error
    // page that ended the run.
    std::vector<std::string> protocolFiles;
    // An error page was written, an enterprise had no List, or a protocol
    // shows an error (a red message or an error table).
    bool errorsFound = false;
    // Input files passed over for a problem of their own, in the order met.
    std::vector<SkippedFile> skippedFiles;
    // What a user should know that the protocols do not say: a protocol
    // written under another name than the usual one, and why.
    std::vector<std::string> notices;
    // Every employer of the run in the order their numbers were first met,
    // with what its protocol shows. A run that ends on an error page before
    // any employer is read has one: the page, under the requested number.
    // When repeated insurance numbers end the run, the employers before have
    // their protocols, that one its page, and the later ones none.
    std::vector<EmployerOutcome> employers;
    std::string date;         // the date the protocols carry, dd.mm.yyyy
    std::string summaryFile;  // the summary page's file name; empty when none was asked
};

// Throws RunFailure when an input value does not convert, a required item is
// missing or a protocol cannot be written; the message names the file, the
// element and the value. Protocols written before that stay on disk.
RunResult Run(const RunRequest& request, const ProgressCallback& progress = {});

// What a failed run is reported with: the failure's message, or "не хватает
// памяти" for running out of memory, whose own message means nothing to a user.
std::string FailureMessage(const std::exception& failure);

}  // namespace veltran
