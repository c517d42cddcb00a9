// What a run tells a script besides the protocols, end to end through
// veltran-cli: an error in a protocol is an error in the exit status, input a
// run could not read is named, and a run that cannot start says why.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "cli/hostile_util.h"

namespace veltran::test::hostile {
namespace {

namespace fs = std::filesystem;

// One well-formed registration number, used for every employer in this file.
const std::string kRegNum = "087-001-000001";

// Replaces only the first occurrence and returns the text unchanged when from is absent; the
// other-year file below therefore calls it twice to change two occurrences of "2010".
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t pos = text.find(from);
    if (pos != std::string::npos) text.replace(pos, from.size(), to);
    return text;
}

// Both period modes must turn the red message into exit status 1, not 0.
TEST(RunOutcome, ARedMessageInAProtocolMakesTheExitStatusOne) {
    // A rate share written with a decimal comma: the named-list period is
    // reported in red and left out.
    for (const std::string mode : {"bound", "fact"}) {
        RunDirs dirs;
        WriteFile(dirs.is / "is.xml", IsFile(kRegNum, "ООО Добро", {PersonSpec{}}));
        // Only the List's rate share changes, from "1" to "1,00"; the IS file stays valid.
        WriteFile(dirs.lists / "list.xml", Replaced(ListFile(kRegNum, {PersonSpec{}}),
                                                    "<Ставка>1</Ставка>", "<Ставка>1,00</Ставка>"));
        const CliResult r = dirs.Run({"--mode", mode});
        EXPECT_EQ(r.status, 1) << mode << r.err;
        EXPECT_TRUE(Contains(dirs.AllProtocols(),
                             ToWindows1251("Ошибка заполнения одного из полей в периоде работы")));
    }
}

// A file that does not load, or whose registration number cannot be read, is named on stderr as
// "veltran-cli: skipped <path>: <reason>". The exit status stays 0 because the one employer that
// loaded is clean.
TEST(RunOutcome, InputFilesPassedOverAreNamedWithTheReason) {
    RunDirs dirs;
    WriteFile(dirs.is / "a-good.xml", IsFile(kRegNum, "ООО Добро", {PersonSpec{}}));
    WriteFile(dirs.lists / "a-good.xml", ListFile(kRegNum, {PersonSpec{}}));
    // Three persons the named list lacks, in a file that does not load.
    const std::string broken = Replaced(
        IsFile(kRegNum, "ООО Добро", {PersonSpec{}.With(&PersonSpec::number, "002-002-002 02")}),
        "</ФайлПФР>", "");
    WriteFile(dirs.is / "b-broken.xml", broken);
    // Well-formed XML that is not an individual-data pack; next to it, a directory that only bears
    // an .xml name.
    WriteFile(dirs.is / "c-other.xml", "<?xml version=\"1.0\"?><Письмо>текст</Письмо>");
    fs::create_directory(dirs.is / "d-directory.xml");
    WriteFile(dirs.lists / "b-broken-list.xml", "<Перечень Тип=\"ИСХОДНЫЙ\"><Предприятие/>");
    WriteFile(dirs.lists / "c-no-number.xml",
              "<Файл><Перечень Тип=\"ИСХОДНЫЙ\"><Предприятие/></Перечень></Файл>");
    // Files of another year are not part of the run and are not named.
    WriteFile(
        dirs.is / "e-2009.xml",
        Replaced(Replaced(IsFile(kRegNum, "ООО", {PersonSpec{}}), "2010", "2009"), "2010", "2009"));

    const CliResult r = dirs.Run();
    // The protocol is what it was; the status too, the stderr says more.
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& path :
         {(dirs.is / "b-broken.xml").string(), (dirs.is / "c-other.xml").string(),
          (dirs.is / "d-directory.xml").string(), (dirs.lists / "b-broken-list.xml").string(),
          (dirs.lists / "c-no-number.xml").string()}) {
        EXPECT_TRUE(Contains(r.err, "veltran-cli: skipped " + path + ": ")) << path << "\n"
                                                                            << r.err;
    }
    // The reasons written after the paths must include these two names.
    EXPECT_TRUE(Contains(r.err, "ИС_СЗВ-4-1")) << r.err;
    EXPECT_TRUE(Contains(r.err, "РегНомер")) << r.err;
    EXPECT_FALSE(Contains(r.err, "e-2009.xml")) << r.err;
    EXPECT_FALSE(Contains(r.err, "a-good.xml")) << r.err;
}

// Each bad path, whether missing or a regular file, is tried once as the List directory and once
// as the IS directory: four runs, each with status 2 and "<path> cannot be read: ".
TEST(RunOutcome, AnInputDirectoryThatCannotBeReadIsAFailureNamingIt) {
    RunDirs dirs;
    WriteFile(dirs.is / "is.xml", IsFile(kRegNum, "ООО Добро", {PersonSpec{}}));
    const fs::path missing = dirs.root.Path() / "missing";
    const fs::path file = dirs.root.Path() / "a-file";
    WriteFile(file, "x");
    for (const fs::path& bad : {missing, file}) {
        for (const bool isDir : {true, false}) {
            const CliResult r =
                RunCli({"--list-dir", isDir ? dirs.lists.string() : bad.string(), "--is-dir",
                        isDir ? bad.string() : dirs.is.string(), "--protocol-dir",
                        dirs.protocols.string(), "--year", "2010"});
            EXPECT_EQ(r.status, 2) << bad << r.err;
            EXPECT_TRUE(Contains(r.err, bad.string() + " cannot be read: ")) << r.err;
        }
    }
    // This is checked after all four runs, so none of them wrote an error page.
    EXPECT_TRUE(fs::is_empty(dirs.protocols)) << "an error page was written";
}

// Paths that cannot be resolved get "cannot be reached: " followed by the system's error text. A
// path that is missing, or one that is a plain file, gets its own wording.
TEST(RunOutcome, AProtocolDirectoryThatCannotBeReachedSaysWhy) {
    RunDirs dirs;
    WriteFile(dirs.is / "is.xml", IsFile(kRegNum, "ООО Добро", {PersonSpec{}}));
    const fs::path loop = dirs.root.Path() / "loop";
    // The link points to itself, so resolving it always fails with too many levels of links.
    fs::create_symlink(loop, loop);
    const fs::path file = dirs.root.Path() / "a-file";
    WriteFile(file, "x");
    const struct {
        fs::path dir;
        std::string says;
    } cases[] = {
        {loop, "cannot be reached: Too many levels of symbolic links"},
        {file / "protocols", "cannot be reached: Not a directory"},
        {dirs.root.Path() / "missing", "does not exist"},
        {file, "is not a directory"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli({"--list-dir", dirs.lists.string(), "--is-dir", dirs.is.string(),
                                    "--protocol-dir", c.dir.string(), "--year", "2010"});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(Contains(r.err, c.dir.string() + " " + c.says)) << r.err;
    }
}

// Each value must be rejected with status 2, and the message must name the configuration file and
// "[Veltran] Year=" with the value exactly as written (hex, negative, the largest int), followed
// by a space. No protocol may be written.
TEST(RunOutcome, AConfigurationYearOutsideTheYearsIsAFailureNamingFileKeyAndValue) {
    RunDirs dirs;
    for (const std::string year : {"2147483647", "0x7FFFFFFF", "-3", "0", "10000"}) {
        // The same configuration path is rewritten on each pass.
        const fs::path config = dirs.root.Path() / "VeltranConfig.ini";
        WriteFile(config, "[Directories]\nPerech=" + dirs.lists.string() +
                              "\nIS=" + dirs.is.string() + "\nProtokol=" + dirs.protocols.string() +
                              "\n[Veltran]\nYear=" + year + "\n");
        // --config alone supplies the three directories and the year.
        const CliResult r = RunCli({"--config", config.string()});
        EXPECT_EQ(r.status, 2) << year;
        EXPECT_TRUE(Contains(r.err, config.string())) << r.err;
        EXPECT_TRUE(Contains(r.err, "[Veltran] Year=" + year + " ")) << r.err;
        EXPECT_TRUE(fs::is_empty(dirs.protocols));
    }
}

}  // namespace
}  // namespace veltran::test::hostile
