// The window program started with "/bpi": one batch run with the
// configuration file beside it or the user's own, without a window.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "protocol/protocol.h"
#include "support/one_person_file.h"
#include "support/test_support.h"

namespace veltran::test {
namespace {

namespace fs = std::filesystem;

fs::path CopyProgram(const fs::path& bin) {
    const fs::path exe = bin / "veltran";
    fs::copy_file(VELTRAN_GUI_PATH, exe);
    return exe;
}

struct BatchDirs {
    TempDir root;
    fs::path list = root.Sub("list");
    fs::path is = root.Sub("is");
    fs::path protocols = root.Sub("protocols");
    // A copy of the window program, beside which its configuration file goes.
    fs::path bin = root.Sub("bin");
    fs::path exe = CopyProgram(bin);

    // A configuration file naming these directories (or other protocols),
    // with more lines of the [Veltran] section after the year.
    std::string ConfigText(const std::string& protocolDir, const std::string& veltran) const {
        return "[Directories]\nPerech=" + list.string() + "\nIS=" + is.string() +
               "\nProtokol=" + protocolDir + "\n[Veltran]\n" + veltran;
    }
    std::string ConfigText(const std::string& veltran = "Year=2010\n") const {
        return ConfigText(protocols.string(), veltran);
    }
};

// The window program started with "/bpi" from a copy beside its own
// configuration file, on a machine without a display.
struct ProgramRun {
    int status = -1;
    std::string err;
};

// `environment` replaces the display settings of the machine without one.
ProgramRun RunProgram(const fs::path& exe, const std::string& arg,
                      const std::string& environment =
                          "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen") {
    const fs::path err = exe.parent_path() / "stderr.txt";
    const std::string cmd =
        environment + " '" + exe.string() + "' " + arg + " 2>'" + err.string() + "' >/dev/null";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(err)};
}

TEST(BatchProgram, RunsWithTheConfigurationBesideIt) {
    BatchDirs d;
    WriteFile(d.is / "a.xml", OnePersonIsFile("087-001-000001", 2010, "ИСХОДНАЯ"));
    WriteFile(d.is / "b.xml", OnePersonIsFile("087-004-000004", 2010, "ИСХОДНАЯ"));

    // A missing protocol directory: the message, nothing written, status 0.
    const std::string missing = (d.root.Path() / "no-protocols").string();
    WriteFile(d.bin / "VeltranConfig.ini", d.ConfigText(missing, "Year=2010\n"));
    ProgramRun run = RunProgram(d.exe, "/bpi");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("В конфигурационном файле задан неверный путь для сохранения "
                           "протокола сверки! " +
                           missing + " -такого каталога не существует!"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(missing));

    WriteFile(d.bin / "VeltranConfig.ini", d.ConfigText("Year=2010\nPeriods=fact\n"));
    run = RunProgram(d.exe, "/bpi");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(d.protocols / ProtocolFileName(2010, "087-001-000001")));
    EXPECT_TRUE(fs::is_regular_file(d.protocols / ProtocolFileName(2010, "087-004-000004")));
    // The batch run never writes the configuration.
    EXPECT_EQ(ReadFile(d.bin / "VeltranConfig.ini").find("KORR"), std::string::npos);
}

// Without a copy beside it the program reads the user's own file, the one
// the window writes; with neither it says what it looked for and goes on
// with the defaults.
TEST(BatchProgram, UsersFileElseTheDefaults) {
    BatchDirs d;
    const fs::path home = d.root.Sub("home");
    const std::string environment =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME "
        "QT_QPA_PLATFORM=offscreen HOME='" +
        home.string() + "'";

    ProgramRun run = RunProgram(d.exe, "/bpi", environment);
    EXPECT_EQ(run.status, 0) << run.err;
    const fs::path userFile = home / ".config" / "veltran" / "VeltranConfig.ini";
    for (const std::string& part : {(d.bin / "VeltranConfig.ini").string(), userFile.string(),
                                    std::string("значения по умолчанию")}) {
        EXPECT_NE(run.err.find(part), std::string::npos) << part << " in " << run.err;
    }
    EXPECT_FALSE(fs::exists(userFile));  // the batch run never writes it

    WriteFile(d.is / "a.xml", OnePersonIsFile("087-001-000001", 2010, "ИСХОДНАЯ"));
    fs::create_directories(userFile.parent_path());
    WriteFile(userFile, d.ConfigText());
    run = RunProgram(d.exe, "/bpi", environment);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("значения по умолчанию"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_regular_file(d.protocols / ProtocolFileName(2010, "087-001-000001")));
}

TEST(BatchProgram, AStaleDisplayDoesNotStopTheBatch) {
    BatchDirs d;
    // A display nobody answers on: the batch needs none, and its one message
    // still reaches stderr.
    const std::string stale = "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97";
    const std::string missing = (d.root.Path() / "no-protocols").string();
    WriteFile(d.bin / "VeltranConfig.ini", d.ConfigText(missing, "Year=2010\n"));
    ProgramRun run = RunProgram(d.exe, "/bpi", stale);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(missing + " -такого каталога не существует!"), std::string::npos)
        << run.err;

    WriteFile(d.is / "a.xml", OnePersonIsFile("087-001-000001", 2010, "ИСХОДНАЯ"));
    WriteFile(d.bin / "VeltranConfig.ini", d.ConfigText());
    run = RunProgram(d.exe, "/bpi", stale);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(d.protocols / ProtocolFileName(2010, "087-001-000001")));
}

TEST(BatchProgram, AYearOutsideTheYearsEndsWithAMessageNamingIt) {
    BatchDirs d;
    WriteFile(d.is / "a.xml", OnePersonIsFile("087-001-000001", 2010, "ИСХОДНАЯ"));
    WriteFile(d.bin / "VeltranConfig.ini", d.ConfigText("Year=2147483647\n"));
    const ProgramRun run = RunProgram(d.exe, "/bpi");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find((d.bin / "VeltranConfig.ini").string() + ": [Veltran] Year=2147483647"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(fs::is_empty(d.protocols));
}

TEST(BatchProgram, InputFilesPassedOverAreNamedOnStderr) {
    BatchDirs d;
    WriteFile(d.is / "a.xml", OnePersonIsFile("087-001-000001", 2010, "ИСХОДНАЯ"));
    WriteFile(d.is / "b.xml", "<ФайлПФР><ПачкаСЗВ4>");
    WriteFile(d.bin / "VeltranConfig.ini", d.ConfigText());
    const ProgramRun run = RunProgram(d.exe, "/bpi");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("пропущен файл " + (d.is / "b.xml").string() + ": "), std::string::npos)
        << run.err;
}

TEST(BatchProgram, FailedRunEndsWithItsMessage) {
    BatchDirs d;
    // The no-files page cannot be written where a directory takes its name.
    fs::create_directory(d.protocols / "VELTRAN-2010-REGNO-.html");
    WriteFile(d.bin / "VeltranConfig.ini", d.ConfigText());
    const ProgramRun run = RunProgram(d.exe, "/bpi");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("VELTRAN-2010-REGNO-.html"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace veltran::test
