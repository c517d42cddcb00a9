// Saving a file through a temporary file renamed over its name: what stands
// at the name (a file, a link, a directory, a pipe) and what goes wrong while
// writing (a full disk, an interrupt) never leave a truncated file, a file
// written through a link, or a temporary file behind.

#include "records/save_file.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "records/save_file_testing.h"
#include "support/test_support.h"

namespace veltran {
namespace {

namespace fs = std::filesystem;
using test::InChild;
using test::LimitFileSize;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(SaveFile, ReplacesTheFileAndKeepsItsPermissions) {
    TempDir dir;
    const fs::path file = dir.Path() / "protocol.html";
    WriteFile(file, "old");
    chmod(file.c_str(), 0640);
    SaveWholeFile(file, "new text", "Файл протокола");
    EXPECT_EQ(ReadFile(file), "new text");
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"protocol.html"});

    // While it waits to be committed, the new text is kept from those the old
    // file kept out.
    chmod(file.c_str(), 0600);
    {
        SaveFile waiting(file, "Файл протокола");
        waiting.Write("newer text");
        waiting.Close();
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            ASSERT_EQ(stat(entry.path().c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 0077, 0u) << entry.path();
        }
        waiting.Commit();
    }
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // Written in pieces, and a new file.
    const fs::path fresh = dir.Path() / "fresh.html";
    {
        SaveFile out(fresh, "Файл протокола");
        const std::string piece(300000, 'x');
        for (int i = 0; i < 10; ++i) out.Write(piece);
        EXPECT_FALSE(fs::exists(fresh)) << "visible before it is complete";
        out.Commit();
    }
    EXPECT_EQ(fs::file_size(fresh), 3000000u);
}

TEST(SaveFile, ALinkAtTheNameIsReplacedNeverFollowed) {
    TempDir dir;
    const fs::path outside = dir.Sub("outside");
    const fs::path target = outside / "precious.txt";
    WriteFile(target, "precious");
    const fs::path protocols = dir.Sub("protocols");

    const fs::path link = protocols / "a.html";
    fs::create_symlink(target, link);
    SaveWholeFile(link, "protocol a", "Файл протокола");
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(link), "protocol a");
    EXPECT_EQ(ReadFile(target), "precious");

    // A dangling link creates nothing where it points.
    const fs::path dangling = protocols / "b.html";
    fs::create_symlink(outside / "created-by-link.txt", dangling);
    SaveWholeFile(dangling, "protocol b", "Файл протокола");
    EXPECT_EQ(ReadFile(dangling), "protocol b");
    EXPECT_FALSE(fs::exists(outside / "created-by-link.txt"));

    // The other name of a hard link keeps the old text.
    const fs::path hard = protocols / "c.html";
    fs::create_hard_link(target, hard);
    SaveWholeFile(hard, "protocol c", "Файл протокола");
    EXPECT_EQ(ReadFile(hard), "protocol c");
    EXPECT_EQ(ReadFile(target), "precious");
    EXPECT_EQ(Names(outside), std::set<std::string>{"precious.txt"});
}

TEST(SaveFile, ADirectoryOrAPipeAtTheNameIsAFailureNamingIt) {
    TempDir dir;
    const fs::path directory = dir.Path() / "x.html";
    fs::create_directory(directory);
    const fs::path pipe = dir.Path() / "y.html";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const fs::path& path : {directory, pipe}) {
        try {
            SaveWholeFile(path, "text", "Файл протокола");
            ADD_FAILURE() << path << " was written";
        } catch (const SaveFileError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("Файл протокола " + path.string() + ": ", 0), 0u) << message;
        }
    }
    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"x.html", "y.html"}));
}

TEST(SaveFile, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    const fs::path file = dir.Path() / "protocol.html";
    WriteFile(file, "the complete old protocol");
    const int status = InChild([&] {
        LimitFileSize(true);
        try {
            SaveWholeFile(file, std::string(100000, 'n'), "Файл протокола");
        } catch (const SaveFileError& error) {
            _exit(std::string(error.what()).find(file.string()) != std::string::npos ? 3 : 4);
        }
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the failure did not name the file";
    EXPECT_EQ(ReadFile(file), "the complete old protocol");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"protocol.html"});
}

TEST(SaveFile, AnInterruptBeforeTheRenameLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    const fs::path file = dir.Path() / "protocol.html";
    WriteFile(file, "the complete old protocol");
    const int status = InChild([&] {
        InstallInterruptCleanup();
        SetBeforeRenameHookForTesting([] { std::raise(SIGTERM); });
        SaveWholeFile(file, "the new protocol", "Файл протокола");
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(ReadFile(file), "the complete old protocol");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"protocol.html"});
}

// An interrupt just after a temporary file is created, before it is
// recorded for removal: on the thread creating it, or on another thread while
// the creation is under way. Either way the file is removed. The handler is
// the one the window installs (cleanup, then the signal's own end); the save
// never reaches its rename, so the outcome does not hang on which thread is
// quicker.
std::atomic<bool> handlerBegan{false};
pthread_t interruptedThread;

extern "C" void CleanUpAndEnd(int signalNumber) {
    handlerBegan = true;
    RemovePendingTemporaryFiles();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

TEST(SaveFile, AnInterruptAsTheTemporaryFileIsCreatedLeavesNothing) {
    struct Case {
        const char* where;
        void (*hook)();
    };
    const Case cases[] = {
        {"the thread creating it", [] { std::raise(SIGTERM); }},
        {"another thread",
         [] {
             pthread_kill(interruptedThread, SIGTERM);
             while (!handlerBegan) std::this_thread::yield();
             // Time for a cleanup that does not wait for the creation to be
             // done: the file is then left behind.
             std::this_thread::sleep_for(std::chrono::milliseconds(50));
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = dir.Path() / "protocol.html";
        WriteFile(file, "the complete old protocol");
        const int status = InChild([&] {
            std::signal(SIGTERM, CleanUpAndEnd);
            SetAfterCreateHookForTesting(c.hook);
            SetBeforeRenameHookForTesting([] {
                for (;;) pause();
            });
            interruptedThread = pthread_self();
            std::thread saving([&] { SaveWholeFile(file, "the new protocol", "Файл протокола"); });
            saving.join();
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << c.where;
        EXPECT_EQ(WTERMSIG(status), SIGTERM) << c.where;
        EXPECT_EQ(ReadFile(file), "the complete old protocol") << c.where;
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"protocol.html"}) << c.where;
    }
}

TEST(SaveFile, AnAbandonedSaveLeavesNothing) {
    TempDir dir;
    {
        SaveFile out(dir.Path() / "never.html", "Файл протокола");
        out.Write("half");
    }
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// A file named only when committed: many wait closed in the directory, an
// interrupt removes them all, and committing checks the name as saving does.
TEST(SaveFile, FilesNamedWhenCommittedWaitClosedAndCommitLikeAnySave) {
    TempDir dir;
    WriteFile(dir.Path() / "kept.html", "old");
    chmod((dir.Path() / "kept.html").c_str(), 0640);
    fs::create_directory(dir.Path() / "taken.html");
    {
        std::vector<std::unique_ptr<SaveFile>> waiting;
        for (int i = 0; i < 40; ++i) {
            waiting.push_back(
                std::make_unique<SaveFile>(TemporaryIn{dir.Path()}, "Файл протокола"));
            waiting.back()->Write("text " + std::to_string(i));
            waiting.back()->Close();
        }
        EXPECT_EQ(Names(dir.Path()).size(), 42u);  // 40 waiting, the file, the directory
        waiting[0]->CommitAs(dir.Path() / "kept.html");
        waiting[1]->CommitAs(dir.Path() / "new.html");
        try {
            waiting[2]->CommitAs(dir.Path() / "taken.html");
            ADD_FAILURE() << "a directory was replaced";
        } catch (const SaveFileError& error) {
            EXPECT_NE(std::string(error.what()).find("taken.html"), std::string::npos);
        }
    }  // the rest are abandoned
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"kept.html", "new.html", "taken.html"}));
    EXPECT_EQ(ReadFile(dir.Path() / "kept.html"), "text 0");
    EXPECT_EQ(ReadFile(dir.Path() / "new.html"), "text 1");
    struct stat status {};
    ASSERT_EQ(stat((dir.Path() / "kept.html").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);

    // More than one table of waiting files holds.
    const int interrupted = InChild([&] {
        InstallInterruptCleanup();
        std::vector<std::unique_ptr<SaveFile>> waiting;
        for (int i = 0; i < 600; ++i) {
            waiting.push_back(
                std::make_unique<SaveFile>(TemporaryIn{dir.Path()}, "Файл протокола"));
            waiting.back()->Close();
        }
        std::raise(SIGTERM);
    });
    ASSERT_TRUE(WIFSIGNALED(interrupted));
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"kept.html", "new.html", "taken.html"}));
}

// A flush of the whole file system that fails reports an error of any file
// of it, perhaps of one a later group holds; no later flush reports that
// error again. Once one has failed, every file is flushed on its own.
TEST(SaveFileBatch, AfterAFailedSharedFlushEveryFileIsFlushedOnItsOwn) {
    TempDir dir;
    static int sharedFlushes = 0;
    static int ownFlushes = 0;
    sharedFlushes = 0;
    ownFlushes = 0;
    SetSharedFlushHookForTesting([] { return ++sharedFlushes == 2 ? EIO : 0; });
    SetFlushHookForTesting([] {
        ++ownFlushes;
        return 0;
    });
    SaveFileBatch batch(dir.Path());
    std::vector<int> ownFlushesAfter;
    for (int group = 0; group < 3; ++group) {
        for (int i = 0; i < 2; ++i) {
            auto file = std::make_unique<SaveFile>(
                dir.Path() / ("p" + std::to_string(group) + std::to_string(i) + ".html"),
                "Файл протокола");
            file->Write("text");
            file->Close();
            batch.Add(std::move(file));
        }
        batch.Commit();
        ownFlushesAfter.push_back(ownFlushes);
    }
    SetSharedFlushHookForTesting(nullptr);
    SetFlushHookForTesting(nullptr);
    // The first group is flushed together; the second's shared flush fails,
    // and from then on each file is flushed on its own.
    EXPECT_EQ(ownFlushesAfter, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(sharedFlushes, 2);
    EXPECT_EQ(Names(dir.Path()).size(), 6u);
}

// Files committed together that are flushed one by one (the system cannot
// flush the whole file system at once): a flush that fails leaves the files
// before it committed, the one that failed and those after it untouched.
TEST(SaveFileBatch, AFailedFlushLeavesTheFilesBeforeItCommitted) {
    TempDir dir;
    WriteFile(dir.Path() / "b.html", "the complete old b");
    static int flushes = 0;
    flushes = 0;
    SetFlushHookForTesting([] { return ++flushes == 2 ? EIO : 0; });
    SaveFileBatch batch(dir.Path());
    for (const char* name : {"a.html", "b.html", "c.html"}) {
        auto file = std::make_unique<SaveFile>(dir.Path() / name, "Файл протокола");
        file->Write(std::string("new ") + name);
        file->Close();
        batch.Add(std::move(file));
    }
    try {
        batch.Commit();
        ADD_FAILURE() << "the failed flush was not reported";
    } catch (const SaveFileError& error) {
        EXPECT_NE(std::string(error.what()).find("b.html"), std::string::npos) << error.what();
    }
    SetFlushHookForTesting(nullptr);
    EXPECT_EQ(ReadFile(dir.Path() / "a.html"), "new a.html");
    EXPECT_EQ(ReadFile(dir.Path() / "b.html"), "the complete old b");
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"a.html", "b.html"}));
}

// A closed file that takes the permissions of the file it replaces, even
// neither readable nor writable, is still flushed on its own.
TEST(SaveFileBatch, AFileWithoutReadOrWriteRightIsReplacedWhenFlushedOnItsOwn) {
    if (geteuid() == 0) GTEST_SKIP() << "root may open any file";
    for (const mode_t mode : {mode_t{0444}, mode_t{0200}, mode_t{0000}, mode_t{0100}}) {
        TempDir dir;
        const fs::path path = dir.Path() / "protocol.html";
        WriteFile(path, "old");
        chmod(path.c_str(), mode);
        SetFlushHookForTesting([] { return 0; });
        SaveFileBatch batch(dir.Path());
        auto file = std::make_unique<SaveFile>(path, "Файл протокола");
        file->Write("new");
        file->Close();
        batch.Add(std::move(file));
        EXPECT_NO_THROW(batch.Commit()) << std::oct << mode;
        SetFlushHookForTesting(nullptr);
        chmod(path.c_str(), 0600);
        EXPECT_EQ(ReadFile(path), "new");
        chmod(path.c_str(), mode);
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, mode);
    }
}

}  // namespace
}  // namespace veltran
