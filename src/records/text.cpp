/*
 * Helpers over UTF-8 text: Russian upper-casing, ordering of basis codes, counting and replacing
 * characters, strict number parsing, number formatting and HTML escaping. Upper-casing tries a
 * byte-level fast path first and falls back to an ICU case map kept per thread. Ordering uses one
 * process-wide ICU collator, with byte order as the tiebreak. Characters are counted by lead
 * bytes, so malformed text is stepped through without failing. The parsers accept only a fixed
 * grammar and return an empty optional for anything else.
 */
#include "records/text.h"

#include <unicode/ucasemap.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

namespace veltran {
namespace {

// ASCII only, unlike std::isdigit, whose result depends on the locale.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte length of the code point starting at `pos` (a lone continuation byte
// counts as one).
std::size_t CharLength(std::string_view text, std::size_t pos) {
    // Takes the byte at pos plus every continuation byte after it, whatever the lead byte is. For
    // example, 0xFF followed by two continuation bytes counts as one character of three bytes.
    std::size_t end = pos + 1;
    while (end < text.size() && IsContinuation(text[end])) ++end;
    return end - pos;
}

// Names are almost always plain Cyrillic or ASCII. For those the Russian
// full mapping is one-to-one and needs no ICU call: a-z -> A-Z,
// U+0430..U+044F -> U+0410..U+042F, U+0450..U+045F -> U+0400..U+040F.
// Returns false (leaving `out` unspecified) when another character occurs.
bool UpperSimple(std::string_view text, std::string& out) {
    // out is sized once and written in place, because each mapping below keeps a character's byte
    // length.
    out.resize(text.size());
    const auto* from = reinterpret_cast<const unsigned char*>(text.data());
    auto* to = reinterpret_cast<unsigned char*>(out.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char c = from[i];
        // Only a-z changes, by subtracting 0x20: 'q' (0x71) becomes 'Q' (0x51).
        if (c < 0x80) {
            to[i++] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
            continue;
        }
        // Two-byte forms of U+0400..U+045F: D0 80..D0 BF, D1 80..D1 9F.
        if (i + 1 >= size) return false;
        const unsigned char c2 = from[i + 1];
        // A truncated or malformed pair makes the whole text go the ICU way.
        if ((c2 & 0xC0) != 0x80) return false;
        // The lead byte is always written as D0 afterwards, so each branch computes only the
        // second byte. D0 80..D0 AF are already upper case and are copied. Example: ё (D1 91)
        // becomes D0 81, which is Ё.
        if (c == 0xD0) {
            // U+0430..U+043F (D0 B0..D0 BF) -> U+0410..U+041F (D0 90..D0 9F).
            to[i + 1] = static_cast<unsigned char>(c2 >= 0xB0 ? c2 - 0x20 : c2);
        } else if (c == 0xD1 && c2 < 0xA0) {
            // U+0440..U+044F (D1 80..D1 8F) -> U+0420..U+042F (D0 A0..D0 AF);
            // U+0450..U+045F (D1 90..D1 9F) -> U+0400..U+040F (D0 80..D0 8F).
            to[i + 1] = static_cast<unsigned char>(c2 < 0x90 ? c2 + 0x20 : c2 - 0x10);
        } else {
            // Any other lead byte, such as that of a three-byte character or D1 followed by A0 or
            // above, abandons the fast path.
            return false;
        }
        to[i] = 0xD0;
        i += 2;
    }
    return true;
}

struct CaseMapCloser {
    void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

UCaseMap* RussianCaseMap() {
    // Each thread opens its own map on first use and closes it when the thread ends. If the open
    // throws, the initialisation did not complete and is attempted again on the next call.
    thread_local std::unique_ptr<UCaseMap, CaseMapCloser> map = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UCaseMap, CaseMapCloser> created(ucasemap_open("ru", 0, &status));
        if (U_FAILURE(status)) throw std::runtime_error("ICU: no case mapping for \"ru\"");
        return created;
    }();
    return map.get();
}

std::string UpperIcu(std::string_view text) {
    UCaseMap* map = RussianCaseMap();
    // Full mappings can grow a text (ß -> SS); three times the length covers
    // every mapping, and a retry handles anything longer.
    std::string out(text.size() * 3 + 16, '\0');
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            ucasemap_utf8ToUpper(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                 static_cast<int32_t>(text.size()), &status);
        // On overflow ICU reports the needed length. The buffer is resized to exactly that and the
        // call is repeated with a fresh status.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
        if (U_FAILURE(status)) throw std::runtime_error("ICU: upper-casing failed");
        // Trims the padding down to the length actually written.
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
}

// One collator for the whole process: ucol_strcollUTF8 only reads it, which
// ICU allows from several threads at once.
const UCollator* BasisCollator() {
    // Initialised once, thread-safely, on the first call, and never closed. Secondary strength
    // ignores differences of case but not of accents.
    static const UCollator* collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* created = ucol_open("ru", &status);
        if (U_FAILURE(status)) throw std::runtime_error("ICU: no collation for \"ru\"");
        ucol_setStrength(created, UCOL_SECONDARY);
        return created;
    }();
    return collator;
}

}  // namespace

std::string UpperRu(std::string_view text) {
    std::string out;
    // ICU runs only when the fast path meets a character it does not map.
    if (UpperSimple(text, out)) return out;
    return UpperIcu(text);
}

// Collation decides first. When the collator ranks two texts equal, or the call fails, byte order
// decides, so the result is 0 only for identical bytes. For example, "а" and "А" collate equal,
// but D0 B0 > D0 90 gives 1.
int CompareBasisCodes(std::string_view a, std::string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        ucol_strcollUTF8(BasisCollator(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                         static_cast<int32_t>(b.size()), &status);
    if (U_SUCCESS(status) && result != UCOL_EQUAL) return result == UCOL_LESS ? -1 : 1;
    // Byte order of UTF-8 is code point order.
    const int bytes = a.compare(b);
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    // Steps from one character start to the next, so empty text gives 0 and a run of stray
    // continuation bytes at the start counts as one character.
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) ++count;
    return count;
}

std::string FirstChar(std::string_view text) {
    if (text.empty()) return {};
    return std::string(text.substr(0, CharLength(text, 0)));
}

// Returns nullopt when the text has index characters or fewer. For example, index 3 in "абв" (six
// bytes) walks pos through 0, 2, 4 and 6, and 6 is past the end. An empty replacement deletes the
// character.
std::optional<std::string> ReplacedCharAt(std::string_view text, std::size_t index,
                                          std::string_view replacement) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < text.size(); ++i) pos += CharLength(text, pos);
    if (pos >= text.size()) return std::nullopt;
    std::string out(text);
    out.replace(pos, CharLength(text, pos), replacement);
    return out;
}

std::string ReplaceCharAt(std::string_view text, std::size_t index, std::string_view replacement) {
    std::optional<std::string> replaced = ReplacedCharAt(text, index, replacement);
    // An index past the end gives back the text unchanged.
    return replaced ? std::move(*replaced) : std::string(text);
}

// Accepts one optional sign, then at least one ASCII digit, with leading zeros allowed. Empty
// text, "+" and "-" alone are rejected.
bool IsWholeNumber(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (const char c : text) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    if (!IsWholeNumber(text)) return std::nullopt;
    const bool negative = text[0] == '-';
    std::int64_t value = 0;
    for (std::size_t pos = IsDigit(text[0]) ? 0 : 1; pos < text.size(); ++pos) {
        value = value * 10 + (text[pos] - '0');
        // The limit 2147483648 lets the magnitude of INT32_MIN through and stops long inputs
        // before int64 could overflow.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    // Positive 2147483648 is rejected here, while -2147483648 passes.
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Only A-Z are folded; all other bytes must match exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<double> ParseDecimal(std::string_view text) {
    // sign? digits ("." digits)? ([eE] sign? digits)?
    std::size_t pos = 0;
    auto digits = [&] {
        const std::size_t start = pos;
        while (pos < text.size() && IsDigit(text[pos])) ++pos;
        return pos > start;
    };
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t mantissaStart = pos;
    // Digits are required on both sides of a point, so ".5", "5." and "1e" are all rejected.
    if (!digits()) return std::nullopt;
    const std::size_t integerEnd = pos;
    std::size_t fractionEnd = pos;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (!digits()) return std::nullopt;
        fractionEnd = pos;
    }
    long long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool exponentNegative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            exponentNegative = text[pos] == '-';
            ++pos;
        }
        const std::size_t exponentStart = pos;
        if (!digits()) return std::nullopt;
        // Only the sign of a huge exponent matters below.
        const std::string_view e = text.substr(exponentStart, pos - exponentStart);
        // Exponents longer than nine digits are clamped to 10^9 so that stoll cannot overflow.
        exponent = e.size() > 9 ? 1000000000LL : std::stoll(std::string(e));
        if (exponentNegative) exponent = -exponent;
    }
    if (pos != text.size()) return std::nullopt;

    double value = 0;
    // Conversion starts after the sign, and the sign is applied at the end, so "-0" gives -0.0.
    const char* first = text.data() + mantissaStart;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large has no value. Which it is shows
        // where the first digit that is not zero stands: 10^(place - 1) <=
        // |mantissa| < 10^place.
        const std::string_view integer = text.substr(mantissaStart, integerEnd - mantissaStart);
        const std::string_view fraction =
            fractionEnd > integerEnd ? text.substr(integerEnd + 1, fractionEnd - integerEnd - 1)
                                     : std::string_view();
        long long place = 0;
        if (const std::size_t significant = integer.find_first_not_of('0');
            significant != integer.npos) {
            // Example: "123.4e-400" has place 3, and -400 + 3 <= 0 gives 0.0, while "5e400" has
            // place 1 and gives no value.
            place = static_cast<long long>(integer.size() - significant);
        } else {
            // With no non-zero integer digit, place is minus the count of leading zeros in the
            // fraction: "0.001" gives -2, which matches 10^-3 <= 0.001 < 10^-2.
            place =
                -static_cast<long long>(std::min(fraction.find_first_not_of('0'), fraction.size()));
        }
        if (exponent + place <= 0) return negative ? -0.0 : 0.0;
        return std::nullopt;
    }
    // end != last means from_chars stopped inside text that the grammar accepted.
    if (error != std::errc() || end != last) return std::nullopt;
    return negative ? -value : value;
}

std::string FormatFloat(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // -0.0 compares equal to 0, so it also gives "0".
    if (value == 0) return "0";

    // Round to 15 significant digits: d.dddddddddddddde[+-]x
    char buffer[64];
    // Fourteen digits after the point make 15 significant digits: 0.1 gives 1.00000000000000e-01.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos)) {
        if (c != '.') digits.push_back(c);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = 0;
    // A '+' is skipped before parsing; a '-' is parsed as part of the exponent.
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+' ? 1 : 0),
                    text.data() + text.size(), exponent);

    std::string out;
    if (value < 0) out.push_back('-');
    const int integerDigits = exponent + 1;
    // Exponent form is used for 16 or more integer digits or for values below 1e-5: 1e20 gives
    // "1E20" and 0.000001 gives "1E-6".
    if (integerDigits > 15 || exponent < -5) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('E');
        out.append(std::to_string(exponent));
    } else if (exponent >= 0) {
        const std::size_t whole = static_cast<std::size_t>(integerDigits);
        // Zeros pad the text when the digits end before the point: 1500 has digits "15" and
        // exponent 3, so four whole places give "1500".
        if (digits.size() <= whole) {
            out.append(digits);
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out.push_back('.');
            out.append(digits, whole);
        }
    } else {
        // Example: 0.00125 has digits "125" and exponent -3, so two zeros after "0." give
        // "0.00125".
        out.append("0.");
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits);
    }
    return out;
}

void AppendHtmlEscaped(std::string& out, std::string_view text) {
    // Unescaped runs are copied in bulk. Only &, < and > are replaced; quotes are not escaped.
    std::size_t done = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '&' && c != '<' && c != '>') continue;
        out.append(text.data() + done, i - done);
        out.append(c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
        done = i + 1;
    }
    out.append(text.data() + done, text.size() - done);
}

std::string HtmlEscape(std::string_view text) {
    std::string out;
    // The input size is a lower bound, because escaping only lengthens the text.
    out.reserve(text.size());
    AppendHtmlEscaped(out, text);
    return out;
}

}  // namespace veltran
