// A run where no thread can be started (a user or system at its limit of
// processes) does the same work on the calling thread, with the same
// protocols, instead of failing with "Resource temporarily unavailable".

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "run/run.h"
#include "support/test_support.h"

namespace {

std::atomic<bool> refuseThreads{false};
std::atomic<int> refused{0};

}  // namespace

// Takes the place of the C library's own for this test program: refuses every
// new thread while asked to, as the system does at its limit.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (refuseThreads) {
        ++refused;
        return EAGAIN;
    }
    return real(thread, attributes, start, argument);
}

namespace veltran::test {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> RunExamples(const fs::path& protocols,
                                               const std::string& regNum) {
    RunRequest request;
    request.listDir = (ExamplesDir() / "lists").string();
    request.individualDataDir = (ExamplesDir() / "is").string();
    request.protocolDir = protocols.string();
    request.regNum = regNum;
    request.year = 2010;
    Run(request);
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(protocols)) {
        files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
}

TEST(ThreadLimit, ARunWithoutThreadsWritesTheSameProtocols) {
    TempDir dir;
    // Every number, and one number alone (which loads its files ahead).
    for (const std::string regNum : {"", "066-019-003560"}) {
        SCOPED_TRACE(regNum);
        const auto usual = RunExamples(dir.Sub("usual" + regNum), regNum);
        refused = 0;
        refuseThreads = true;
        std::map<std::string, std::string> alone;
        try {
            alone = RunExamples(dir.Sub("alone" + regNum), regNum);
        } catch (...) {
            refuseThreads = false;
            throw;
        }
        refuseThreads = false;
        EXPECT_GT(refused.load(), 0) << "the run asked for no thread: the test shows nothing";
        EXPECT_FALSE(usual.empty());
        EXPECT_TRUE(alone == usual);
    }
}

}  // namespace
}  // namespace veltran::test
