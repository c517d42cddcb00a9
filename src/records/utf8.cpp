/*
 * Validates UTF-8 text and decodes it one code point at a time. Validate is the single checker
 * behind both public tests; its template flag decides whether a zero byte is refused.
 * NextCodePoint decodes without validating first, turning each malformed sequence into U+FFFD and
 * moving a single byte, so decoding picks up again at the next byte.
 */
#include "records/utf8.h"

#include <cstdint>
#include <cstring>

namespace veltran {

namespace {

// True when some byte of v is zero. Subtracting 1 from every byte borrows into the high bit only
// of a zero byte, and masking with ~v drops bytes whose high bit was already set.
bool HasZeroByte(std::uint64_t v) {
    return ((v - 0x0101010101010101ULL) & ~v & 0x8080808080808080ULL) != 0;
}

// Runs of ASCII are checked eight bytes at a time; Cyrillic text is mostly
// two-byte sequences, which get their own short path.
template <bool kNulAllowed>
bool Validate(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto continuation = [&](std::size_t k) { return (s[k] & 0xC0) == 0x80; };
    while (i < n) {
        while (n - i >= 8) {
            std::uint64_t v;
            std::memcpy(&v, s + i, 8);
            // Any byte with the high bit set, or a NUL when NUL is refused, ends the fast path so
            // the byte-by-byte branches below judge it.
            if ((v & 0x8080808080808080ULL) != 0 || (!kNulAllowed && HasZeroByte(v))) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned c = s[i];
        if (c < 0x80) {
            if (!kNulAllowed && c == 0) return false;
            i += 1;
        } else if (c < 0xC2) {
            return false;  // a continuation byte out of place, or an overlong form
        } else if (c < 0xE0) {
            // Cyrillic words are runs of two-byte forms: stay here while one lasts.
            do {
                if (n - i < 2 || !continuation(i + 1)) return false;
                i += 2;
            } while (i < n && s[i] >= 0xC2 && s[i] < 0xE0);
        } else if (c < 0xF0) {
            if (n - i < 3 || !continuation(i + 1) || !continuation(i + 2)) return false;
            const unsigned b = s[i + 1];
            // After E0 the second byte must be A0 or above, else the form is overlong; after ED
            // anything above 9F would encode a surrogate.
            if ((c == 0xE0 && b < 0xA0) || (c == 0xED && b > 0x9F)) return false;
            i += 3;
        } else if (c < 0xF5) {
            if (n - i < 4 || !continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) {
                return false;
            }
            const unsigned b = s[i + 1];
            // After F0 a second byte below 90 is overlong; after F4 anything above 8F lies past
            // U+10FFFF.
            if ((c == 0xF0 && b < 0x90) || (c == 0xF4 && b > 0x8F)) return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    return Validate<true>(text);
}

bool IsValidUtf8WithoutNul(std::string_view text) {
    return Validate<false>(text);
}

// pos must be below text.size(). Example: the bytes D0 90 give (0x10 << 6) | 0x10 = 0x410, and pos
// moves by two.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        ++pos;
        return kReplacementCharacter;
    }
    if (pos + len > s.size()) {
        ++pos;
        return kReplacementCharacter;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const auto c = static_cast<unsigned char>(s[pos + i]);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return kReplacementCharacter;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms fail the lower bound: E0 80 80 decodes to 0, which is below 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacementCharacter;
    }
    pos += len;
    return cp;
}

}  // namespace veltran
