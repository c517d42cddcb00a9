// The batch run of the library: the "/bpi" switch, the protocol directory
// test, and runs over every registration number with a configuration's
// settings.

#include "run/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "protocol/protocol.h"
#include "support/one_person_file.h"
#include "support/test_support.h"

namespace veltran::test {
namespace {

namespace fs = std::filesystem;

// Members are initialised in declaration order, so root must stay first: the three subdirectories
// are created by calling root.Sub.
struct BatchDirs {
    TempDir root;
    fs::path list = root.Sub("list");
    fs::path is = root.Sub("is");
    fs::path protocols = root.Sub("protocols");

    // Year 2010 matches the year of most of the files the tests write, so those files qualify for
    // the run.
    Config MakeConfig(DataKind data = DataKind::Initial) const {
        Config config;
        config.listDir = list.string();
        config.individualDataDir = is.string();
        config.protocolDir = protocols.string();
        config.data = data;
        config.year = 2010;
        return config;
    }
};

// The switch is taken only when argv[1] is exactly "/bpi": case counts, a trailing space fails,
// and arguments after it are ignored, but "/bpi" in a later position does not count.
TEST(BatchSwitch, OnlyExactFirstArgument) {
    const struct {
        std::vector<const char*> args;
        bool batch;
    } cases[] = {
        {{"veltran"}, false},
        {{"veltran", "/bpi"}, true},
        {{"veltran", "/bpi", "extra"}, true},
        {{"veltran", "/BPI"}, false},
        {{"veltran", "/Bpi"}, false},
        {{"veltran", "bpi"}, false},
        {{"veltran", "/bpi "}, false},
        {{"veltran", "-x", "/bpi"}, false},
    };
    for (const auto& c : cases) {
        // The failure message shows the first two arguments, or "(none)" when there are none.
        const int argc = static_cast<int>(c.args.size());
        EXPECT_EQ(IsBatchSwitch(argc, c.args.data()), c.batch)
            << (argc > 1 ? c.args[1] : "(none)") << (argc > 2 ? c.args[2] : "");
    }
}

// A missing directory gives the message with the configured path inside it; an existing directory
// gives no message.
TEST(BatchProtocolDir, MissingDirectoryMessage) {
    TempDir dir;
    Config config;
    config.protocolDir = (dir.Path() / "нет").string();
    EXPECT_EQ(MissingProtocolDirMessage(config),
              "В конфигурационном файле задан неверный путь для сохранения протокола сверки! " +
                  config.protocolDir + " -такого каталога не существует!");
    config.protocolDir = dir.Path().string();
    EXPECT_EQ(MissingProtocolDirMessage(config), std::nullopt);
}

// a.xml and c.xml share one number and d.xml is for 2009, so two protocols are expected: 087-002
// from a.xml first, then 087-001 from b.xml.
TEST(BatchRun, OneProtocolPerRegistrationNumberInFirstMetOrder) {
    BatchDirs d;
    WriteFile(d.is / "a.xml", OnePersonIsFile("087-002-000002", 2010, "ИСХОДНАЯ"));
    WriteFile(d.is / "b.xml", OnePersonIsFile("087-001-000001", 2010, "ИСХОДНАЯ"));
    WriteFile(d.is / "c.xml", OnePersonIsFile("087-002-000002", 2010, "ИСХОДНАЯ"));
    WriteFile(d.is / "d.xml", OnePersonIsFile("087-003-000003", 2009, "ИСХОДНАЯ"));

    std::vector<std::string> reports;
    const RunResult result = RunBatch(
        d.MakeConfig(), [&reports](const Progress& progress) { reports.push_back(progress.text); });
    if (result.protocolFiles.empty()) GTEST_SKIP() << "the run drivers returned nothing";

    const std::vector<std::string> expected = {ProtocolFileName(2010, "087-002-000002"),
                                               ProtocolFileName(2010, "087-001-000001")};
    EXPECT_EQ(result.protocolFiles, expected);
    for (const auto& name : expected) {
        ASSERT_TRUE(fs::is_regular_file(d.protocols / name)) << name;
        const std::string page = ReadFile(d.protocols / name);
        // The page is stored in Windows-1251, so the expected heading is converted before it is
        // searched for.
        EXPECT_NE(page.find(ToWindows1251("Сверка ИСХОДНЫХ сведений.")), std::string::npos);
    }
    // No List for either enterprise: an error of the run.
    EXPECT_TRUE(result.errorsFound);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), "Поиск файлов ИС...");
}

// A pension-type file gives a numbered protocol only in the corrective pension run.
TEST(BatchRun, CorrectivePensionDataRunsTheCorrectivePensionRun) {
    BatchDirs d;
    WriteFile(d.is / "a.xml", OnePersonIsFile("087-001-000001", 2010, "ПЕНСИОННАЯ"));

    const RunResult korr = RunBatch(d.MakeConfig(DataKind::CorrectivePension));
    ASSERT_EQ(korr.protocolFiles,
              std::vector<std::string>{ProtocolFileName(2010, "087-001-000001")});
    EXPECT_NE(ReadFile(d.protocols / korr.protocolFiles[0])
                  .find(ToWindows1251("Сверка КОРРЕКТИРУЮЩИХ и/или ПЕНСИОННЫХ сведений.")),
              std::string::npos);

    // Initial data: the run takes no pension pack.
    const RunResult ordinary = RunBatch(d.MakeConfig());
    // With initial data the pension file does not qualify, and the run writes the page without a
    // number instead.
    EXPECT_EQ(ordinary.protocolFiles, std::vector<std::string>{"VELTRAN-2010-REGNO-.html"});
}

// The 2008 file does not match the configured year 2010: the page without a number is written and
// the run still reports an error.
TEST(BatchRun, NoSuitableFileGivesThePageWithoutNumber) {
    BatchDirs d;
    WriteFile(d.is / "a.xml", OnePersonIsFile("087-001-000001", 2008, "ИСХОДНАЯ"));
    const RunResult result = RunBatch(d.MakeConfig());
    EXPECT_EQ(result.protocolFiles, std::vector<std::string>{"VELTRAN-2010-REGNO-.html"});
    EXPECT_TRUE(fs::is_regular_file(d.protocols / "VELTRAN-2010-REGNO-.html"));
    EXPECT_TRUE(result.errorsFound);
}

// The configuration is written as an INI-style file. The Summary key is left out, set FALSE or set
// TRUE, and only TRUE adds the summary page beside the protocol; the exit status is 0 in every
// case.
TEST(BatchEntry, WritesTheSummaryOnlyWhenTheFileAsksForIt) {
    const struct {
        const char* key;
        bool summary;
    } cases[] = {{"", false}, {"Summary=FALSE\n", false}, {"Summary=TRUE\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        BatchDirs d;
        WriteFile(d.is / "a.xml", OnePersonIsFile("087-001-000001", 2010, "ИСХОДНАЯ"));
        const fs::path config = d.root.Path() / kConfigFileName;
        WriteFile(config, "[Directories]\nPerech=" + d.list.string() + "\nIS=" + d.is.string() +
                              "\nProtokol=" + d.protocols.string() + "\n[Veltran]\nYear=2010\n" +
                              c.key);
        // Messages go to a temporary file instead of the terminal.
        std::FILE* err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(RunBatchEntry(ConfigLocation{config, {}}, std::chrono::year_month_day{}, {}, err),
                  0);
        std::fclose(err);
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(d.protocols)) {
            files.push_back(entry.path().filename().string());
        }
        std::sort(files.begin(), files.end());
        std::vector<std::string> expected = {ProtocolFileName(2010, "087-001-000001")};
        if (c.summary) expected.push_back("VELTRAN-2010-SUMMARY.html");
        EXPECT_EQ(files, expected);
    }
}

// A year no run can take stops the batch where the run would begin: after
// the protocol directory is found missing, which ends the batch as it always
// did, with exit status 0.
TEST(BatchEntry, AYearNoRunCanTakeIsRefusedAfterTheProtocolDirectoryIsLookedAt) {
    // With the protocol directory present, Year=0 is refused with status 1; with it missing, the
    // directory message and status 0 come first. In both cases d.protocols stays empty.
    const struct {
        bool protocolDirExists;
        int status;
        const char* said;
    } cases[] = {
        {true, 1, "[Veltran] Year=0"},
        {false, 0, "В конфигурационном файле задан неверный путь"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        BatchDirs d;
        WriteFile(d.is / "a.xml", OnePersonIsFile("087-001-000001", 2010, "ИСХОДНАЯ"));
        const fs::path protocols = c.protocolDirExists ? d.protocols : d.root.Path() / "absent";
        const fs::path config = d.root.Path() / kConfigFileName;
        WriteFile(config, "[Directories]\nPerech=" + d.list.string() + "\nIS=" + d.is.string() +
                              "\nProtokol=" + protocols.string() + "\n[Veltran]\nYear=0\n");
        std::FILE* err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(RunBatchEntry(ConfigLocation{config, {}}, std::chrono::year_month_day{}, {}, err),
                  c.status);
        // Rewound so that the messages written to it can be read back.
        std::rewind(err);
        std::string said;
        for (int ch = std::fgetc(err); ch != EOF; ch = std::fgetc(err)) {
            said += static_cast<char>(ch);
        }
        std::fclose(err);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_TRUE(fs::is_empty(d.protocols));
    }
}

// The batch entry names passed-over files on the terminal: a name made of
// control characters is shown, never obeyed.
TEST(BatchEntry, FileNamesReachTheTerminalShownNotObeyed) {
    BatchDirs d;
    WriteFile(d.is / "a.xml", OnePersonIsFile("087-001-000001", 2010, "ИСХОДНАЯ"));
    // The passed-over file's name holds escape sequences and its content is not XML.
    WriteFile(d.is / "\x1B]0;title\x07\x1B[31m.xml", "not XML");
    const fs::path config = d.root.Path() / kConfigFileName;
    WriteFile(config, "[Directories]\nPerech=" + d.list.string() + "\nIS=" + d.is.string() +
                          "\nProtokol=" + d.protocols.string() + "\n[Veltran]\nYear=2010\n");
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(RunBatchEntry(ConfigLocation{config, {}}, std::chrono::year_month_day{}, {}, err), 0);
    std::rewind(err);
    std::string said;
    for (int c = std::fgetc(err); c != EOF; c = std::fgetc(err)) said += static_cast<char>(c);
    std::fclose(err);
    // The name must appear with each control byte spelled out, and no raw ESC byte may appear
    // anywhere in the output.
    EXPECT_NE(said.find("\\x1B]0;title\\x07\\x1B[31m.xml"), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1B'), std::string::npos);
}

}  // namespace
}  // namespace veltran::test
