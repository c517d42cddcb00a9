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

}  // namespace veltran
