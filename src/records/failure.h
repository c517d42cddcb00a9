#pragma once
// A failure that ends a run: an unreadable value or a missing required item in
// an input file, or a protocol file that cannot be written. The message names
// the file, the element or attribute and the offending value, so that a
// checker can act on it.

#include <new>
#include <stdexcept>
#include <string>

namespace veltran {

class RunFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system failed the reading of the input, not a file its content: memory
// or open files ran short, a disk or network share gave an input/output
// error, a file changed while it was read. That is never a reason to pass a
// file over, which would leave its employer reported without it: the run
// ends, naming the file or directory and what happened.
class SystemFailure : public RunFailure {
public:
    using RunFailure::RunFailure;

    // Reading `file` failed: `what` says how ("не хватает памяти").
    static SystemFailure Reading(const std::string& file, const std::string& what) {
        return SystemFailure("Файл " + file + " не читается: " + what);
    }
};

inline constexpr const char* kOutOfMemory = "не хватает памяти";

// Called in a handler: rethrows the failure being handled when the system is
// to blame, a SystemFailure as it is and running out of memory as one naming
// `file`; returns for any other, which the caller handles as the file's own.
inline void RethrowIfSystemFailure(const std::string& file) {
    try {
        throw;
    } catch (const SystemFailure&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw SystemFailure::Reading(file, kOutOfMemory);
    } catch (...) {
    }
}

}  // namespace veltran
