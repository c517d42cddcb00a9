#pragma once
// An INI file held as its lines, read and changed by the rules of the Windows
// private-profile functions: "[Section]" header lines and "Key=Value" lines,
// section and key names compared without regard to letter case, names and
// values trimmed of blanks and tabs, a value enclosed in a pair of matching
// quotes read without them. Only the first section of a name is consulted and
// only the first key of a name within it. Lines that are neither headers nor
// key lines (comments, blank lines, stray text) are kept as they are.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltran {

// How a file's bytes hold its text. A file is written back as it was read,
// so that the program that wrote it (a Windows installation writes
// Windows-1251 or, through its Unicode calls, UTF-16) reads it as before.
enum class IniEncoding { Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom, Windows1251 };

struct IniText {
    std::string utf8;  // without the byte-order mark
    IniEncoding encoding = IniEncoding::Utf8;
};

// By the byte-order mark; else UTF-8 when the bytes are valid UTF-8; else
// Windows-1251. Bytes that do not decode become U+FFFD.
IniText DecodeIniBytes(std::string_view bytes);

// The text as the bytes of `encoding`, with its byte-order mark. Windows-1251
// cannot hold every character: a text with one it lacks is written as
// UTF-16LE with a byte-order mark instead, which Windows' profile functions
// read as well (UTF-8 they would read as Windows-1251). The result names the
// encoding used.
struct IniBytes {
    std::string bytes;
    IniEncoding encoding = IniEncoding::Utf8;
};
IniBytes EncodeIniText(std::string_view utf8, IniEncoding encoding);

class IniFile {
public:
    // `text` is UTF-8 without a byte-order mark (DecodeIniBytes).
    static IniFile Parse(std::string_view text);

    // The value of the key; nothing when the section or the key is missing.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    // Replaces the key's value in place, or adds the key at the end of its
    // section, or adds the section with the key at the end of the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    std::string Text() const;

private:
    // Index of the header line of the first section of that name.
    std::optional<std::size_t> FindSection(std::string_view section) const;

    std::vector<std::string> lines_;  // without line ends
    std::string lineEnd_ = "\n";
};

}  // namespace veltran
