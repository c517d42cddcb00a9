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

// Whether the error is the system running short (of memory, of open files)
// rather than anything about the file or directory it was met on.
bool IsResourceShortage(int errorNumber);
bool IsResourceShortage(const std::error_code& error);

}  // namespace veltran
