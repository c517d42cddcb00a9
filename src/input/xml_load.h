#pragma once
// Loading XML files: read, decoded (xml_decode.h), judged well-formed and
// parsed into a document (xml.h), and the loading of a known sequence of
// files one ahead of their use.

#include <cstddef>
#include <filesystem>
#include <future>
#include <optional>
#include <vector>

#include "input/xml.h"

namespace veltran {

// Loads a file. Never throws: a file that cannot be read, decoded or parsed
// gives a document without a root, which says why.
XmlDocument LoadXmlDocument(const std::filesystem::path& path);

// Loads a known sequence of files one ahead of their use, on a helper thread,
// for a reader that works through them one by one while nothing else can use
// the second core. While it lives, LoadXmlDocument on the thread that made it
// hands out the next file of the sequence, already loaded, when exactly that
// file is asked for; any other file loads as usual.
class XmlReadAhead {
public:
    explicit XmlReadAhead(std::vector<std::filesystem::path> paths);
    ~XmlReadAhead();
    XmlReadAhead(const XmlReadAhead&) = delete;
    XmlReadAhead& operator=(const XmlReadAhead&) = delete;

    // The next document of the sequence when `path` is its file; nothing otherwise.
    std::optional<XmlDocument> Take(const std::filesystem::path& path);

private:
    void StartNext();

    std::vector<std::filesystem::path> paths_;
    std::size_t next_ = 0;  // the file being loaded ahead
    std::future<XmlDocument> pending_;
    XmlReadAhead* previous_;  // the one this thread had before, back in force afterwards
};

// How many times LoadXmlDocument was called in this process, from any thread.
// Lets tests check that a run loads each input file no more often than it must.
std::size_t XmlFilesLoaded();

}  // namespace veltran
