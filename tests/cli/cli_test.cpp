// The command-line tool as a script sees it: arguments in, protocol paths on
// stdout, the outcome in the exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace veltran::test {
namespace {

// Result of one run of the tool: status is the exit code when the child exited normally and -1
// otherwise, and out and err hold everything it wrote to standard output and standard error.
struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps the argument in single quotes for /bin/sh, where nothing else is special, and turns each
// embedded quote into '\'' (close, escaped quote, reopen). For example, it's becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Every argument is quoted, and both streams go to files in a fresh temporary directory that are
// read back before it is removed. Because of the redirection, the tool never sees a terminal on
// stderr.
CliResult RunCli(const std::vector<std::string>& args) {
    TempDir io;
    std::string cmd = Quote(VELTRAN_CLI_PATH);
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote((io.Path() / "out").string()) + " 2>" + Quote((io.Path() / "err").string());
    int raw = std::system(cmd.c_str());
    CliResult r;
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal is
    // reported as -1 and can never match an expected status.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(io.Path() / "out");
    r.err = ReadFile(io.Path() / "err");
    return r;
}

TEST(Cli, HelpPrintsUsageAndSucceeds) {
    CliResult r = RunCli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--protocol-dir"), std::string::npos);
    EXPECT_NE(r.out.find("Exit status"), std::string::npos);
}

TEST(Cli, VersionPrintsTheProgramAndItsVersion) {
    CliResult r = RunCli({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "veltran-cli 3.8.3\n");
}

// Exit status 64 marks wrong usage. Each case must also print its own reason and the usage text on
// stderr.
TEST(Cli, WrongUsageExits64WithReasonAndUsage) {
    const std::vector<std::string> dirs = {"--list-dir",     "l", "--is-dir", "i",
                                           "--protocol-dir", "p"};
    // Appends extra to the three directory options, so each case differs only in the options it
    // tests.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = dirs;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{}, "required"},
        {with({}), "--year is required"},
        {with({"--year", "20x0"}), "\"20x0\""},
        {with({"--year", "2010", "--mode", "both"}), "\"both\""},
        {with({"--year", "2010", "--regnum", "087 001 000001"}), "\"087 001 000001\""},
        {with({"--year", "2010", "--frobnicate"}), "\"--frobnicate\""},
        {with({"--year"}), "--year needs a value"},
        {{"--config", "x.ini", "--year", "2010"}, "--config"},
    };
    // The last case passes --config together with --year, and its reason must name --config.
    for (const auto& c : cases) {
        CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, 64) << c.reason;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage:"), std::string::npos);
    }
}

// A protocol directory that does not exist gives status 2, names the path on stderr and leaves
// stdout empty, since no page was written.
TEST(Cli, MissingProtocolDirectoryFailsNamingIt) {
    TempDir dir;
    const std::string missing = (dir.Path() / "no-such-dir").string();
    CliResult r = RunCli({"--list-dir", dir.Path().string(), "--is-dir", dir.Path().string(),
                          "--protocol-dir", missing, "--year", "2010"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// The list and individual-data directories exist but are empty. A page is still written for the
// requested number, its path is the only line on stdout, and the run exits 1.
TEST(Cli, EmptyIndividualDataDirectoryGivesTheNoFilesPage) {
    TempDir dir;
    auto protocols = dir.Sub("protocols");
    CliResult r = RunCli({"--list-dir", dir.Sub("lists").string(), "--is-dir",
                          dir.Sub("is").string(), "--protocol-dir", protocols.string(), "--year",
                          "2010", "--regnum", "087-001-000001"});
    EXPECT_EQ(r.status, 1);
    const auto page = protocols / "VELTRAN-2010-REGNO-087-001-000001.html";
    EXPECT_EQ(r.out, page.string() + "\n");
    EXPECT_TRUE(std::filesystem::exists(page));
    EXPECT_EQ(r.err, "") << "no progress when stderr is not a terminal";
}

}  // namespace
}  // namespace veltran::test

namespace veltran::test {
namespace {

// Read once, when the test program starts, and shared by the tests below.
const std::filesystem::path kExamples = ExamplesDir();

// The ini file supplies the three directories, the year and the period mode. With no --regnum, one
// protocol is written for each registration number in the examples, and their paths are printed in
// ascending order.
TEST(Cli, ConfigFileRunsABatchOverEveryRegistrationNumber) {
    TempDir dir;
    auto protocols = dir.Sub("protocols");
    const auto ini = dir.Path() / "VeltranConfig.ini";
    WriteFile(ini, "[Directories]\nPerech=" + (kExamples / "lists").string() +
                       "\nIS=" + (kExamples / "is").string() + "\nProtokol=" + protocols.string() +
                       "\n[Veltran]\nYear=2010\nPeriods=fact\n");
    CliResult r = RunCli({"--config", ini.string()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, (protocols / "VELTRAN-2010-REGNO-066-019-001384.html").string() + "\n" +
                         (protocols / "VELTRAN-2010-REGNO-066-019-002215.html").string() + "\n" +
                         (protocols / "VELTRAN-2010-REGNO-066-019-003560.html").string() + "\n" +
                         (protocols / "VELTRAN-2010-REGNO-066-019-004127.html").string() + "\n" +
                         (protocols / "VELTRAN-2010-REGNO-066-019-005872.html").string() + "\n");
    // The file's period mode is used: the actual-period line, not the boundary one.
    const std::string protocol = ReadFile(protocols / "VELTRAN-2010-REGNO-066-019-004127.html");
    // Protocols are written in Windows-1251, so the expected text is encoded the same way before
    // it is searched for.
    EXPECT_NE(protocol.find(ToWindows1251("Сверка по фактическим периодам.")), std::string::npos);
}

TEST(Cli, ConfigFileThatDoesNotExistOrNamesAMissingProtocolDirectoryFails) {
    TempDir dir;
    CliResult missingFile = RunCli({"--config", (dir.Path() / "nothing.ini").string()});
    EXPECT_EQ(missingFile.status, 2);
    EXPECT_NE(missingFile.err.find("nothing.ini does not exist"), std::string::npos)
        << missingFile.err;
    // One whose path cannot be looked at is not said to be missing.
    std::filesystem::create_directory_symlink("loop", dir.Path() / "loop");
    CliResult unreachable = RunCli({"--config", (dir.Path() / "loop" / "x.ini").string()});
    EXPECT_EQ(unreachable.status, 2);
    EXPECT_NE(unreachable.err.find("x.ini cannot be reached: "), std::string::npos)
        << unreachable.err;

    const auto ini = dir.Path() / "VeltranConfig.ini";
    const std::string gone = (dir.Path() / "gone").string();
    // A config file whose protocol directory is missing must give status 2 and this exact Russian
    // message, with the path inside it.
    WriteFile(ini, "[Directories]\nProtokol=" + gone + "\n[Veltran]\nYear=2010\n");
    CliResult missingDir = RunCli({"--config", ini.string()});
    EXPECT_EQ(missingDir.status, 2);
    EXPECT_NE(missingDir.err.find("В конфигурационном файле задан неверный путь для сохранения "
                                  "протокола сверки! " +
                                  gone + " -такого каталога не существует!"),
              std::string::npos)
        << missingDir.err;
}

// What a script reads is lost when the standard output cannot take it: the
// run has failed, whatever it came to.
TEST(Cli, OutputThatCannotBeWrittenFailsTheRun) {
    // Opening /dev/full works, but every write to it fails, so even the version line cannot be
    // delivered. The test is skipped where the device is absent.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir io;
    const std::string err = (io.Path() / "err").string();
    const int raw =
        std::system((Quote(VELTRAN_CLI_PATH) + " --version >/dev/full 2>" + Quote(err)).c_str());
    // Checked first, because WEXITSTATUS is read next and means nothing after a signal.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_NE(ReadFile(err).find("standard output"), std::string::npos) << ReadFile(err);
}

TEST(Cli, KorrPensRunsTheCorrectiveDriver) {
    // The examples hold initial data only: nothing qualifies for this driver.
    TempDir dir;
    auto protocols = dir.Sub("protocols");
    CliResult r = RunCli({"--list-dir", (kExamples / "lists").string(), "--is-dir",
                          (kExamples / "is").string(), "--protocol-dir", protocols.string(),
                          "--year", "2010", "--korr-pens"});
    EXPECT_EQ(r.status, 1);
    // Without --regnum, the page name has an empty number part. The page must state the
    // corrective/pension mode and the reporting year.
    const auto page = protocols / "VELTRAN-2010-REGNO-.html";
    EXPECT_EQ(r.out, page.string() + "\n");
    const std::string text = ReadFile(page);
    EXPECT_NE(text.find(ToWindows1251("<br/>Сверка КОРРЕКТИРУЮЩИХ и/или ПЕНСИОННЫХ сведений.")),
              std::string::npos);
    EXPECT_NE(text.find(ToWindows1251("Отчетный период: <b>2010</b><br/><br/>")),
              std::string::npos);
}

}  // namespace
}  // namespace veltran::test
