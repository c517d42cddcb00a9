#include "records/save_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <random>
#include <system_error>
#include <utility>

#include "records/paths.h"
#include "records/save_file_testing.h"
#include "records/system_error.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>
#endif

namespace veltran {

namespace {

// Buffered writes go to the file in pieces of about this size.
constexpr std::size_t kFlushSize = 1 << 20;

std::atomic<void (*)()> beforeRenameHook{nullptr};
std::atomic<int (*)()> flushHook{nullptr};
std::atomic<void (*)()> afterCreateHook{nullptr};
std::atomic<int (*)()> sharedFlushHook{nullptr};

// Flushes one file to the disk; false with errno set when that fails.
bool FlushDescriptor(int fd) {
    if (int (*hook)() = flushHook.load()) {
        if (const int error = hook()) {
            errno = error;
            return false;
        }
    }
#ifdef _WIN32
    return _commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

// --- Temporary files an interrupt must remove -------------------------------
//
// Tables of slots, so that a signal handler can walk them without taking a
// lock or allocating: a slot is free (0), being filled (1) or names a file
// (2). A run's protocols wait until all its reading is done, so any number
// may be waiting: a table is chained to the last when all are taken, and
// never freed, since a handler may be walking it.

constexpr std::size_t kSlots = 256;
constexpr std::size_t kSlotPathSize = 4096;

// The states are kept apart from the paths: looking for a free slot then
// reads a few cache lines rather than a page for every slot.
struct PendingTable {
    std::array<std::atomic<int>, kSlots> states{};
    std::array<std::array<char, kSlotPathSize>, kSlots> paths{};
    std::atomic<PendingTable*> next{nullptr};
};

PendingTable firstTable;

// The table after `table`, chained now if there is none yet; null when no
// memory is to be had.
PendingTable* NextTable(PendingTable& table) {
    PendingTable* next = table.next.load(std::memory_order_acquire);
    if (next) return next;
    auto* fresh = new (std::nothrow) PendingTable;
    if (!fresh) return nullptr;
    if (table.next.compare_exchange_strong(next, fresh, std::memory_order_acq_rel)) return fresh;
    delete fresh;  // another thread chained one first
    return next;
}

#ifdef _WIN32
using NativeString = std::wstring;
#else
using NativeString = std::string;
#endif

// The slot's number over all tables, or -1 when the file cannot be recorded.
int RegisterPending(const NativeString& path) {
#ifdef _WIN32
    (void)path;
    return -1;  // no signal of Windows interrupts a save between two calls
#else
    if (path.size() >= kSlotPathSize) return -1;
    std::size_t first = 0;
    for (PendingTable* table = &firstTable; table; table = NextTable(*table)) {
        for (std::size_t i = 0; i < kSlots; ++i) {
            std::atomic<int>& state = table->states[i];
            int expected = 0;
            if (state.load(std::memory_order_relaxed) != 0 ||
                !state.compare_exchange_strong(expected, 1)) {
                continue;
            }
            std::memcpy(table->paths[i].data(), path.c_str(), path.size() + 1);
            state.store(2, std::memory_order_release);
            return static_cast<int>(first + i);
        }
        first += kSlots;
        if (first > static_cast<std::size_t>(INT_MAX) - kSlots) return -1;
    }
    return -1;
#endif
}

void UnregisterPending(int number) {
    if (number < 0) return;
    auto index = static_cast<std::size_t>(number);
    PendingTable* table = &firstTable;
    for (; index >= kSlots; index -= kSlots) table = table->next.load(std::memory_order_acquire);
    table->states[index].store(0);
}

// A fresh name for each temporary file: a seed drawn once per process, mixed
// with a count (splitmix64), so that a run writing thousands of files asks
// the system for randomness once. The name is only a first guess: the file
// is created exclusively, and a taken name is tried again.
std::string RandomHex() {
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t value = seed + 0x9e3779b97f4a7c15ULL * (++counter);
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    value ^= value >> 31;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

#ifndef _WIN32
// A temporary file exists before it is recorded for an interrupt to find,
// so creating and recording it is one step that an interrupt's cleanup waits
// for. The thread taking the step holds its interrupts back meanwhile, as a
// handler on that thread could not wait for it; a handler on another thread
// waits until no step is under way. Once cleanup has begun no step begins:
// the process is ending.
std::atomic<int> stepsUnderWay{0};
std::atomic<bool> cleanupBegun{false};

class CreationStep {
public:
    CreationStep() {
        sigset_t interrupts;
        sigemptyset(&interrupts);
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interrupts, signalNumber);
        pthread_sigmask(SIG_BLOCK, &interrupts, &saved_);
        ++stepsUnderWay;
        if (cleanupBegun) {
            --stepsUnderWay;
            for (;;) ::pause();  // until the signal being handled ends the process
        }
    }
    ~CreationStep() {
        --stepsUnderWay;
        pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    }
    CreationStep(const CreationStep&) = delete;
    CreationStep& operator=(const CreationStep&) = delete;

private:
    sigset_t saved_{};
};

extern "C" void OnInterrupt(int signalNumber) {
    RemovePendingTemporaryFiles();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}
#endif

}  // namespace

void SetBeforeRenameHookForTesting(void (*hook)()) {
    beforeRenameHook.store(hook);
}

void SetFlushHookForTesting(int (*hook)()) {
    flushHook.store(hook);
}

void SetSharedFlushHookForTesting(int (*hook)()) {
    sharedFlushHook.store(hook);
}

void SetAfterCreateHookForTesting(void (*hook)()) {
    afterCreateHook.store(hook);
}

void RemovePendingTemporaryFiles() noexcept {
#ifndef _WIN32
    cleanupBegun = true;
    while (stepsUnderWay != 0) {
        // a step on another thread is a file's creation and recording from done
    }
    for (PendingTable* table = &firstTable; table;
         table = table->next.load(std::memory_order_acquire)) {
        for (std::size_t i = 0; i < kSlots; ++i) {
            if (table->states[i].load(std::memory_order_acquire) == 2) {
                ::unlink(table->paths[i].data());
            }
        }
    }
#endif
}

void InstallInterruptCleanup() {
#ifndef _WIN32
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) != 0) continue;
        if (current.sa_handler == SIG_IGN) continue;  // started under nohup and the like
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(signalNumber, &action, nullptr);
    }
#endif
}

SaveFile::SaveFile(std::filesystem::path path, std::string kind)
    : path_(std::move(path)), kind_(std::move(kind)) {
    const std::filesystem::file_status existing = CheckTarget();
    CreateTemporary(path_.has_parent_path() ? path_.parent_path() : std::filesystem::path("."));
    KeepPermissionsOf(existing);
}

SaveFile::SaveFile(TemporaryIn where, std::string kind)
    : path_(std::move(where.directory)), kind_(std::move(kind)) {
    CreateTemporary(path_.empty() ? std::filesystem::path(".") : path_);
}

std::filesystem::file_status SaveFile::CheckTarget() {
    namespace fs = std::filesystem;
    // What stands at the name now decides whether it may be replaced.
    std::error_code ec;
    const fs::file_status existing = fs::symlink_status(path_, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        Fail("нет доступа к файлу", ec.default_error_condition().value());
    }
    if (fs::is_directory(existing)) Fail("на месте файла находится каталог", 0);
    const bool replaceable =
        !fs::exists(existing) || fs::is_regular_file(existing) || fs::is_symlink(existing);
    if (!replaceable) Fail("на месте файла находится не обычный файл", 0);
    return existing;
}

void SaveFile::CreateTemporary(const std::filesystem::path& dir) {
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && fd_ < 0 && error == EEXIST; ++attempt) {
        temp_ = dir / (".veltran-" + RandomHex() + ".tmp");
#ifdef _WIN32
        fd_ =
            _wopen(temp_.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
        const CreationStep step;
        // Never an existing entry: not a file another program made, not a link.
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
        error = errno;
        if (fd_ >= 0) {
            if (void (*hook)() = afterCreateHook.load()) hook();
            slot_ = RegisterPending(temp_.native());
        }
    }
    if (fd_ < 0) {
        temp_.clear();
        if (error == EEXIST) Fail("не удалось создать временный файл", EEXIST);
        Fail("не удалось создать файл", error);
    }
}

// A file replaced keeps the permissions it had: given at once, so that no
// one reads the new file whom the old one kept out, but for the owner's right
// to read and write, which the file needs until it is flushed (a closed file
// of mode 0000 could not be opened to be flushed); whole before the rename.
void SaveFile::KeepPermissionsOf(const std::filesystem::file_status& existing) {
#ifdef _WIN32
    (void)existing;
#else
    struct stat status {};
    keptMode_ = -1;
    if (!std::filesystem::is_regular_file(existing) || ::stat(path_.c_str(), &status) != 0) return;
    keptMode_ = static_cast<int>(status.st_mode & 07777);
    ChangeMode(keptMode_ | S_IRUSR | S_IWUSR);
#endif
}

void SaveFile::ChangeMode(int mode) {
#ifdef _WIN32
    (void)mode;
#else
    const auto bits = static_cast<mode_t>(mode);
    if (fd_ >= 0) {
        ::fchmod(fd_, bits);
        return;
    }
    const int fd = ::open(temp_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    ::fchmod(fd, bits);
    ::close(fd);
#endif
}

SaveFile::~SaveFile() {
    if (!committed_) Discard();
}

void SaveFile::Write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushSize) Flush();
}

void SaveFile::Flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const std::size_t chunk = std::min<std::size_t>(buffer_.size() - done, 1u << 30);
#ifdef _WIN32
        const int written = _write(fd_, buffer_.data() + done, static_cast<unsigned>(chunk));
#else
        const ssize_t written = ::write(fd_, buffer_.data() + done, chunk);
#endif
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("не удалось записать файл", errno);
        }
        done += static_cast<std::size_t>(written);
    }
    buffer_.clear();
}

void SaveFile::FlushToDisk() {
    if (fd_ < 0) {
        SyncClosed();
        return;
    }
    Flush();
    // On the disk before the rename, so that even a power cut leaves the old
    // file or the new one.
    if (!FlushDescriptor(fd_)) Fail("не удалось записать файл", errno);
#ifdef _WIN32
    const int closed = _close(fd_);
#else
    const int closed = ::close(fd_);
#endif
    fd_ = -1;
    if (closed != 0) Fail("не удалось записать файл", errno);
    synced_ = true;
}

void SaveFile::Close() {
    if (fd_ < 0) return;
    Flush();
    buffer_ = std::string();  // a closed file may wait long, among many
#ifdef _WIN32
    const int closed = _close(fd_);
#else
    const int closed = ::close(fd_);
#endif
    fd_ = -1;
    if (closed != 0) Fail("не удалось записать файл", errno);
}

// A closed file flushed to the disk on its own.
void SaveFile::SyncClosed() {
    if (synced_ || temp_.empty()) return;
#ifdef _WIN32
    const int fd = _wopen(temp_.c_str(), _O_WRONLY | _O_BINARY);
    if (fd < 0) Fail("не удалось записать файл", errno);
    const bool done = FlushDescriptor(fd);
    const int error = errno;
    _close(fd);
#else
    // fsync needs the file open for reading or for writing; a umask may have
    // left it without the right to read.
    int fd = ::open(temp_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::open(temp_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) Fail("не удалось записать файл", errno);
    const bool done = FlushDescriptor(fd);
    const int error = errno;
    ::close(fd);
#endif
    if (!done) Fail("не удалось записать файл", error);
    synced_ = true;
}

namespace {

#ifdef __linux__
// Whether the system's flush of a whole file system reports the write errors
// of its files: Linux's does from 5.8 on, and earlier ones report none.
bool SharedFlushReportsErrors() {
    static const bool reports = [] {
        struct utsname system {};
        int major = 0;
        int minor = 0;
        if (::uname(&system) != 0 || std::sscanf(system.release, "%d.%d", &major, &minor) != 2) {
            return false;
        }
        return major > 5 || (major == 5 && minor >= 8);
    }();
    return reports;
}
#endif

// Whether the files of `directory` are on the file system `fileSystem` is
// open on.
bool OnFileSystem(int fileSystem, const std::filesystem::path& directory) {
#ifdef __linux__
    struct stat flushed {};
    struct stat files {};
    return fileSystem >= 0 && ::fstat(fileSystem, &flushed) == 0 &&
           ::stat(directory.empty() ? "." : directory.c_str(), &files) == 0 &&
           flushed.st_dev == files.st_dev;
#else
    (void)fileSystem;
    (void)directory;
    return false;
#endif
}

bool FlushFileSystem(int fileSystem) {
#ifdef __linux__
    return ::syncfs(fileSystem) == 0;
#else
    (void)fileSystem;
    return false;
#endif
}

}  // namespace

SaveFileBatch::SaveFileBatch(const std::filesystem::path& directory) {
#ifdef __linux__
    // Open from the start: the flush reports only errors that came after.
    if (SharedFlushReportsErrors()) {
        const char* name = directory.empty() ? "." : directory.c_str();
        fileSystem_ = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#ifdef O_TMPFILE
        // A directory that may be written but not listed: a file of it without
        // a name, gone when closed, names its file system as well.
        if (fileSystem_ < 0) fileSystem_ = ::open(name, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
    }
#else
    (void)directory;
#endif
}

SaveFileBatch::~SaveFileBatch() {
#ifdef __linux__
    if (fileSystem_ >= 0) ::close(fileSystem_);
#endif
}

void SaveFileBatch::Add(std::unique_ptr<SaveFile> file) {
    files_.push_back(std::move(file));
}

// One flush of the file system instead of one per file: a run may write
// thousands of protocols, and each flush waits for the disk. It covers the
// closed files of the first file's directory, when that is on the file
// system the batch holds open.
void SaveFileBatch::FlushTogether(const std::vector<std::unique_ptr<SaveFile>>& files) {
    if (togetherFailed_ || files.empty() || files.front()->temp_.empty()) return;
    const std::filesystem::path directory = files.front()->temp_.parent_path();
    bool done = false;
    if (int (*hook)() = sharedFlushHook.load()) {
        done = hook() == 0;
    } else {
        if (flushHook.load() || !OnFileSystem(fileSystem_, directory)) return;
        done = FlushFileSystem(fileSystem_);
    }
    if (!done) {
        togetherFailed_ = true;
        return;
    }
    for (const auto& file : files) {
        if (file->fd_ < 0 && file->temp_.parent_path() == directory) file->synced_ = true;
    }
}

void SaveFileBatch::Commit() {
    std::vector<std::unique_ptr<SaveFile>> files = std::move(files_);
    files_.clear();
    FlushTogether(files);
    // Each file the shared flush did not cover is flushed as it is committed,
    // so that a failure leaves the files before it committed.
    for (const auto& file : files) file->Commit();
}

void SaveFile::Name(std::filesystem::path path) {
    path_ = std::move(path);
    const std::filesystem::file_status existing = CheckTarget();
    KeepPermissionsOf(existing);
}

void SaveFile::CommitAs(std::filesystem::path path) {
    if (committed_) return;
    Name(std::move(path));
    Commit();
}

void SaveFile::Commit() {
    if (committed_) return;
    FlushToDisk();
#ifndef _WIN32
    // Flushed: the owner may now lose a right the file it replaces lacked.
    const int ownerReadWrite = S_IRUSR | S_IWUSR;
    if (keptMode_ >= 0 && (keptMode_ & ownerReadWrite) != ownerReadWrite) ChangeMode(keptMode_);
#endif
    if (void (*hook)() = beforeRenameHook.load()) hook();
#ifdef _WIN32
    if (!MoveFileExW(temp_.c_str(), path_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Fail("не удалось заменить файл", EACCES);
    }
#else
    if (::rename(temp_.c_str(), path_.c_str()) != 0) Fail("не удалось заменить файл", errno);
#endif
    UnregisterPending(slot_);
    slot_ = -1;
    committed_ = true;
}

void SaveFile::Discard() noexcept {
#ifdef _WIN32
    if (fd_ >= 0) _close(fd_);
    if (!temp_.empty()) _wunlink(temp_.c_str());
#else
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
#endif
    fd_ = -1;
    UnregisterPending(slot_);
    slot_ = -1;
    temp_.clear();
}

void SaveFile::Fail(std::string_view what, int errorNumber) {
    Discard();
    std::string reason(what);
    if (errorNumber != 0) reason += " (" + SystemErrorText(errorNumber) + ")";
    throw SaveFileError(kind_ + " " + Utf8FromPath(path_) + ": " + reason, reason);
}

void SaveWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string kind) {
    SaveFile file(path, std::move(kind));
    file.Write(bytes);
    file.Commit();
}

}  // namespace veltran
