#pragma once
// Bytes a run puts aside to read back later: kept in memory up to a budget,
// then in a temporary file without a name (in $TMPDIR, else the system's
// place for them), which the system removes when the file is closed or the
// process ends. A large run then holds in memory only what it works on.

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace veltran {

class ContentStore {
public:
    struct Handle {
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
        bool inFile = false;
    };

    // `memoryBudget`: bytes kept in memory before the rest goes to the file.
    explicit ContentStore(std::size_t memoryBudget = kDefaultBudget);
    ~ContentStore();
    ContentStore(const ContentStore&) = delete;
    ContentStore& operator=(const ContentStore&) = delete;

    // All safe to call from several threads. Get and Take throw
    // std::runtime_error when the file cannot be read back.
    Handle Put(std::string_view bytes);
    std::string Get(const Handle& handle) const;
    // Gets bytes that will not be asked for again: the memory they held is
    // given back once nothing else in its piece is left.
    std::string Take(const Handle& handle);

    static constexpr std::size_t kDefaultBudget = std::size_t{4} << 20;

private:
    std::size_t budget_;
    mutable std::mutex mutex_;
    std::vector<std::string> chunks_;   // in memory, each up to kChunk bytes
    std::vector<std::size_t> waiting_;  // per piece, the records not yet taken
    std::uint64_t inMemory_ = 0;
    std::FILE* file_ = nullptr;
    // No temporary file to be had, or writing to it failed: memory it is.
    // Nothing is written to the file after a failure: a buffer that could not
    // be written out is dropped, and a record written after it would leave a
    // gap that reads as zeros. The records lost then end before the file
    // does, and reading them fails.
    mutable bool fileFailed_ = false;
    mutable int writeError_ = 0;  // why the first failed write failed
    std::string directory_;       // where the file is; empty when not known
    std::uint64_t fileSize_ = 0;
    // Where the file stands, and whether it was last written or read.
    static constexpr std::uint64_t kUnknownPosition = ~std::uint64_t{0};
    mutable std::uint64_t position_ = kUnknownPosition;
    mutable bool writing_ = false;

    bool MoveTo(std::uint64_t offset, bool forWriting) const;
    void StopWriting() const;
};

}  // namespace veltran
