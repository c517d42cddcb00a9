#pragma once
// A failure that ends a run: an unreadable value or a missing required item in
// an input file, or a protocol file that cannot be written. The message names
// the file, the element or attribute and the offending value, so that a
// checker can act on it.

#include <stdexcept>
#include <string>

namespace veltran {

class RunFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system ran short of something a run needs to read its input: memory,
// or open files. That is no fault of a file, so it is never a reason to pass
// a file over, which would leave its employer reported without it: the run
// ends, naming the file or directory and what ran short.
class ResourceFailure : public RunFailure {
public:
    using RunFailure::RunFailure;

    // Reading `file` ran short: `shortage` says of what ("не хватает памяти").
    static ResourceFailure Reading(const std::string& file, const std::string& shortage) {
        return ResourceFailure("Файл " + file + " не читается: " + shortage);
    }
};

inline constexpr const char* kOutOfMemory = "не хватает памяти";

}  // namespace veltran
