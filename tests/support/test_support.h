#pragma once
// Small helpers shared by the tests: a temporary directory that cleans up after
// itself, and whole-file reading and writing.

#include <filesystem>
#include <string>
#include <string_view>

namespace veltran::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // A sub-directory, created when missing.
    std::filesystem::path Sub(const std::string& name) const;

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);

// UTF-8 text converted to Windows-1251 bytes (for fixtures in that encoding).
std::string ToWindows1251(std::string_view utf8);
// Windows-1251 bytes (a protocol) as UTF-8 text.
std::string FromWindows1251(std::string_view bytes);

// Directory of the checked-in fixtures.
inline std::filesystem::path FixturesDir() {
    return VELTRAN_FIXTURES_DIR;
}

// The bundled example data set.
inline std::filesystem::path ExamplesDir() {
    return VELTRAN_EXAMPLES_DIR;
}

}  // namespace veltran::test
