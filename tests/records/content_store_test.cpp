// Bytes put aside and read back: in memory, in the temporary file past the
// budget, and taken in any order with the memory of finished pieces given
// back.

#include "records/content_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace veltran {
namespace {

TEST(ContentStore, GivesBackWhatWasPutInAnyOrderFromMemoryOrFile) {
    for (const std::size_t budget :
         {std::size_t{0}, std::size_t{3} << 20, ContentStore::kDefaultBudget * 4}) {
        ContentStore store(budget);
        std::mt19937 random(7);
        std::vector<std::string> texts;
        std::vector<ContentStore::Handle> handles;
        // Records of up to 300 KB, so that several fill each piece of memory.
        for (int i = 0; i < 60; ++i) {
            texts.push_back(std::string(random() % 300000, static_cast<char>('a' + i % 26)) +
                            std::to_string(i));
            handles.push_back(store.Put(texts.back()));
        }
        std::vector<std::size_t> order(texts.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        for (const std::size_t i : order) {
            if (i % 5 == 0) {
                EXPECT_EQ(store.Get(handles[i]), texts[i]) << "record " << i;
            }
            EXPECT_EQ(store.Take(handles[i]), texts[i]) << "record " << i;
        }
    }
}

// Records put while others are read back, as protocols are kept while
// earlier ones are taken: the file is written at its end and read where
// asked, whatever came before.
TEST(ContentStore, RecordsPutBetweenReadsAreKeptWhole) {
    ContentStore store(0);
    std::mt19937 random(11);
    std::vector<std::string> texts;
    std::vector<ContentStore::Handle> handles;
    auto put = [&] {
        texts.push_back(std::string(random() % 70000, static_cast<char>('a' + texts.size() % 26)) +
                        std::to_string(texts.size()));
        handles.push_back(store.Put(texts.back()));
    };
    for (int i = 0; i < 10; ++i) put();
    for (std::size_t i = 0; i < 200; ++i) {
        const std::size_t read = random() % texts.size();
        EXPECT_EQ(store.Get(handles[read]), texts[read]) << "record " << read;
        put();
        if (i % 3 == 0) put();
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(store.Get(handles[i]), texts[i]) << "record " << i;
    }
}

#ifndef _WIN32
// A disk full for a while, then with space again. Bytes lost in a buffer
// that could not be written out are reported, not read back as zeros from
// the gap a later record would leave; records written whole before the
// failure, and those kept in memory after it, read back as they were. Each
// case runs in a process of its own and exits with 0 or the number of the
// check that failed.
TEST(ContentStore, AFullDiskLosesNoRecordUnnoticed) {
    struct Case {
        const char* name;
        int (*run)();
    };
    const Case cases[] = {
        {"a buffered record lost as it is read back",
         [] {
             test::LimitFileSize(true);
             ContentStore store(0);
             const std::string lost(6000, 'a');
             const ContentStore::Handle first = store.Put(lost);  // buffered: no error yet
             try {
                 store.Get(first);
                 return 1;  // the failed write went unnoticed
             } catch (const std::runtime_error&) {
             }
             test::LimitFileSize(false);
             const std::string later(100, 'b');
             const ContentStore::Handle second = store.Put(later);
             if (store.Get(second) != later) return 2;
             try {
                 return store.Get(first) != lost ? 3 : 4;  // read back wrong, or at all
             } catch (const std::runtime_error&) {
             }
             return 0;
         }},
        {"a record too large for the disk",
         [] {
             ContentStore store(0);
             const std::string written(100, 'a');
             const ContentStore::Handle first = store.Put(written);
             if (store.Get(first) != written) return 1;  // on the disk now
             test::LimitFileSize(true);
             const std::string large(70000, 'b');
             const ContentStore::Handle second = store.Put(large);  // kept in memory
             test::LimitFileSize(false);
             if (store.Get(first) != written) return 2;
             if (store.Get(second) != large) return 3;
             return 0;
         }},
        {"a record lost to a write that failed before it is read",
         [] {
             test::LimitFileSize(true);
             ContentStore store(0);
             const ContentStore::Handle lost = store.Put(std::string(6000, 'a'));  // buffered
             // Writing this one writes the buffer out first, and both fail.
             const std::string large(70000, 'b');
             const ContentStore::Handle kept = store.Put(large);
             test::LimitFileSize(false);
             if (store.Get(kept) != large) return 1;
             try {
                 store.Get(lost);
                 return 2;
             } catch (const std::runtime_error& failure) {
                 // The failed write's reason, and where the file is.
                 const std::string said = failure.what();
                 if (said.find("(файл слишком велик)") == std::string::npos) return 3;
                 if (said.find(" в каталоге ") == std::string::npos) return 4;
             }
             return 0;
         }},
    };
    for (const Case& c : cases) {
        const int status = test::InChild([&] { _exit(c.run()); });
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
    }
}
#endif

#ifdef __linux__
// The temporary file is made where the user's TMPDIR says, as the C library's
// own would not be: a small /tmp must not end a run that was given room.
TEST(ContentStore, TheTemporaryFileIsInTmpdir) {
    const test::TempDir chosen;
    const int status = test::InChild([&] {
        setenv("TMPDIR", chosen.Path().c_str(), 1);
        ContentStore store(0);
        const ContentStore::Handle handle = store.Put(std::string(100, 'a'));
        if (store.Get(handle) != std::string(100, 'a')) _exit(1);
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
            if (target.rfind(chosen.Path().string() + "/", 0) == 0) _exit(0);
        }
        _exit(2);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
}  // namespace veltran
