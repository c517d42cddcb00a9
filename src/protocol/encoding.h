#pragma once
// Windows-1251, the code page of the protocol files.

#include <string>
#include <string_view>

namespace veltran {

// UTF-8 text as Windows-1251 bytes. A character the code page cannot hold is
// written as an HTML numeric character reference ("&#1240;"), so that nothing
// read from the input is lost; a malformed UTF-8 byte becomes "&#65533;".
std::string EncodeWindows1251(std::string_view utf8);
// The same, appended to `out`; when memory runs out, `out` is left as it was.
// `utf8` must not view `out` itself: `out` may move as it grows.
void AppendWindows1251(std::string& out, std::string_view utf8);

}  // namespace veltran
