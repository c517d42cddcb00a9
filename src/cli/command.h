#pragma once
// veltran-cli apart from main(): arguments in, the paths of the protocols on
// `out`, progress, warnings and failures on `err`, the outcome as the exit
// status.

#include <cstdio>
#include <string>
#include <vector>

namespace veltran::cli {

inline constexpr int kNoErrors = 0;
inline constexpr int kErrorsFound = 1;
inline constexpr int kRunFailed = 2;
inline constexpr int kUsageError = 64;

// `args` without the program name.
int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace veltran::cli
