/*
 * Rewrites text for printing on a terminal: each C0 control byte, DEL, and each two-byte UTF-8
 * character in U+0080..U+009F becomes a visible \xHH escape of its last byte, so 0xC2 0x9B gives
 * \x9B. All other bytes pass through unchanged, including a lone 0xC2 at the end.
 */
#include "cli/terminal_text.h"

namespace veltran::cli {

namespace {

void AppendEscaped(std::string& out, unsigned value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    // High nibble first, so the byte 0x1B becomes the four characters \x1B.
    out += kHex[(value >> 4) & 0xF];
    out += kHex[value & 0xF];
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            AppendEscaped(out, c);
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080..U+009F in UTF-8; U+009B is the one-byte form of the
            // escape sequence introducer on many terminals.
            AppendEscaped(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace veltran::cli
