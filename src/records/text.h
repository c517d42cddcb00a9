#pragma once
// Text rules shared by both sides of the reconciliation. Every text is UTF-8;
// "character" means a Unicode code point.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltran {

// Full upper-case mapping of the Russian locale.
std::string UpperRu(std::string_view text);

// The one ordering of basis codes: Russian collation ignoring letter case;
// texts equal under it are ordered by code points. Returns <0, 0 or >0.
int CompareBasisCodes(std::string_view a, std::string_view b);

// Number of code points.
std::size_t CharCount(std::string_view text);

// The first code point as UTF-8 text; empty for an empty text.
std::string FirstChar(std::string_view text);

// The text with its code point at the 0-based index replaced by `replacement`;
// nothing when the text is shorter.
std::optional<std::string> ReplacedCharAt(std::string_view text, std::size_t index,
                                          std::string_view replacement);
// The same, but the text unchanged when it is shorter.
std::string ReplaceCharAt(std::string_view text, std::size_t index, std::string_view replacement);

// Optional sign and decimal digits, of any size.
bool IsWholeNumber(std::string_view text);

// Equal but for the letter case of A-Z: names of encodings, keys and
// switches, not Cyrillic text (see UpperRu).
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
// A whole number within 32 bits; anything else gives no value.
std::optional<std::int32_t> ParseInt(std::string_view text);

// Optional sign, digits, optionally "." and digits, optionally an exponent.
// ".5", "5.", a decimal comma, blanks or an empty text give no value.
std::optional<double> ParseDecimal(std::string_view text);

// General form with up to 15 significant digits, no trailing zeros, "." as
// decimal point; exponent form ("1E-6", "1.5E20") only below 0.00001 or with
// more than 15 integer digits.
std::string FormatFloat(double value);

// "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;"; everything else unchanged.
std::string HtmlEscape(std::string_view text);
// The same appended to `out`.
void AppendHtmlEscaped(std::string& out, std::string_view text);

}  // namespace veltran
