/*
 * Gives a fuzzing process one scratch file, input.xml, in a directory named by its process id,
 * under /dev/shm when that exists and the temporary directory otherwise; Write truncates and
 * refills the file for each input.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace veltran::fuzz {

ScratchFile::ScratchFile() {
    namespace fs = std::filesystem;
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    dir_ = base / ("veltran-fuzz-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    path_ = dir_ / "input.xml";
}

ScratchFile::~ScratchFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void ScratchFile::Write(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    if (!f) std::abort();
    // Aborts on any open or write failure rather than returning, so no target goes on to read a
    // partial file; an empty input leaves an empty file.
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

}  // namespace veltran::fuzz
