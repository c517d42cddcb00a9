#pragma once
// The readers take files, so each input is written to one scratch file, in a
// directory of its own, before it is read.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace veltran::fuzz {

// A directory of this process that holds exactly one file, `input.xml`,
// rewritten with each input.
class ScratchFile {
public:
    ScratchFile();
    ~ScratchFile();  // removes the directory when the fuzzer ends normally
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::filesystem::path& Dir() const { return dir_; }
    const std::filesystem::path& Path() const { return path_; }
    void Write(const std::uint8_t* data, std::size_t size);

private:
    std::filesystem::path dir_;
    std::filesystem::path path_;
};

}  // namespace veltran::fuzz
