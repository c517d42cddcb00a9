// The command-line tool as a script sees it: arguments in, protocol paths on
// stdout, the outcome in the exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace veltran::test {
namespace {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

CliResult RunCli(const std::vector<std::string>& args) {
    TempDir io;
    std::string cmd = Quote(VELTRAN_CLI_PATH);
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote((io.Path() / "out").string()) + " 2>" + Quote((io.Path() / "err").string());
    int raw = std::system(cmd.c_str());
    CliResult r;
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

TEST(Cli, WrongUsageExits64WithReasonAndUsage) {
    const std::vector<std::string> dirs = {"--list-dir",     "l", "--is-dir", "i",
                                           "--protocol-dir", "p"};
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
    for (const auto& c : cases) {
        CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, 64) << c.reason;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage:"), std::string::npos);
    }
}

TEST(Cli, MissingProtocolDirectoryFailsNamingIt) {
    TempDir dir;
    const std::string missing = (dir.Path() / "no-such-dir").string();
    CliResult r = RunCli({"--list-dir", dir.Path().string(), "--is-dir", dir.Path().string(),
                          "--protocol-dir", missing, "--year", "2010"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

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
