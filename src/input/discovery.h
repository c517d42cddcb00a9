#pragma once
// Finding the files of a run: the individual-data files grouped into
// enterprises by registration number, and each enterprise's List file.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "input/file_contents.h"
#include "records/modes.h"
#include "records/progress.h"
#include "records/records.h"
#include "records/skipped_file.h"

namespace veltran {

// Names (not paths) of the entries of `dir` whose names end in ".xml" in any
// letter case, directories included, sorted by name byte by byte. Returns
// false, with `names` empty, when there is none or the directory is missing.
// Throws SystemFailure when the system fails the listing (out of memory or
// open files, an input/output error), or fails it part of the way.
bool ListXmlFiles(const std::filesystem::path& dir, std::vector<std::string>& names);

// The first enterprise with exactly this registration number, or nullptr.
Enterprise* FindEnterprise(const std::string& regNum, const EnterpriseList& enterprises);

// The individual-data files of the year and kind of data, grouped into one
// enterprise per registration number in the order the numbers are first met;
// only the files of `regNum` unless it is empty. Nothing when the directory
// holds no "*.xml" entry; an empty list when none qualified. Files passed
// over for a problem of their own are added to `skipped`. With `contents`,
// each file taken is read as it is examined, and what it gives is kept there,
// so that it need not be parsed again.
std::optional<EnterpriseList> FindIndividualDataFiles(const std::string& regNum,
                                                      const std::filesystem::path& isDir, int year,
                                                      DataKind kind,
                                                      const ProgressCallback& progress,
                                                      std::vector<SkippedFile>& skipped,
                                                      FileContents* contents = nullptr);

// Picks each enterprise's initial List file; notes a second one and
// corrective Lists. List files that cannot be read are added to `skipped`.
// With `contents`, each initial List is read as it is examined for the
// enterprises' numbers it names, for the reporting year.
void FindListFiles(EnterpriseList& enterprises, const std::filesystem::path& listDir, int year,
                   const ProgressCallback& progress, std::vector<SkippedFile>& skipped,
                   FileContents* contents = nullptr);

}  // namespace veltran
