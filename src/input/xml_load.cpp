#include "input/xml_load.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

#include "input/input_faults_testing.h"
#include "records/failure.h"
#include "records/paths.h"
#include "records/system_error.h"

namespace veltran {

namespace {

std::atomic<std::size_t> filesLoaded{0};

// A loaded file takes a few megabytes (its bytes, its decoded text, its
// nodes) that are freed before the next file. By default glibc hands such
// memory back to the system after each file and the next file faults it in
// afresh, page by page, which cost a third of a run's time. Freed memory is
// kept for reuse instead: the peak stays what the largest moment needs.
void KeepFreedMemoryForReuse() {
#ifdef __GLIBC__
    static const bool done = [] {
        constexpr int kKeep = 256 << 20;
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, kKeep);
        return true;
    }();
    (void)done;
#endif
}

InputFaultHook faultHook = nullptr;

// More than this process can hold.
constexpr auto kLargestFile =
    static_cast<std::uintmax_t>(std::numeric_limits<std::ptrdiff_t>::max());

void ThrowIfSystemFailure(const std::filesystem::path& path, const std::error_code& error) {
    if (IsSystemFailure(error)) {
        throw SystemFailure::Reading(Utf8FromPath(path), SystemErrorText(error));
    }
}

// The reason a file that cannot be opened or read is passed over; throws
// SystemFailure when the system is to blame rather than the file.
std::string Unreadable(const std::filesystem::path& path, std::string_view what, int error) {
    const std::error_code code(error, std::generic_category());
    ThrowIfSystemFailure(path, code);
    return std::string(what) + ": " + SystemErrorText(code);
}

[[noreturn]] void FailChanged(const std::filesystem::path& path) {
    throw SystemFailure::Reading(Utf8FromPath(path), "файл изменился во время чтения");
}

#ifndef _WIN32
struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

bool SameVersion(const struct stat& a, const struct stat& b) {
#if defined(__APPLE__)
    const bool sameTime = a.st_mtimespec.tv_sec == b.st_mtimespec.tv_sec &&
                          a.st_mtimespec.tv_nsec == b.st_mtimespec.tv_nsec;
#else
    const bool sameTime =
        a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
#endif
    return a.st_size == b.st_size && sameTime;
}

// Opens the file for reading. A pipe or device put in the file's place since
// it was looked at must not hang the run, so the first try does not block; a
// regular file that another process holds a lease on (a share's locks) does
// not open that way, and is waited for.
int OpenForReading(const std::filesystem::path& path) {
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    for (;;) {
        const int fd = ::open(path.c_str(), flags);
        if (fd >= 0) return fd;
        if (errno == EINTR) continue;
        const bool leased = errno == EAGAIN || errno == EWOULDBLOCK;
        if (!leased || (flags & O_NONBLOCK) == 0) return -1;
        flags &= ~O_NONBLOCK;
    }
}
#endif

// Reads the whole regular file into `raw`. Returns why it cannot be read, as
// a file passed over is reported; empty when it was. A file that changes
// while it is read fails the run: what was read of it is neither the old
// file nor the new one.
std::string ReadBytes(const std::filesystem::path& path, XmlBuffer& raw) {
#ifndef _WIN32
    const int fd = OpenForReading(path);
    if (fd < 0) return Unreadable(path, "файл не открывается для чтения", errno);
    const Descriptor closer{fd};
    struct stat before {};
    if (::fstat(fd, &before) != 0) return Unreadable(path, "файл не читается", errno);
    if (!S_ISREG(before.st_mode)) return "это не обычный файл";
    // A regular file: reads wait for the disk as they should.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        return Unreadable(path, "файл не читается", errno);
    }
    if (before.st_size < 0 || static_cast<std::uintmax_t>(before.st_size) > kLargestFile) {
        throw std::bad_alloc();
    }
    const int fault = InjectedInputFault(path, InputStep::ReadFile);
    const auto size = static_cast<std::size_t>(before.st_size);
    raw = XmlBuffer(size);
    std::size_t got = 0;
    while (got < size && fault != kFileEndsEarly) {
        const std::size_t chunk = std::min<std::size_t>(size - got, std::size_t{1} << 30);
        const ssize_t n = fault > 0 ? (errno = fault, -1) : ::read(fd, raw.Data() + got, chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Unreadable(path, "файл не читается", errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    struct stat after {};
    if (got == size && ::fstat(fd, &after) != 0) return Unreadable(path, "файл не читается", errno);
    if (got != size || !SameVersion(before, after)) FailChanged(path);
#else
    std::error_code ec;
    const std::uintmax_t measured = std::filesystem::file_size(path, ec);
    if (ec) {
        ThrowIfSystemFailure(path, ec);
        return "файл не читается: " + SystemErrorText(ec);
    }
    if (measured > kLargestFile) throw std::bad_alloc();
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(_wfopen(path.c_str(), L"rb"),
                                                         &std::fclose);
    if (!file) return Unreadable(path, "файл не открывается для чтения", errno);
    const int fault = InjectedInputFault(path, InputStep::ReadFile);
    const auto size = static_cast<std::size_t>(measured);
    raw = XmlBuffer(size);
    std::size_t got = 0;
    if (fault > 0) return Unreadable(path, "файл не читается", fault);
    errno = 0;
    if (fault != kFileEndsEarly) got = std::fread(raw.Data(), 1, size, file.get());
    if (got != size && std::ferror(file.get())) {
        return Unreadable(path, "файл не читается", errno != 0 ? errno : EIO);
    }
    if (got != size || std::filesystem::file_size(path, ec) != measured || ec) FailChanged(path);
#endif
    raw.SetSize(size);
    return {};
}

}  // namespace

void SetInputFaultHookForTesting(InputFaultHook hook) {
    faultHook = hook;
}

int InjectedInputFault(const std::filesystem::path& path, InputStep step) {
    return faultHook ? faultHook(path, step) : 0;
}

std::size_t XmlFilesLoaded() {
    return filesLoaded.load();
}

XmlDocument LoadXmlDocument(const std::filesystem::path& path) {
    ++filesLoaded;
    KeepFreedMemoryForReuse();
    try {
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(path, ec);
        ThrowIfSystemFailure(path, ec);
        if (ec || !std::filesystem::exists(status)) return XmlDocument::NotLoaded("файл не найден");
        if (std::filesystem::is_directory(status)) {
            return XmlDocument::NotLoaded("это каталог, а не файл");
        }
        // A pipe or device would block the run or never end.
        if (!std::filesystem::is_regular_file(status)) {
            return XmlDocument::NotLoaded("это не обычный файл");
        }
        XmlBuffer raw;
        std::string problem = ReadBytes(path, raw);
        if (!problem.empty()) return XmlDocument::NotLoaded(std::move(problem));
        DecodedXml text;
        std::string error = DecodeXml(std::move(raw), text);
        if (!error.empty()) return XmlDocument::NotLoaded(std::move(error));
        return XmlDocument::Parse(std::move(text));
    } catch (const std::exception& e) {
        RethrowIfSystemFailure(Utf8FromPath(path));
        return XmlDocument::NotLoaded(std::string("файл не читается: ") + e.what());
    }
}

}  // namespace veltran
