#pragma once
// Paths travel through the program as UTF-8 text, whatever the platform's own
// narrow encoding is: building a path from a std::string directly would read
// the bytes in the narrow code page on Windows.

#include <filesystem>
#include <string>
#include <string_view>

namespace veltran {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace veltran
