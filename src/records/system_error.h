#pragma once
// Operating-system errors in the program's messages, in Russian like the rest
// of what a checker reads: "отказано в доступе", not "Permission denied".

#include <string>
#include <system_error>

namespace veltran {

// The text of an errno value; the system's own text for one without a
// translation here.
std::string SystemErrorText(int errorNumber);
std::string SystemErrorText(const std::error_code& error);

// Whether the error is the system failing rather than anything about the file
// or directory it was met on: memory or open files ran short, or a disk or a
// network share gave an input/output error.
bool IsSystemFailure(int errorNumber);
bool IsSystemFailure(const std::error_code& error);

// Whether looking at a path failed because nothing is there (no such file or
// directory, or a part of the path that is no directory).
bool IsNothingThere(const std::error_code& error);

}  // namespace veltran
