// Bytes put aside and read back: in memory, in the temporary file past the
// budget, and taken in any order with the memory of finished pieces given
// back.

#include "records/content_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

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
// Bytes lost when the file's buffer could not be written out (a full disk,
// then space again) are reported, not read back as zeros from the gap that
// later records leave in the file.
TEST(ContentStore, BytesLostInAFailedWriteAreNeverReadBack) {
    const pid_t pid = fork();
    if (pid == 0) {
        // This process's files may hold 4 KiB until the limit is raised.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        ContentStore store(0);
        const std::string lost(6000, 'a');
        const ContentStore::Handle first = store.Put(lost);  // buffered: no error yet
        try {
            store.Get(first);
            _exit(3);  // the failed write went unnoticed
        } catch (const std::runtime_error&) {
        }
        limit.rlim_cur = unlimited;
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string later(100, 'b');
        const ContentStore::Handle second = store.Put(later);
        if (store.Get(second) != later) _exit(4);
        try {
            if (store.Get(first) != lost) _exit(5);  // read back wrong
            _exit(6);
        } catch (const std::runtime_error&) {
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
}  // namespace veltran
