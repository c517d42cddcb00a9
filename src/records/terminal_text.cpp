/*
 * Copies text for a terminal one code point at a time: control characters and undecodable bytes
 * become \xNN escapes, and every other code point is copied byte for byte.
 */
#include "records/terminal_text.h"

#include "records/utf8.h"

namespace veltran {

namespace {

void AppendEscaped(std::string& out, unsigned value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[(value >> 4) & 0xF];
    out += kHex[value & 0xF];
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = NextCodePoint(text, pos);
        // A one-byte replacement is taken as an undecodable byte. A genuine U+FFFD spans three
        // bytes in UTF-8, so it reaches the last branch and is kept.
        if (c == kReplacementCharacter && pos - start == 1) {
            AppendEscaped(out, static_cast<unsigned char>(text[start]));  // not UTF-8
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) {
            AppendEscaped(out, static_cast<unsigned>(c));
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

}  // namespace veltran
