#pragma once
// Every file the program writes (protocols, the summary page, the
// configuration file) goes to a new temporary file in its directory and is
// renamed over its name once complete. A reader then sees the old complete
// file or the new complete file, never a truncated one; an existing link of
// that name is replaced, never followed (nor is the other name of a hard
// link written through); a write that fails or is interrupted leaves the old
// file as it was and no temporary file behind.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/failure.h"

namespace veltran {

// A file that could not be saved. The message names the file and says why;
// Reason() is the why alone.
class SaveFileError : public RunFailure {
public:
    SaveFileError(const std::string& message, std::string reason)
        : RunFailure(message), reason_(std::move(reason)) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// Where a file whose name is given only when it is committed is made: see
// SaveFile(TemporaryIn, ...).
struct TemporaryIn {
    std::filesystem::path directory;
};

class SaveFile {
public:
    // Creates the temporary file beside `path`. `kind` starts the message of
    // a failure ("Файл протокола"). Throws SaveFileError when `path` is a
    // directory or anything but a regular file or a link, or the temporary
    // file cannot be created.
    SaveFile(std::filesystem::path path, std::string kind);
    // Creates a temporary file in `where.directory` for a file named only when
    // it is committed (CommitAs). Throws SaveFileError, naming the directory,
    // when it cannot be created.
    SaveFile(TemporaryIn where, std::string kind);
    // Removes the temporary file unless the file was committed.
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    void Write(std::string_view bytes);
    // Writes out what is buffered, flushes the file to the disk and renames it
    // over `path`. Throws SaveFileError; the old file is then untouched.
    void Commit();
    // Gives a file made by SaveFile(TemporaryIn, ...) its name, which must lie
    // in the directory given then, with the checks of the first constructor.
    void Name(std::filesystem::path path);
    // Name(path), then Commit().
    void CommitAs(std::filesystem::path path);
    // Writes out what is buffered and closes the file without waiting for
    // the disk, so that many files may wait without holding a descriptor
    // each. Commit, or a SaveFileBatch for many at once, flushes it to the
    // disk before it is renamed.
    void Close();

    const std::filesystem::path& Path() const { return path_; }

private:
    // What stands at path_ now; throws unless it may be replaced.
    std::filesystem::file_status CheckTarget();
    void CreateTemporary(const std::filesystem::path& dir);
    void KeepPermissionsOf(const std::filesystem::file_status& existing);
    void ChangeMode(int mode);
    void FlushToDisk();
    void SyncClosed();
    void Flush();
    friend class SaveFileBatch;
    [[noreturn]] void Fail(std::string_view what, int errorNumber);
    void Discard() noexcept;

    std::filesystem::path path_;
    std::string kind_;
    std::filesystem::path temp_;
    int fd_ = -1;
    int slot_ = -1;      // where an interrupt finds the temporary file
    int keptMode_ = -1;  // the permissions of the file replaced, if any
    std::string buffer_;
    bool committed_ = false;
    bool synced_ = false;  // closed and on the disk
};

// Files saved together, each added once complete and closed. Commit flushes
// them all to the disk at once and renames each over its name in the order
// added; it throws SaveFileError at the first that fails, those before it
// staying committed. Files not committed are removed with the batch.
//
// A group's files are flushed with one call for the whole file system where
// the system has one that reports write errors: the closed files of the
// first file's directory, when that is on the file system of `directory`.
// Any other file, and every file once such a flush has failed, is flushed on
// its own.
class SaveFileBatch {
public:
    // How many files a writer of many commits at a time: each commit waits
    // for the disk once, and the files of a group wait closed until then.
    // Fewer, larger groups write thousands of small files markedly faster.
    static constexpr std::size_t kGroupSize = 512;

    // Made before the first file of `directory` it will commit is written:
    // a flush of the file system then answers for every write since.
    explicit SaveFileBatch(const std::filesystem::path& directory);
    ~SaveFileBatch();
    SaveFileBatch(const SaveFileBatch&) = delete;
    SaveFileBatch& operator=(const SaveFileBatch&) = delete;

    void Add(std::unique_ptr<SaveFile> file);
    void Commit();
    std::size_t Size() const { return files_.size(); }

private:
    void FlushTogether(const std::vector<std::unique_ptr<SaveFile>>& files);

    std::vector<std::unique_ptr<SaveFile>> files_;
    int fileSystem_ = -1;  // the directory, open since the batch was made
    // A failed flush of the file system may have been of a file of a later
    // group, whose error no later flush reports again.
    bool togetherFailed_ = false;
};

// The whole file in one call.
void SaveWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string kind);

// Removes the temporary files of saves in progress, for a process about to
// end: from then on a thread that would create a temporary file waits for
// that end instead. Safe to call from a signal handler; InstallInterruptCleanup
// makes SIGINT, SIGTERM and SIGHUP do it before the process ends as the
// signal would end it.
void RemovePendingTemporaryFiles() noexcept;
void InstallInterruptCleanup();

}  // namespace veltran
