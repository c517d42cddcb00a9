#pragma once
// Loading XML files: read, decoded (xml_decode.h), judged well-formed and
// parsed into a document (xml.h).

#include <cstddef>
#include <filesystem>

#include "input/xml.h"

namespace veltran {

// Loads a file. A file that cannot be read, decoded or parsed gives a document
// without a root, which says why. Throws only SystemFailure, when the system
// fails the reading (out of memory or open files, an input/output error) or
// the file changes while it is read: neither says anything about the file.
XmlDocument LoadXmlDocument(const std::filesystem::path& path);

// How many times LoadXmlDocument was called in this process, from any thread.
// Lets tests check that a run loads each input file no more often than it must.
std::size_t XmlFilesLoaded();

}  // namespace veltran
