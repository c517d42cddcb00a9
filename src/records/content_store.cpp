#include "records/content_store.h"

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "records/system_error.h"

namespace veltran {

namespace {

// Memory is kept in pieces of this size, so that growth never copies.
constexpr std::size_t kChunk = std::size_t{1} << 20;

bool Seek(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// A file without a name in $TMPDIR, else in /tmp, where the C library's own
// would always be made; `directory` is set to where it is, left empty when
// the library chose (no such directory, or no file to be had in it).
std::FILE* OpenUnnamedFile(std::string& directory) {
#if defined(__linux__) && defined(O_TMPFILE)
    const char* chosen = std::getenv("TMPDIR");
    directory = chosen != nullptr && *chosen != '\0' ? chosen : "/tmp";
    int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // A file system without unnamed files (a network share): a named one,
    // its name removed at once.
    if (fd < 0) {
        std::string pattern = directory + "/.veltran-records-XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(pattern.c_str());
    }
    if (fd >= 0) {
        if (std::FILE* file = ::fdopen(fd, "w+b")) return file;
        ::close(fd);
    }
#endif
    directory.clear();
    return std::tmpfile();
}

}  // namespace

ContentStore::ContentStore(std::size_t memoryBudget) : budget_(memoryBudget) {}

ContentStore::~ContentStore() {
    if (file_) std::fclose(file_);
}

// Records are mostly written one after the other and read back in the same
// order: the file is positioned only when that order breaks, or between
// writing and reading, where the C library requires it.
bool ContentStore::MoveTo(std::uint64_t offset, bool forWriting) const {
    if (offset == position_ && forWriting == writing_) return true;
    if (!Seek(file_, offset)) {
        position_ = kUnknownPosition;
        return false;
    }
    position_ = offset;
    writing_ = forWriting;
    return true;
}

ContentStore::Handle ContentStore::Put(std::string_view bytes) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (inMemory_ + bytes.size() > budget_ && !fileFailed_) {
        if (!file_) {
            file_ = OpenUnnamedFile(directory_);
            if (!file_) fileFailed_ = true;
            // Records are a few kilobytes: written in larger blocks.
            if (file_) std::setvbuf(file_, nullptr, _IOFBF, std::size_t{64} << 10);
        }
        if (file_) {
            Handle handle{fileSize_, bytes.size(), true};
            errno = 0;
            if (MoveTo(fileSize_, true) &&
                std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size()) {
                fileSize_ += bytes.size();
                position_ = fileSize_;
                return handle;
            }
            // A full disk: the rest stays in memory.
            writeError_ = errno != 0 ? errno : EIO;
            StopWriting();
        }
    }
    // A record never straddles two pieces of memory.
    if (chunks_.empty() || chunks_.back().size() + bytes.size() > chunks_.back().capacity()) {
        chunks_.emplace_back();
        chunks_.back().reserve(std::max(kChunk, bytes.size()));
        waiting_.push_back(0);
    }
    ++waiting_.back();
    std::string& chunk = chunks_.back();
    const std::uint64_t offset = ((chunks_.size() - 1) << 32) | chunk.size();
    chunk.append(bytes);
    inMemory_ += bytes.size();
    return Handle{offset, bytes.size(), false};
}

std::string ContentStore::Take(const Handle& handle) {
    if (handle.inFile) return Get(handle);
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t piece = handle.offset >> 32;
    std::string& chunk = chunks_.at(piece);
    std::string bytes = chunk.substr(handle.offset & 0xFFFFFFFFu, handle.size);
    // The last piece may still be filled.
    if (--waiting_.at(piece) == 0 && piece + 1 < chunks_.size()) {
        inMemory_ -= chunk.size();
        std::string().swap(chunk);
    }
    return bytes;
}

std::string ContentStore::Get(const Handle& handle) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!handle.inFile) {
        const std::string& chunk = chunks_.at(handle.offset >> 32);
        return chunk.substr(handle.offset & 0xFFFFFFFFu, handle.size);
    }
    std::string bytes(handle.size, '\0');
    errno = 0;
    const bool read = MoveTo(handle.offset, false) &&
                      std::fread(bytes.data(), 1, bytes.size(), file_) == bytes.size();
    if (!read) {
        // Moving to read writes out what is buffered, which may have failed;
        // a record the file ends within was lost to an earlier failed write.
        const int error = errno != 0 ? errno : writeError_ != 0 ? writeError_ : EIO;
        if (writeError_ == 0) writeError_ = error;  // records lost to it fail alike
        StopWriting();
        const std::string where = directory_.empty() ? "" : " в каталоге " + directory_;
        throw std::runtime_error("не удалось прочитать временный файл сверки" + where + " (" +
                                 SystemErrorText(error) + ")");
    }
    position_ = handle.offset + handle.size;
    return bytes;
}

void ContentStore::StopWriting() const {
    fileFailed_ = true;
    position_ = kUnknownPosition;
}

}  // namespace veltran
