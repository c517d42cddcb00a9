/*
 * Converts between UTF-8 text and filesystem paths through char8_t strings, so the bytes are read
 * as UTF-8 on every platform.
 */
#include "records/paths.h"

namespace veltran {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace veltran
