#pragma once
// Small helpers shared by the tests: a temporary directory that cleans up after
// itself, whole-file reading and writing, and (on POSIX) a child process to
// run what may end or limit the process.

#include <filesystem>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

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

#ifndef _WIN32
// Runs `body` in a child process and returns its wait status; the child
// exits with 0 when `body` returns.
template <typename Body>
int InChild(Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Files this process writes may hold 4 KiB while `limited`: a larger write
// fails as on a full disk. For a child process (InChild).
void LimitFileSize(bool limited);
#endif

}  // namespace veltran::test
