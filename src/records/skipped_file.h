#pragma once
// An input file a run passed over because of a problem with the file itself,
// as opposed to a file of another year, kind of data or registration number,
// which is simply not part of the run. The protocols do not show these; the
// command-line tool and the batch entry name them, so that data nobody read
// is never taken for data without errors.

#include <string>

namespace veltran {

struct SkippedFile {
    enum class Reason {
        NotLoaded,          // cannot be read, decoded or parsed as XML
        NotIndividualData,  // in the individual-data directory, but not such a file
        BrokenList,         // a List file whose "Перечень" cannot be read
    };
    std::string path;  // UTF-8
    Reason reason = Reason::NotLoaded;
    std::string detail;  // why, in the words of the layer that found it
};

}  // namespace veltran
