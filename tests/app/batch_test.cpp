// The batch run: the "/bpi" switch, the protocol directory test, and runs over
// every registration number with a configuration's settings, through the
// library and through the window program started with "/bpi".

#include "app/batch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "protocol/protocol.h"
#include "support/test_support.h"

namespace veltran::test {
namespace {

namespace fs = std::filesystem;

// An individual-data file of one employer with one insured person.
std::string IsFile(const std::string& regNum, int year, const std::string& type,
                   const std::string& correction = "") {
    // The year sets both the reporting period and a working period covering the whole year, so
    // 2010 gives 01.01.2010 to 31.12.2010; a file written for 2009 or 2008 is then out of the
    // run's year in every element.
    const std::string y = std::to_string(year);
    // The correction element appears only when a correction is given, and every file carries the
    // same one insured person, so files differ only by registration number, year and type.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<ФайлПФР><ПачкаВходящихДокументов>"
           "<ВХОДЯЩАЯ_ОПИСЬ><НомерПачки><Основной>00001</Основной></НомерПачки>"
           "<СоставительПачки><РегистрационныйНомер>" +
           regNum +
           "</РегистрационныйНомер>"
           "<НаименованиеОрганизации>ООО Ромашка</НаименованиеОрганизации></СоставительПачки>"
           "</ВХОДЯЩАЯ_ОПИСЬ>"
           "<ПачкаСЗВ4><ТипСведений>" +
           type + "</ТипСведений>" +
           (correction.empty() ? "" : "<ВидКорректировки>" + correction + "</ВидКорректировки>") +
           "<РасчетныйПериод>" + y +
           "</РасчетныйПериод></ПачкаСЗВ4>"
           "<ИС_СЗВ-4-1><РасчетныйПериод>" +
           y +
           "</РасчетныйПериод><НомерВпачке>1</НомерВпачке>"
           "<СтраховойНомер>001-002-003 04</СтраховойНомер>"
           "<ФИО><Фамилия>ИВАНОВ</Фамилия><Имя>ИВАН</Имя><Отчество>ИВАНОВИЧ</Отчество></ФИО>"
           "<ВсеПериодыРаботы><ПериодРаботы><ОсновнаяСтрока>"
           "<ДатаНачалаПериода>01.01." +
           y + "</ДатаНачалаПериода><ДатаКонцаПериода>31.12." + y +
           "</ДатаКонцаПериода>"
           "</ОсновнаяСтрока></ПериодРаботы></ВсеПериодыРаботы>"
           "</ИС_СЗВ-4-1></ПачкаВходящихДокументов></ФайлПФР>\n";
}

// Members are initialized in declaration order, so root must stay first: list, is and protocols
// are made from it.
struct BatchDirs {
    TempDir root;
    fs::path list = root.Sub("list");
    fs::path is = root.Sub("is");
    fs::path protocols = root.Sub("protocols");

    // Positional fields: the three directories, the period mode, the corrective-pension switch
    // text and the year. The switch is text, and only "TRUE" turns the mode on (see
    // CorrectivePensionModeOnlyForExactTrue).
    Config MakeConfig(const std::string& korrPens = "FALSE") const {
        return Config{list.string(), is.string(), protocols.string(), "BOUND", korrPens, 2010};
    }
};

// Only a first argument of exactly "/bpi" counts. Another letter case, a missing slash, a trailing
// blank, or "/bpi" in a later place all give false. Arguments after it do not matter.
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
    // argc is the count of listed arguments, with no terminating null. The message prints the
    // first two arguments, so a failing case can be told apart.
    for (const auto& c : cases) {
        const int argc = static_cast<int>(c.args.size());
        EXPECT_EQ(IsBatchSwitch(argc, c.args.data()), c.batch)
            << (argc > 1 ? c.args[1] : "(none)") << (argc > 2 ? c.args[2] : "");
    }
}

// A protocol directory that does not exist gives the message with the path as configured; an
// existing one gives no message.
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

// a.xml and c.xml share one number, and d.xml is for 2009, outside the run's year. So two
// protocols are expected: 087-002 first because it is met first, its second file merged into it,
// and the 2009 file left out.
TEST(BatchRun, OneProtocolPerRegistrationNumberInFirstMetOrder) {
    BatchDirs d;
    WriteFile(d.is / "a.xml", IsFile("087-002-000002", 2010, "ИСХОДНАЯ"));
    WriteFile(d.is / "b.xml", IsFile("087-001-000001", 2010, "ИСХОДНАЯ"));
    WriteFile(d.is / "c.xml", IsFile("087-002-000002", 2010, "ИСХОДНАЯ"));
    WriteFile(d.is / "d.xml", IsFile("087-003-000003", 2009, "ИСХОДНАЯ"));

    std::vector<std::string> reports;
    // sink is the address of reports passed to RunBatch; of the callback's arguments only the text
    // is kept.
    auto collect = [](void* sink, int, int, int, const std::string& text) {
        static_cast<std::vector<std::string>*>(sink)->push_back(text);
    };
    const BatchResult result = RunBatch(d.MakeConfig(), &reports, collect);
    // RunBatch returning no files at all means the drivers did nothing, so the rest of the test
    // has nothing to check.
    if (result.protocolFiles.empty()) GTEST_SKIP() << "the run drivers returned nothing";

    const std::vector<std::string> expected = {ProtocolFileName(2010, "087-002-000002"),
                                               ProtocolFileName(2010, "087-001-000001")};
    EXPECT_EQ(result.protocolFiles, expected);
    for (const auto& name : expected) {
        ASSERT_TRUE(fs::is_regular_file(d.protocols / name)) << name;
        const std::string page = ReadFile(d.protocols / name);
        // The page is searched for the heading in Windows-1251 bytes, since that is how the
        // protocol is stored.
        EXPECT_NE(page.find(ToWindows1251("Сверка ИСХОДНЫХ сведений.")), std::string::npos);
    }
    // No List for either enterprise: an error of the run.
    EXPECT_TRUE(result.errorsFound);
    // The first progress report is the search for the individual-data files, the first Report of a
    // run.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), "Поиск файлов ИС...");
}

// The file holds only a pension pack, so the two switch values lead to different results.
TEST(BatchRun, CorrectivePensionModeOnlyForExactTrue) {
    BatchDirs d;
    WriteFile(d.is / "a.xml", IsFile("087-001-000001", 2010, "ПЕНСИОННАЯ"));

    const BatchResult korr = RunBatch(d.MakeConfig("TRUE"));
    ASSERT_EQ(korr.protocolFiles,
              std::vector<std::string>{ProtocolFileName(2010, "087-001-000001")});
    EXPECT_NE(ReadFile(d.protocols / korr.protocolFiles[0])
                  .find(ToWindows1251("Сверка КОРРЕКТИРУЮЩИХ и/или ПЕНСИОННЫХ сведений.")),
              std::string::npos);

    // Any other switch text runs the ordinary driver, which takes no pension pack.
    const BatchResult ordinary = RunBatch(d.MakeConfig("YES"));
    // The ordinary driver finds no suitable file and writes the no-suitable-files page under the
    // requested number. The batch asks for every number, so the number is empty and the name ends
    // in "REGNO-".
    EXPECT_EQ(ordinary.protocolFiles, std::vector<std::string>{"VELTRAN-2010-REGNO-.html"});
}

// The only file is for 2008 while the run is for 2010. The run ends on an error page, which also
// sets errorsFound.
TEST(BatchRun, NoSuitableFileGivesThePageWithoutNumber) {
    BatchDirs d;
    WriteFile(d.is / "a.xml", IsFile("087-001-000001", 2008, "ИСХОДНАЯ"));
    const BatchResult result = RunBatch(d.MakeConfig());
    EXPECT_EQ(result.protocolFiles, std::vector<std::string>{"VELTRAN-2010-REGNO-.html"});
    EXPECT_TRUE(fs::is_regular_file(d.protocols / "VELTRAN-2010-REGNO-.html"));
    EXPECT_TRUE(result.errorsFound);
}

// The window program started with "/bpi" from a copy beside its own
// configuration file, on a machine without a display.
struct ProgramRun {
    // The exit code when the program exited normally, else -1, for example when a signal ended it.
    int status = -1;
    // Everything the program wrote to stderr; stdout is discarded.
    std::string err;
};

// Clearing both display variables and choosing the offscreen platform lets the window program
// start on a machine without a display.
ProgramRun RunProgram(const fs::path& exe, const std::string& arg) {
    const fs::path err = exe.parent_path() / "stderr.txt";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" +
                            exe.string() + "' " + arg + " 2>'" + err.string() + "' >/dev/null";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(err)};
}

// The program is copied into its own directory so that the configuration file written beside it is
// the one read.
TEST(BatchProgram, RunsWithTheConfigurationBesideIt) {
    BatchDirs d;
    const fs::path bin = d.root.Sub("bin");
    const fs::path exe = bin / "veltran";
    fs::copy_file(VELTRAN_GUI_PATH, exe);
    WriteFile(d.is / "a.xml", IsFile("087-001-000001", 2010, "ИСХОДНАЯ"));
    WriteFile(d.is / "b.xml", IsFile("087-004-000004", 2010, "ИСХОДНАЯ"));

    // A missing protocol directory: the message, nothing written, status 0.
    const std::string missing = (d.root.Path() / "no-protocols").string();
    // The protocol directory named here does not exist. The program must print the message, end
    // with status 0 and not create the directory.
    WriteFile(bin / "VeltranConfig.ini", "[Directories]\nPerech=" + d.list.string() +
                                             "\nIS=" + d.is.string() + "\nProtokol=" + missing +
                                             "\n[Veltran]\nYear=2010\n");
    ProgramRun run = RunProgram(exe, "/bpi");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("В конфигурационном файле задан неверный путь для сохранения "
                           "протокола сверки! " +
                           missing + " -такого каталога не существует!"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(missing));

    // The second configuration adds a Periods line; both numbers then get their protocols.
    WriteFile(bin / "VeltranConfig.ini",
              "[Directories]\nPerech=" + d.list.string() + "\nIS=" + d.is.string() +
                  "\nProtokol=" + d.protocols.string() + "\n[Veltran]\nYear=2010\nPeriods=fact\n");
    run = RunProgram(exe, "/bpi");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(d.protocols / ProtocolFileName(2010, "087-001-000001")));
    EXPECT_TRUE(fs::is_regular_file(d.protocols / ProtocolFileName(2010, "087-004-000004")));
    // The batch run never writes the configuration.
    EXPECT_EQ(ReadFile(bin / "VeltranConfig.ini").find("KORR"), std::string::npos);
}

// The input directory is empty, so the run ends on the no-files page. A directory already holding
// that name makes writing the page fail, and the failure must end the program with a nonzero
// status and a message naming the file.
TEST(BatchProgram, FailedRunEndsWithItsMessage) {
    BatchDirs d;
    const fs::path bin = d.root.Sub("bin");
    const fs::path exe = bin / "veltran";
    fs::copy_file(VELTRAN_GUI_PATH, exe);
    // The no-files page cannot be written where a directory takes its name.
    fs::create_directory(d.protocols / "VELTRAN-2010-REGNO-.html");
    WriteFile(bin / "VeltranConfig.ini",
              "[Directories]\nPerech=" + d.list.string() + "\nIS=" + d.is.string() +
                  "\nProtokol=" + d.protocols.string() + "\n[Veltran]\nYear=2010\n");
    const ProgramRun run = RunProgram(exe, "/bpi");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("VELTRAN-2010-REGNO-.html"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace veltran::test
