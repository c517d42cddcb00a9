#pragma once
// Reading the individual data of an enterprise: packs, insured persons, their
// work periods and the diagnostics.

#include <string>

#include "input/file_contents.h"
#include "input/xml.h"
#include "records/records.h"

namespace veltran {

// What one individual-data file gives, whatever the records of the
// enterprise's other files are, in the form IsFileWriter gives. Never throws:
// a failure is kept in it.
std::string ReadIsFileContent(const XmlDocument& document, const std::string& path, int year);

// Reads every file of enterprise.individualDataFiles into
// enterprise.insuredPersons and the diagnostics: from `contents` where they
// hold the file, else from the file. Throws RunFailure on a value that does
// not convert or a missing required item; the message names the file, the
// record, the element and the value.
void ReadIndividualData(Enterprise& enterprise, int year, FileContents* contents = nullptr);

}  // namespace veltran
