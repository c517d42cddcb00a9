#pragma once
// Texts from the input (file names, values quoted in failure messages) on a
// terminal: control characters are shown, never obeyed, so that a crafted
// employer's file cannot move the cursor, clear the screen or retitle the
// window of the person running the check.

#include <string>
#include <string_view>

namespace veltran {

// The text with every C0 control character, DEL and C1 control character
// (U+0080 to U+009F) written as "\xNN", and so every byte that is not part of
// well-formed UTF-8 (a lone 0x9B is the escape sequence introducer of a
// terminal in an 8-bit locale); everything else is kept as it is.
std::string TerminalSafe(std::string_view text);

}  // namespace veltran
