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

// Memory ran out while a file was read. That is no fault of the file, so it is
// never a reason to pass the file over, which would leave its employer
// reported without it: the run ends, naming the file.
class OutOfMemoryFailure : public RunFailure {
public:
    explicit OutOfMemoryFailure(const std::string& file)
        : RunFailure("Файл " + file + " не читается: не хватает памяти") {}
};

}  // namespace veltran
