#pragma once
// UTF-8, the one form of text inside the program: validating it and reading
// it a code point at a time, in one place for the XML layer, the
// configuration file and the protocol's code page.

#include <cstddef>
#include <string_view>

namespace veltran {

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsValidUtf8(std::string_view text);
// The same, with NUL refused too (XML allows it nowhere).
bool IsValidUtf8WithoutNul(std::string_view text);

// The code point at `pos`, which moves past it. A malformed sequence gives
// U+FFFD and moves one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace veltran
