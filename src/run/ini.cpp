/*
 * Converts the configuration file between its bytes and UTF-8 text, and edits that text as INI
 * lines. DecodeIniBytes picks the encoding from a byte-order mark or by trying UTF-8.
 * EncodeIniText writes the same encoding back, switching to UTF-16 when Windows-1251 cannot hold
 * the text. IniFile::Parse splits the text into lines kept verbatim. Get and Set find a section
 * header and scan the lines up to the next header, comparing names without regard to ASCII case.
 * Text joins the lines again with the file's own line end.
 */
#include "run/ini.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>

#include "records/text.h"
#include "records/utf8.h"

namespace veltran {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

std::string Decode(std::string_view bytes, const char* charset) {
    std::string utf8;
    // ICU converts the bytes by the named charset into UTF-16, and toUTF8String writes that out,
    // so the result is UTF-8 whatever the bytes were.
    icu::UnicodeString(bytes.data(), static_cast<int32_t>(bytes.size()), charset)
        .toUTF8String(utf8);
    return utf8;
}

std::string Utf16(const icu::UnicodeString& text, bool bigEndian) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.length()) * 2);
    // Works on UTF-16 code units, so a character past U+FFFF goes out as its two surrogate units
    // in order. Example: unit 0x0410 gives bytes 10 04 little-endian and 04 10 big-endian.
    for (int32_t i = 0; i < text.length(); ++i) {
        const auto unit = static_cast<std::uint16_t>(text.charAt(i));
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The text in Windows-1251; nothing when the code page lacks one of its
// characters.
std::optional<std::string> Windows1251(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("windows-1251", &status),
                                                                 &ucnv_close);
    if (U_FAILURE(status)) return std::nullopt;
    // The stop callback makes an unmappable character an error rather than a substitute, so the
    // caller can switch to UTF-16.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    // One byte per UTF-16 unit at most: the page has no multi-byte characters.
    std::string bytes(static_cast<std::size_t>(text.length()) + 1, '\0');
    const int32_t n =
        ucnv_fromUChars(converter.get(), bytes.data(), static_cast<int32_t>(bytes.size()),
                        text.getBuffer(), text.length(), &status);
    if (U_FAILURE(status)) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(n));
    return bytes;
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The name of a "[Section]" line; a "[" without a closing "]" is no header.
std::optional<std::string_view> SectionOf(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    // The last "]" closes the name, so "[a]b]" names "a]b".
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// A "Key=Value" line; comments (";") and lines without "=" are not.
std::optional<KeyLine> KeyOf(std::string_view line) {
    line = Trim(line);
    // A line opening with "[" is excluded so that an unclosed header containing "=" is not read as
    // a key.
    if (line.empty() || line.front() == ';' || line.front() == '[') return std::nullopt;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    // Split at the first "=": "a=b=c" has key "a" and value "b=c".
    KeyLine k{Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
    if (k.key.empty()) return std::nullopt;
    return k;
}

std::string Unquote(std::string_view value) {
    // Only a matching pair is removed: 'x' gives x, but a value that opens with one kind of quote
    // and closes with the other is kept whole.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// A value must stay on its line.
std::string OneLine(std::string_view value) {
    std::string s(value);
    for (char& c : s) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return s;
}

}  // namespace

IniText DecodeIniBytes(std::string_view bytes) {
    const auto startsWith = [bytes](std::string_view bom) {
        return bytes.substr(0, bom.size()) == bom;
    };
    if (startsWith(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
        // A marked file whose body is not valid UTF-8 still decodes, through ICU.
        return {IsValidUtf8(bytes) ? std::string(bytes) : Decode(bytes, "UTF-8"),
                IniEncoding::Utf8Bom};
    }
    if (startsWith(kUtf16LeBom)) {
        return {Decode(bytes.substr(kUtf16LeBom.size()), "UTF-16LE"), IniEncoding::Utf16LeBom};
    }
    if (startsWith(kUtf16BeBom)) {
        return {Decode(bytes.substr(kUtf16BeBom.size()), "UTF-16BE"), IniEncoding::Utf16BeBom};
    }
    // Pure ASCII passes this test and is taken as plain UTF-8.
    if (IsValidUtf8(bytes)) return {std::string(bytes), IniEncoding::Utf8};
    return {Decode(bytes, "windows-1251"), IniEncoding::Windows1251};
}

IniBytes EncodeIniText(std::string_view utf8, IniEncoding encoding) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    switch (encoding) {
        case IniEncoding::Utf8:
            return {std::string(utf8), encoding};
        case IniEncoding::Utf8Bom:
            return {std::string(kUtf8Bom) + std::string(utf8), encoding};
        case IniEncoding::Windows1251:
            // Text the page cannot hold falls through to the tail below, which writes UTF-16LE
            // because only Utf16BeBom selects big-endian.
            if (auto bytes = Windows1251(text)) return {std::move(*bytes), encoding};
            break;
        case IniEncoding::Utf16LeBom:
        case IniEncoding::Utf16BeBom:
            break;
    }
    const bool bigEndian = encoding == IniEncoding::Utf16BeBom;
    return {std::string(bigEndian ? kUtf16BeBom : kUtf16LeBom) + Utf16(text, bigEndian),
            bigEndian ? IniEncoding::Utf16BeBom : IniEncoding::Utf16LeBom};
}

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    // Line ends follow the file; a new file gets the platform's own.
    const std::size_t firstBreak = text.find('\n');
    if (firstBreak == std::string_view::npos) {
#ifdef _WIN32
        ini.lineEnd_ = "\r\n";
#endif
    } else if (firstBreak > 0 && text[firstBreak - 1] == '\r') {
        ini.lineEnd_ = "\r\n";
    }
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A "\r" before each "\n" is stripped, so the stored lines hold no line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ini.lines_.emplace_back(line);
        // A text ending in "\n" gives no empty last line.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return ini;
}

std::optional<std::size_t> IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        auto name = SectionOf(lines_[i]);
        // The first matching header wins; keys in a repeated section further on are neither read
        // nor set.
        if (name && EqualsIgnoringAsciiCase(*name, section)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
    auto header = FindSection(section);
    if (!header) return std::nullopt;
    for (std::size_t i = *header + 1; i < lines_.size() && !SectionOf(lines_[i]); ++i) {
        auto k = KeyOf(lines_[i]);
        // The scan stops at the next header, and the first matching key wins; a later duplicate is
        // ignored.
        if (k && EqualsIgnoringAsciiCase(k->key, key)) return Unquote(k->value);
    }
    return std::nullopt;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string v = OneLine(value);
    auto header = FindSection(section);
    if (!header) {
        // A missing section is appended at the end of the file together with its key.
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::string(key) + "=" + v);
        return;
    }
    std::size_t insertAt = *header + 1;
    for (std::size_t i = *header + 1; i < lines_.size() && !SectionOf(lines_[i]); ++i) {
        auto k = KeyOf(lines_[i]);
        if (!k) continue;
        if (EqualsIgnoringAsciiCase(k->key, key)) {
            // Keeps the key's spelling from the file, drops any spacing around "=", and replaces
            // only the value.
            lines_[i] = std::string(k->key) + "=" + v;
            return;
        }
        // Tracks the line after the last key, so a new key follows the section's keys rather than
        // the blank or comment lines after them; with no keys, it goes right below the header.
        insertAt = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  std::string(key) + "=" + v);
}

std::string IniFile::Text() const {
    std::string out;
    // Every line, the last included, ends with lineEnd_, so a file whose last line had no line end
    // gains one.
    for (const auto& line : lines_) out += line + lineEnd_;
    return out;
}

}  // namespace veltran
