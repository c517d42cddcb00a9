// What a run may do to the protocol directory, end to end through
// veltran-cli: it writes complete files only, nothing outside the directory,
// and no protocol of the run replaces another of the same run.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "cli/hostile_util.h"

namespace veltran::test::hostile {
namespace {

namespace fs = std::filesystem;

const std::string kRegNum = "087-001-000001";
const std::string kProtocol = "VELTRAN-2010-REGNO-087-001-000001.html";

// One employer whose run finds no error.
void WriteGoodPair(const RunDirs& dirs, const std::string& regNum = kRegNum) {
    WriteFile(dirs.is / "is-good.xml", IsFile(regNum, "ООО Добро", {PersonSpec{}}));
    WriteFile(dirs.lists / "list-good.xml", ListFile(regNum, {PersonSpec{}}));
}

std::string Lines(const std::vector<fs::path>& paths) {
    std::string text;
    for (const fs::path& path : paths) text += path.string() + "\n";
    return text;
}

TEST(ProtocolFiles, LinksNamedLikeAProtocolAreReplacedNotFollowed) {
    RunDirs dirs;
    WriteGoodPair(dirs);
    const fs::path outside = dirs.root.Sub("outside");
    WriteFile(outside / "precious.txt", "precious");

    struct Case {
        const char* name;
        void (*make)(const fs::path& protocol, const fs::path& outside);
    };
    const Case cases[] = {
        {"symbolic link to a file",
         [](const fs::path& p, const fs::path& o) { fs::create_symlink(o / "precious.txt", p); }},
        {"dangling link",
         [](const fs::path& p, const fs::path& o) { fs::create_symlink(o / "made.txt", p); }},
        {"hard link",
         [](const fs::path& p, const fs::path& o) { fs::create_hard_link(o / "precious.txt", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path protocol = dirs.protocols / kProtocol;
        fs::remove(protocol);
        c.make(protocol, outside);
        const CliResult r = dirs.Run();
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(fs::is_symlink(protocol));
        EXPECT_TRUE(Contains(ReadFile(protocol), ToWindows1251("ООО Добро")));
        EXPECT_EQ(ReadFile(outside / "precious.txt"), "precious");
        EXPECT_EQ(Tree(outside), std::set<std::string>{"precious.txt"});
    }
}

TEST(ProtocolFiles, APipeOrDirectoryNamedLikeAProtocolIsAFailureNamingIt) {
    for (const bool pipe : {true, false}) {
        RunDirs dirs;
        WriteGoodPair(dirs);
        const fs::path protocol = dirs.protocols / kProtocol;
        if (pipe) {
            ASSERT_EQ(mkfifo(protocol.c_str(), 0600), 0);
        } else {
            fs::create_directory(protocol);
        }
        // A pipe used to hang the run: it must end on its own.
        const CliResult r = RunCli({"--list-dir", dirs.lists.string(), "--is-dir", dirs.is.string(),
                                    "--protocol-dir", dirs.protocols.string(), "--year", "2010"},
                                   "timeout 60");
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(Contains(r.err, protocol.string())) << r.err;
        EXPECT_EQ(Tree(dirs.protocols), std::set<std::string>{kProtocol});
    }
}

TEST(ProtocolFiles, AFullDiskLeavesTheEarlierProtocolWhole) {
    RunDirs dirs;
    WriteGoodPair(dirs);
    ASSERT_EQ(dirs.Run().status, 0);
    const fs::path protocol = dirs.protocols / kProtocol;
    const std::string complete = ReadFile(protocol);
    ASSERT_TRUE(Contains(complete, "</html>"));

    // Files of the run may hold one block: the protocol's write fails as on a
    // full disk, and the process is told so instead of being ended by the
    // signal.
    const CliResult r =
        RunCli({"--list-dir", dirs.lists.string(), "--is-dir", dirs.is.string(), "--protocol-dir",
                dirs.protocols.string(), "--year", "2010", "--mode", "fact"},
               "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(Contains(r.err, protocol.string())) << r.err;
    EXPECT_EQ(ReadFile(protocol), complete);
    EXPECT_EQ(Tree(dirs.protocols), std::set<std::string>{kProtocol}) << "a temporary file is left";
}

TEST(ProtocolFiles, NumbersThatComeToOneFileNameGetOneProtocolEach) {
    RunDirs dirs;
    // The first employer is clean; the second, of the same file name, lacks
    // its List: one protocol must not hide the other.
    WriteGoodPair(dirs, "066/019/003560");
    WriteFile(dirs.is / "is-other.xml", IsFile("066:019:003560", "ООО Двойник", {PersonSpec{}}));
    const CliResult r = dirs.Run();
    EXPECT_EQ(r.status, 1) << r.err;
    const fs::path first = dirs.protocols / "VELTRAN-2010-REGNO-066_019_003560.html";
    const fs::path second = dirs.protocols / "VELTRAN-2010-REGNO-066_019_003560-2.html";
    EXPECT_EQ(r.out, Lines({first, second}));
    EXPECT_TRUE(Contains(ReadFile(first), ToWindows1251("Ошибок нет")));
    EXPECT_TRUE(Contains(ReadFile(second), ToWindows1251("ООО Двойник")));
    EXPECT_TRUE(Contains(ReadFile(second), ToWindows1251("Не было найдено Перечня")));
    EXPECT_TRUE(Contains(r.err, "066/019/003560")) << r.err;
    EXPECT_TRUE(Contains(r.err, (dirs.is / "is-other.xml").string())) << r.err;
}

// The run's error page is named for the number asked for, the empty one in a
// batch, and so meets the protocol of an employer whose number is empty.
TEST(ProtocolFiles, AnErrorPageThatMeetsTheEmptyNumbersProtocolTakesASuffixAndSaysSo) {
    RunDirs dirs;
    WriteFile(dirs.is / "is-1-empty.xml", IsFile("", "ООО Без номера", {PersonSpec{}}));
    WriteFile(dirs.is / "is-2-repeated.xml",
              IsFile(kRegNum, "ООО Повтор", {PersonSpec{}, PersonSpec{}}));
    WriteFile(dirs.lists / "list-repeated.xml", ListFile(kRegNum, {PersonSpec{}}));
    const CliResult r = dirs.Run();
    EXPECT_EQ(r.status, 1) << r.err;
    const fs::path page = dirs.protocols / "VELTRAN-2010-REGNO--2.html";
    EXPECT_EQ(r.out, Lines({page}));
    EXPECT_TRUE(Contains(ReadFile(dirs.protocols / "VELTRAN-2010-REGNO-.html"),
                         ToWindows1251("ООО Без номера")));
    EXPECT_TRUE(Contains(r.err, "VELTRAN-2010-REGNO--2.html")) << r.err;
}

TEST(ProtocolFiles, ANumberTooLongForAFileNameGetsAShortenedNameAndTheBatchGoesOn) {
    RunDirs dirs;
    WriteGoodPair(dirs);
    std::string cyrillic;
    for (int i = 0; i < 150; ++i) cyrillic += "Ж";
    WriteFile(dirs.is / "long-cyrillic.xml", IsFile(cyrillic, "ООО Длинный", {PersonSpec{}}));
    WriteFile(dirs.is / "long-digits.xml",
              IsFile(std::string(300, '7'), "ООО Длинный", {PersonSpec{}}));
    const CliResult r = dirs.Run();
    // The long numbers have no List: errors, but every employer has its protocol.
    EXPECT_EQ(r.status, 1) << r.err;
    std::set<std::string> names = Tree(dirs.protocols);
    ASSERT_EQ(names.size(), 3u) << r.err;
    EXPECT_TRUE(names.count(kProtocol));
    int shortened = 0;
    for (const std::string& name : names) {
        EXPECT_LE(name.size(), 200u) << name;
        if (name == kProtocol) continue;
        ++shortened;
        EXPECT_TRUE(Contains(name, "~")) << name;
        EXPECT_TRUE(Contains(r.out, (dirs.protocols / name).string()));
        EXPECT_TRUE(Contains(ReadFile(dirs.protocols / name), ToWindows1251("ООО Длинный")));
    }
    EXPECT_EQ(shortened, 2);
    // The warning names the input file and the number.
    EXPECT_TRUE(Contains(r.err, (dirs.is / "long-digits.xml").string())) << r.err;
    EXPECT_TRUE(Contains(r.err, (dirs.is / "long-cyrillic.xml").string())) << r.err;
    EXPECT_TRUE(Contains(r.err, std::string(300, '7'))) << r.err;
    EXPECT_TRUE(Contains(r.err, cyrillic)) << r.err;
}

}  // namespace
}  // namespace veltran::test::hostile
