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

class IniFile {
public:
    // `text` is UTF-8; a leading byte-order mark is kept aside and put back.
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
    bool bom_ = false;
};

}  // namespace veltran
