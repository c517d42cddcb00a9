// The configuration file: defaults, the reading rules of INI values, and a
// writer that keeps everything it does not own.

#include "run/config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace veltran::test {
namespace {

using namespace std::chrono;

constexpr year_month_day kJune2010{year{2010}, June, day{1}};

Config ReadText(const TempDir& dir, const std::string& text, year_month_day today = kJune2010) {
    const auto path = dir.Path() / kConfigFileName;
    WriteFile(path, text);
    return ReadConfig(path, today);
}

TEST(ConfigDefaults, MissingFileGivesEveryDefault) {
    TempDir dir;
    const Config c = ReadConfig(dir.Path() / "none.ini", kJune2010);
    const std::string home = DefaultConfigDir();
    EXPECT_FALSE(home.empty());
    EXPECT_EQ(c.listDir, home);
    EXPECT_EQ(c.individualDataDir, home);
    EXPECT_EQ(c.protocolDir, home);
    EXPECT_EQ(c.data, DataKind::Initial);
    EXPECT_EQ(c.periodMode, PeriodMode::Boundary);
    EXPECT_EQ(c.year, 2010);
}

TEST(ConfigDefaults, YearTurnsOnTheFirstOfJune) {
    const struct {
        year_month_day today;
        int year;
    } cases[] = {
        {{year{2010}, January, day{1}}, 2009},
        {{year{2010}, May, day{31}}, 2009},
        {{year{2010}, June, day{1}}, 2010},
        {{year{2010}, December, day{31}}, 2010},
    };
    TempDir dir;
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultYear(c.today), c.year);
        EXPECT_EQ(ReadConfig(dir.Path() / "none.ini", c.today).year, c.year);
        // A key without a usable value falls back the same way.
        EXPECT_EQ(ReadText(dir, "[Veltran]\nYear=\n", c.today).year, c.year);
    }
}

TEST(ConfigRead, ValuesSectionsAndKeys) {
    TempDir dir;
    const Config c = ReadText(dir,
                              "; settings\r\n"
                              "[directories]\r\n"
                              "  perech =  /data/Перечни  \r\n"
                              "IS=\"/data/is files\"\r\n"
                              "PROTOKOL='/data/out'\r\n"
                              "[ Veltran ]\r\n"
                              "korr&pens=true\r\n"
                              "Periods=fact\r\n"
                              "Year=2008\r\n");
    EXPECT_EQ(c.listDir, "/data/Перечни");
    EXPECT_EQ(c.individualDataDir, "/data/is files");
    EXPECT_EQ(c.protocolDir, "/data/out");
    EXPECT_EQ(c.data, DataKind::CorrectivePension);
    EXPECT_EQ(c.periodMode, PeriodMode::Actual);
    EXPECT_EQ(c.year, 2008);
}

TEST(ConfigRead, ModesAreTheTextsUpperCased) {
    const struct {
        const char* periods;
        const char* korrPens;
        PeriodMode periodMode;
        DataKind data;
    } cases[] = {
        {"bound", "true", PeriodMode::Boundary, DataKind::CorrectivePension},
        {"Fact", "False", PeriodMode::Actual, DataKind::Initial},
        // A misspelt mode compares by neither; any switch but TRUE is initial data.
        {"boundd", "да", PeriodMode::Neither, DataKind::Initial},
        {"", "YES", PeriodMode::Neither, DataKind::Initial},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const Config config = ReadText(dir, std::string("[Veltran]\nPeriods=") + c.periods +
                                                "\nKORR&PENS=" + c.korrPens + "\n");
        EXPECT_EQ(config.periodMode, c.periodMode) << c.periods;
        EXPECT_EQ(config.data, c.data) << c.korrPens;
    }
}

TEST(ConfigRead, SummaryOnlyWhenTrue) {
    const struct {
        const char* lines;
        bool summary;
    } cases[] = {
        {"", false},
        {"Summary=TRUE\n", true},
        {"summary = true\n", true},
        {"Summary=\"TRUE\"\n", true},
        {"Summary=FALSE\n", false},
        {"Summary=1\n", false},
        {"Summary=yes\n", false},
        {"Summary=\n", false},
    };
    TempDir dir;
    for (const auto& c : cases) {
        EXPECT_EQ(ReadText(dir, std::string("[Veltran]\nYear=2010\n") + c.lines).summary, c.summary)
            << c.lines;
    }
    // Another section's key is not it.
    EXPECT_FALSE(ReadText(dir, "[Directories]\nSummary=TRUE\n").summary);
}

TEST(ConfigRead, YearValues) {
    const struct {
        const char* value;
        int year;
    } cases[] = {
        {"2011", 2011}, {" 2012 ", 2012},      {"0x7DA", 2010},   {"0X7da", 2010},    {"-5", -5},
        {"", 2010},     {"20 10", 2010},       {"2010abc", 2010}, {"abc", 2010},      {"0x", 2010},
        {"0xZZ", 2010}, {"99999999999", 2010}, {"2009.0", 2010},  {"\"2007\"", 2007},
    };
    TempDir dir;
    for (const auto& c : cases) {
        EXPECT_EQ(ReadText(dir, std::string("[Veltran]\nYear=") + c.value + "\n").year, c.year)
            << '"' << c.value << '"';
    }
}

TEST(ConfigRead, OnlyTheFirstSectionAndKeyOfANameCount) {
    TempDir dir;
    const Config c = ReadText(dir,
                              "Year=1990\n"
                              "[Veltran]\n"
                              ";Year=1991\n"
                              "Year\n"
                              "Year=2005\n"
                              "YEAR=2006\n"
                              "[Other]\n"
                              "Periods=FACT\n"
                              "[Veltran]\n"
                              "Periods=FACT\n"
                              "KORR&PENS=TRUE\n");
    EXPECT_EQ(c.year, 2005);
    EXPECT_EQ(c.periodMode, PeriodMode::Boundary);
    EXPECT_EQ(c.data, DataKind::Initial);
}

TEST(ConfigRead, OddFilesFallBackToDefaults) {
    TempDir dir;
    // A directory where the file should be.
    const Config fromDir = ReadConfig(dir.Sub(kConfigFileName), kJune2010);
    EXPECT_EQ(fromDir.periodMode, PeriodMode::Boundary);
    EXPECT_EQ(fromDir.year, 2010);

    // Bytes of no INI form at all.
    TempDir other;
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) % 256);
    const Config fromJunk = ReadText(other, junk + "\n[Veltran\nYear]=3\n=5\n[");
    EXPECT_EQ(fromJunk.year, 2010);
    EXPECT_EQ(fromJunk.data, DataKind::Initial);
}

TEST(ConfigRead, WindowsCodePageFileIsReadAsItsText) {
    TempDir dir;
    const Config c = ReadText(dir, ToWindows1251("[Directories]\r\nPerech=C:\\Перечни\\2010\r\n"));
    EXPECT_EQ(c.listDir, "C:\\Перечни\\2010");
}

TEST(ConfigWrite, NewFileInWritingOrder) {
    TempDir dir;
    const auto path = dir.Path() / kConfigFileName;
    WriteConfig(path,
                ConfigEntries{"/l", "/i", "/p", "2010", DataKind::Initial, PeriodMode::Boundary});
    EXPECT_EQ(ReadFile(path),
              "[Directories]\nPerech=/l\nIS=/i\nProtokol=/p\n"
              "[Veltran]\nYear=2010\nKORR&PENS=FALSE\nPeriods=BOUND\n");
}

TEST(ConfigWrite, KeepsForeignLinesAndLineEnds) {
    TempDir dir;
    const auto path = dir.Path() / kConfigFileName;
    WriteFile(path,
              "; written by hand\r\n"
              "[Directories]\r\n"
              "Perech=/old\r\n"
              "Extra = keep me\r\n"
              "\r\n"
              "[Printer]\r\n"
              "Name=lp0\r\n"
              "[veltran]\r\n"
              "year=1999\r\n"
              "; the mode stays\r\n"
              "Periods=FACT\r\n");
    WriteConfig(path,
                ConfigEntries{"/l", "/i", "/p", "", DataKind::CorrectivePension, std::nullopt});
    EXPECT_EQ(ReadFile(path),
              "; written by hand\r\n"
              "[Directories]\r\n"
              "Perech=/l\r\n"
              "Extra = keep me\r\n"
              "IS=/i\r\n"
              "Protokol=/p\r\n"
              "\r\n"
              "[Printer]\r\n"
              "Name=lp0\r\n"
              "[veltran]\r\n"
              "year=\r\n"
              "; the mode stays\r\n"
              "Periods=FACT\r\n"
              "KORR&PENS=TRUE\r\n");
    // An empty year reads as the default again.
    EXPECT_EQ(ReadConfig(path, {year{2010}, May, day{31}}).year, 2009);
}

TEST(ConfigWrite, LeavesTheSummaryKeyAsItFindsIt) {
    TempDir dir;
    const auto path = dir.Path() / kConfigFileName;
    for (const std::string summary : {"Summary=TRUE\r\n", "Summary=whatever\r\n", ""}) {
        const std::string before = "[Veltran]\r\nYear=2010\r\n" + summary;
        WriteFile(path, before);
        WriteConfig(
            path, ConfigEntries{"/l", "/i", "/p", "2011", DataKind::Initial, PeriodMode::Boundary});
        EXPECT_EQ(ReadFile(path),
                  "[Veltran]\r\nYear=2011\r\n" + summary +
                      "KORR&PENS=FALSE\r\nPeriods=BOUND\r\n[Directories]\r\nPerech=/l\r\n"
                      "IS=/i\r\nProtokol=/p\r\n");
    }
}

TEST(ConfigWrite, RoundTrip) {
    TempDir dir;
    const auto path = dir.Path() / kConfigFileName;
    Config written;
    written.listDir = "/списки";
    written.individualDataDir = "/is data";
    written.protocolDir = "/протоколы";
    written.periodMode = PeriodMode::Actual;
    written.data = DataKind::CorrectivePension;
    written.year = 2011;
    WriteConfig(path, written);
    const Config read = ReadConfig(path, kJune2010);
    EXPECT_EQ(read.listDir, written.listDir);
    EXPECT_EQ(read.individualDataDir, written.individualDataDir);
    EXPECT_EQ(read.protocolDir, written.protocolDir);
    EXPECT_EQ(read.periodMode, written.periodMode);
    EXPECT_EQ(read.data, written.data);
    EXPECT_EQ(read.year, written.year);
}

TEST(ConfigWrite, ValueCannotBreakItsLine) {
    TempDir dir;
    const auto path = dir.Path() / kConfigFileName;
    WriteConfig(path, ConfigEntries{"/l\n[Veltran]\nYear=1", "/i", "/p", "2010", DataKind::Initial,
                                    PeriodMode::Boundary});
    EXPECT_EQ(ReadConfig(path, kJune2010).year, 2010);
}

TEST(ConfigWrite, FailedWriteNamesTheFile) {
    TempDir dir;
    for (const auto& path : {dir.Path() / "missing" / kConfigFileName, dir.Sub("a-directory")}) {
        try {
            WriteConfig(path,
                        ConfigEntries{"/l", "/i", "/p", "2010", DataKind::Initial, std::nullopt});
            ADD_FAILURE() << "no error for " << path;
        } catch (const ConfigWriteError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
}

TEST(ConfigPath, BesideTheRunningExecutable) {
    const auto path = ConfigPathBesideExecutable("ignored");
    EXPECT_EQ(path.filename(), "VeltranConfig.ini");
    EXPECT_EQ(path.parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace veltran::test
