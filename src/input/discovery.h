#pragma once
// Finding the files of a run: the individual-data files grouped into
// enterprises by registration number, and each enterprise's List file.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "records/progress.h"
#include "records/records.h"

namespace veltran {

// Names (not paths) of the entries of `dir` whose names end in ".xml" in any
// letter case, directories included, sorted by name byte by byte. Returns
// false, with `names` empty, when there is none or the directory is missing.
bool ListXmlFiles(const std::filesystem::path& dir, std::vector<std::string>& names);

// The first enterprise with exactly this registration number, or nullptr.
Enterprise* FindEnterprise(const std::string& regNum, const EnterpriseList& enterprises);

// Initial individual data of the year ("ИСХОДНАЯ", not corrective). Nothing
// when the directory holds no "*.xml" entry; an empty list when none qualified.
std::optional<EnterpriseList> FindIndividualDataFiles(const std::string& regNum,
                                                      const std::filesystem::path& isDir, int year,
                                                      ProgressCallback callback, void* sink);

// Pension data and corrective packs of the year.
std::optional<EnterpriseList> FindCorrectivePensionFiles(const std::string& regNum,
                                                         const std::filesystem::path& isDir,
                                                         int year, ProgressCallback callback,
                                                         void* sink);

// Picks each enterprise's initial List file; notes a second one and
// corrective Lists.
void FindListFiles(EnterpriseList& enterprises, const std::filesystem::path& listDir,
                   ProgressCallback callback, void* sink);

}  // namespace veltran
