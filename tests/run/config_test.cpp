// The configuration file: defaults, the reading rules of INI values, and a
// writer that keeps everything it does not own.

#include "run/config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/test_support.h"

namespace veltran::test {
namespace {

using namespace std::chrono;

// Reference date for most reads; on 1 June the default year is already that calendar year, so
// every default below expects 2010.
constexpr year_month_day kJune2010{year{2010}, June, day{1}};

// Each call overwrites the one file kConfigFileName in the given directory, so cases in a loop
// never see lines left by an earlier case.
Config ReadText(const TempDir& dir, const std::string& text, year_month_day today = kJune2010) {
    const auto path = dir.Path() / kConfigFileName;
    WriteFile(path, text);
    return ReadConfig(path, today);
}

TEST(ConfigDefaults, MissingFileGivesEveryDefault) {
    TempDir dir;
    // none.ini is never written, so this is the missing-file path: no error is expected, only
    // defaults.
    const Config c = ReadConfig(dir.Path() / "none.ini", kJune2010);
    const std::string home = DefaultConfigDir();
    EXPECT_FALSE(home.empty());
    // With no file, all three directories fall back to the same DefaultConfigDir value.
    EXPECT_EQ(c.listDir, home);
    EXPECT_EQ(c.individualDataDir, home);
    EXPECT_EQ(c.protocolDir, home);
    EXPECT_EQ(c.data, DataKind::Initial);
    EXPECT_EQ(c.periodMode, PeriodMode::Boundary);
    EXPECT_EQ(c.year, 2010);
}

// The default year switches on 1 June: 31 May 2010 still gives 2009, while 1 June 2010 gives 2010.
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
        // The same rule must hold for a missing file and for an empty Year= value, not only for
        // DefaultYear itself.
        EXPECT_EQ(ReadConfig(dir.Path() / "none.ini", c.today).year, c.year);
        // A key without a usable value falls back the same way.
        EXPECT_EQ(ReadText(dir, "[Veltran]\nYear=\n", c.today).year, c.year);
    }
}

TEST(ConfigRead, ValuesSectionsAndKeys) {
    TempDir dir;
    // This text exercises several reading rules at once: CRLF line ends, a ';' comment line,
    // spaces around keys and values, double or single quotes around a value, spaces inside the
    // section brackets, keys in any case, and non-ASCII UTF-8 kept byte for byte.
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
    // The lower-case key and value korr&pens=true still select corrective-pension data, and "fact"
    // selects Actual.
    EXPECT_EQ(c.data, DataKind::CorrectivePension);
    EXPECT_EQ(c.periodMode, PeriodMode::Actual);
    EXPECT_EQ(c.year, 2008);
}

// Periods is compared after upper-casing: "bound" gives Boundary and "Fact" gives Actual; any
// other text, even an empty one, gives Neither rather than a default.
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
        // Each case writes both keys under [Veltran], so each case's result depends on its own two
        // values only.
        const Config config = ReadText(dir, std::string("[Veltran]\nPeriods=") + c.periods +
                                                "\nKORR&PENS=" + c.korrPens + "\n");
        EXPECT_EQ(config.periodMode, c.periodMode) << c.periods;
        EXPECT_EQ(config.data, c.data) << c.korrPens;
    }
}

// Summary is true only for the text TRUE, in any case and with quotes stripped; 1, yes, FALSE and
// an empty value are all false.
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
        // The Year line comes first, so the Summary line is read as a later key of the same
        // [Veltran] section.
        EXPECT_EQ(ReadText(dir, std::string("[Veltran]\nYear=2010\n") + c.lines).summary, c.summary)
            << c.lines;
    }
    // Another section's key is not it.
    EXPECT_FALSE(ReadText(dir, "[Directories]\nSummary=TRUE\n").summary);
}

// The Year parser accepts decimal with surrounding spaces, a 0x or 0X hex prefix (0x7DA is 2010)
// and a minus sign. Trailing letters, an inner space, a decimal point, a bare "0x" or bad hex
// digits all fall back to the default 2010.
TEST(ConfigRead, YearValues) {
    const struct {
        const char* value;
        int year;
    } cases[] = {
        {"2011", 2011}, {" 2012 ", 2012}, {"0x7DA", 2010},    {"0X7da", 2010}, {"-5", -5},
        {"", 2010},     {"20 10", 2010},  {"2010abc", 2010},  {"abc", 2010},   {"0x", 2010},
        {"0xZZ", 2010}, {"2009.0", 2010}, {"\"2007\"", 2007},
    };
    TempDir dir;
    for (const auto& c : cases) {
        EXPECT_EQ(ReadText(dir, std::string("[Veltran]\nYear=") + c.value + "\n").year, c.year)
            << '"' << c.value << '"';
    }
    // A number too large for any year is no year, never the default in disguise.
    for (const char* value : {"99999999999", "-99999999999", "+2147483648"}) {
        const Config c = ReadText(dir, std::string("[Veltran]\nYear=") + value + "\n");
        // Only the Config and a path go in, yet the message must quote "Year=<value>", so the
        // Config keeps enough of the raw text to report it.
        const std::optional<std::string> message = InvalidYearMessage(dir.Path() / "c.ini", c);
        ASSERT_TRUE(message) << value;
        EXPECT_NE(message->find(std::string("Year=") + value), std::string::npos) << *message;
    }
}

TEST(ConfigRead, OnlyTheFirstSectionAndKeyOfANameCount) {
    TempDir dir;
    // Key-matching rules: a key before any section is ignored, as are a ';' line and a line
    // without '='. The first Year wins over a later YEAR, so keys compare case-insensitively. The
    // second [Veltran] section is ignored entirely, so its Periods and KORR&PENS lines change
    // nothing.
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
    // A directory at the file's path reads as defaults, not as an error.
    EXPECT_EQ(fromDir.periodMode, PeriodMode::Boundary);
    EXPECT_EQ(fromDir.year, 2010);

    // Bytes of no INI form at all.
    TempDir other;
    std::string junk;
    // 7919 is odd and so coprime to 256, which means each run of 256 consecutive i gives every
    // byte value once; the 4096 bytes cover all byte values 16 times.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) % 256);
    // The tail adds malformed lines: an unclosed section header, a key containing ']', an empty
    // key, and a lone '['. None of them may set Year.
    const Config fromJunk = ReadText(other, junk + "\n[Veltran\nYear]=3\n=5\n[");
    EXPECT_EQ(fromJunk.year, 2010);
    EXPECT_EQ(fromJunk.data, DataKind::Initial);
}

// A file that is there but cannot be read is no missing file: a run with the
// defaults would be a run nobody asked for.
TEST(ConfigRead, AFileThatCannotBeReadIsAFailureNamingIt) {
    // Its first page is mapped by no process: reading it fails even for root.
    const std::filesystem::path unreadable = "/proc/self/mem";
    // The test needs /proc; on a system without it there is nothing to read, so it skips.
    if (!std::filesystem::is_regular_file(unreadable)) GTEST_SKIP() << "no " << unreadable;
    try {
        // A file that exists but fails to read must throw ConfigReadError naming its path, rather
        // than returning defaults.
        ReadConfig(unreadable, kJune2010);
        ADD_FAILURE() << "read as if missing";
    } catch (const ConfigReadError& e) {
        EXPECT_NE(std::string(e.what()).find(unreadable.string()), std::string::npos) << e.what();
    }
}

// So is one whose path cannot be looked at (here a link that leads to itself),
// and the copy beside the program is then not passed over for the user's file.
TEST(ConfigRead, AFileWhosePathCannotBeLookedAtIsAFailureNamingIt) {
    TempDir dir;
    // The relative target "loop" resolves to the link itself, so any path through it fails with
    // too many levels of symbolic links.
    std::filesystem::create_directory_symlink("loop", dir.Path() / "loop");
    // The first member is the portable path and the second the per-user path. The per-user file
    // exists and is readable, yet File() must still pick the portable path, because that path
    // could not be checked.
    const ConfigLocation location{dir.Path() / "loop" / kConfigFileName,
                                  dir.Path() / kConfigFileName};
    WriteFile(location.perUser, "[Veltran]\nYear=2001\n");
    EXPECT_EQ(location.File(), location.portable);
    try {
        ReadConfig(location.File(), kJune2010);
        ADD_FAILURE() << "read as if missing";
    } catch (const ConfigReadError& e) {
        // The text expected after the path is the Russian wording of the too-many-symbolic-links
        // error.
        EXPECT_NE(std::string(e.what()).find(location.portable.string() +
                                             ": слишком много уровней символьных ссылок"),
                  std::string::npos)
            << e.what();
    }
}

// Writing back a file that could not be read would lose its other lines.
TEST(ConfigWrite, AFileThatCannotBeReadIsLeftAsItIs) {
    // Root bypasses permission bits, so the write-only setting below would not make the file
    // unreadable.
    if (geteuid() == 0) GTEST_SKIP() << "root may read any file";
    TempDir dir;
    const auto path = dir.Path() / kConfigFileName;
    WriteFile(path, "[Other]\nKept=1\n");
    // Owner write without read: the read fails, and the writer must refuse instead of replacing
    // the file.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write);
    EXPECT_THROW(ReadConfig(path, kJune2010), ConfigReadError);
    EXPECT_THROW(
        WriteConfig(path, ConfigEntries{"/l", "/i", "/p", "2010", DataKind::Initial, std::nullopt}),
        ConfigWriteError);
    // Read permission is restored so the test can check that the original bytes were left
    // untouched.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFile(path), "[Other]\nKept=1\n");
}

TEST(ConfigRead, WindowsCodePageFileIsReadAsItsText) {
    TempDir dir;
    // A Windows-1251 file is decoded into UTF-8 for the returned value.
    const Config c = ReadText(dir, ToWindows1251("[Directories]\r\nPerech=C:\\Перечни\\2010\r\n"));
    EXPECT_EQ(c.listDir, "C:\\Перечни\\2010");
}

// A new file gets [Directories] first, then [Veltran] with Year, KORR&PENS and Periods in that
// order, with LF line ends.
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
    // Foreign lines (a comment, an unknown key, a blank line, another section) must survive the
    // write with their CRLF ends.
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
    // Owned keys are updated in place, keeping the file's own key and section spelling ("year",
    // "[veltran]"). Missing keys go after the section's last key line, before the blank line.
    // KORR&PENS is appended at the end of [veltran].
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
    // Covers a true Summary, a nonsense value, and no Summary line; the writer must not write or
    // change it in any of these cases.
    for (const std::string summary : {"Summary=TRUE\r\n", "Summary=whatever\r\n", ""}) {
        const std::string before = "[Veltran]\r\nYear=2010\r\n" + summary;
        WriteFile(path, before);
        WriteConfig(
            path, ConfigEntries{"/l", "/i", "/p", "2011", DataKind::Initial, PeriodMode::Boundary});
        // Keys missing from the existing [Veltran] follow the Summary line, and the absent
        // [Directories] section is appended after it.
        EXPECT_EQ(ReadFile(path),
                  "[Veltran]\r\nYear=2011\r\n" + summary +
                      "KORR&PENS=FALSE\r\nPeriods=BOUND\r\n[Directories]\r\nPerech=/l\r\n"
                      "IS=/i\r\nProtokol=/p\r\n");
    }
}

TEST(ConfigWrite, RoundTrip) {
    TempDir dir;
    const auto path = dir.Path() / kConfigFileName;
    // WriteConfig also takes a whole Config; non-ASCII paths and a path with a space must read
    // back unchanged.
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
    // The list directory holds newlines and a fake section and Year; if it broke out of its line,
    // Year would read as 1 instead of 2010.
    WriteConfig(path, ConfigEntries{"/l\n[Veltran]\nYear=1", "/i", "/p", "2010", DataKind::Initial,
                                    PeriodMode::Boundary});
    EXPECT_EQ(ReadConfig(path, kJune2010).year, 2010);
}

// UTF-16 with its byte-order mark, of text in the Basic Multilingual Plane.
std::string Utf16(std::string_view utf8, bool bigEndian) {
    // The byte-order mark is FE FF for big-endian and FF FE for little-endian. Only 1-3 byte UTF-8
    // sequences are decoded, and continuation bytes are assumed well formed.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = c;
        std::size_t n = 1;
        if (c >= 0xE0) {
            // Three-byte lead: 4 bits from the lead byte, then 6 from each continuation byte.
            cp = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6 |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            n = 3;
        } else if (c >= 0xC0) {
            // Two-byte lead; for example, "П" is D0 9F, which gives (0x10 << 6) | 0x1F = 0x41F,
            // and in little-endian the bytes 1F 04.
            cp = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            n = 2;
        }
        // Each code point fills exactly two bytes, written high-first for big-endian and low-first
        // for little-endian.
        const char high = static_cast<char>(cp >> 8);
        const char low = static_cast<char>(cp & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
        i += n;
    }
    return out;
}

// The byte forms a configuration file may arrive in, each built from the same UTF-8 text by
// InForm.
enum class Form { Utf8, Utf8Bom, Utf16Le, Utf16Be, Windows1251 };

std::string InForm(std::string_view utf8, Form form) {
    switch (form) {
        case Form::Utf8:
            return std::string(utf8);
        case Form::Utf8Bom:
            // EF BB BF is the UTF-8 byte-order mark, placed before unchanged text.
            return "\xEF\xBB\xBF" + std::string(utf8);
        case Form::Utf16Le:
            return Utf16(utf8, false);
        case Form::Utf16Be:
            return Utf16(utf8, true);
        case Form::Windows1251:
            return ToWindows1251(utf8);
    }
    // Reached only for a value outside the enumerators, since every case returns.
    return {};
}

// A file written on Windows or by hand keeps its encoding, its line ends and
// every line the program does not own when the window writes it back.
TEST(ConfigEncoding, FileIsWrittenBackInItsEncoding) {
    // Perech and Year change in place. IS and Protokol are added after the foreign key Архив in
    // [Directories], and KORR&PENS and Periods are appended to [Veltran].
    const std::string before =
        "; настройки сверки\r\n"
        "[Directories]\r\n"
        "Perech=C:\\Перечни\r\n"
        "Архив=D:\\Старое\r\n"
        "[Принтер]\r\n"
        "Имя=Лазерный\r\n"
        "[Veltran]\r\n"
        "Year=2008\r\n";
    const std::string after =
        "; настройки сверки\r\n"
        "[Directories]\r\n"
        "Perech=C:\\Списки\r\n"
        "Архив=D:\\Старое\r\n"
        "IS=C:\\ИС\r\n"
        "Protokol=C:\\Протоколы\r\n"
        "[Принтер]\r\n"
        "Имя=Лазерный\r\n"
        "[Veltran]\r\n"
        "Year=2011\r\n"
        "KORR&PENS=FALSE\r\n"
        "Periods=FACT\r\n";
    const struct {
        Form form;
        const char* name;
    } cases[] = {{Form::Utf8, "UTF-8"},
                 {Form::Utf8Bom, "UTF-8 with a mark"},
                 {Form::Utf16Le, "UTF-16LE"},
                 {Form::Utf16Be, "UTF-16BE"},
                 {Form::Windows1251, "Windows-1251"}};
    for (const auto& c : cases) {
        // A fresh directory per form, so each case starts from its own encoded file.
        TempDir dir;
        const auto path = dir.Path() / kConfigFileName;
        WriteFile(path, InForm(before, c.form));
        const Config read = ReadConfig(path, kJune2010);
        EXPECT_EQ(read.listDir, "C:\\Перечни") << c.name;
        EXPECT_EQ(read.year, 2008) << c.name;
        WriteConfig(path, ConfigEntries{"C:\\Списки", "C:\\ИС", "C:\\Протоколы", "2011",
                                        DataKind::Initial, PeriodMode::Actual});
        // The whole file must come back in the same form, mark included, byte for byte.
        EXPECT_EQ(ReadFile(path), InForm(after, c.form)) << c.name;
        // Reading the rewritten file again confirms the added IS value decodes in that form.
        EXPECT_EQ(ReadConfig(path, kJune2010).individualDataDir, "C:\\ИС") << c.name;
    }
}

// Windows-1251 has no letter for "ü" nor "Ω": the file then becomes UTF-16LE
// with its mark (which Windows' profile functions read too) and loses nothing.
TEST(ConfigEncoding, CharacterTheCodePageLacksMakesTheFileUtf16) {
    TempDir dir;
    const auto path = dir.Path() / kConfigFileName;
    // The original is Windows-1251, including a hand-written line that must keep its letters after
    // re-encoding.
    WriteFile(path, ToWindows1251("[Directories]\r\nPerech=C:\\Перечни\r\nСвоё=да\r\n"));
    WriteConfig(path, ConfigEntries{"/data/Müller Ω", "/i", "/p", "2010", DataKind::Initial,
                                    PeriodMode::Boundary});
    // Because ü and Ω have no Windows-1251 byte, every line is rewritten as UTF-16LE with its
    // mark.
    EXPECT_EQ(ReadFile(path), InForm("[Directories]\r\nPerech=/data/Müller Ω\r\nСвоё=да\r\n"
                                     "IS=/i\r\nProtokol=/p\r\n[Veltran]\r\nYear=2010\r\n"
                                     "KORR&PENS=FALSE\r\nPeriods=BOUND\r\n",
                                     Form::Utf16Le));
    EXPECT_EQ(ReadConfig(path, kJune2010).listDir, "/data/Müller Ω");

    // A text of the code page's own letters keeps the file in it.
    TempDir other;
    const auto plain = other.Path() / kConfigFileName;
    WriteFile(plain, ToWindows1251("[Directories]\r\nPerech=C:\\Перечни\r\n"));
    WriteConfig(plain,
                ConfigEntries{"C:\\Ёлки №1", "/i", "/p", "2010", DataKind::Initial, std::nullopt});
    const std::string start = ToWindows1251("[Directories]\r\nPerech=C:\\Ёлки №1\r\n");
    EXPECT_EQ(ReadFile(plain).substr(0, start.size()), start);
}

TEST(ConfigEncoding, NewAndAsciiFilesAreUtf8) {
    TempDir dir;
    const auto path = dir.Path() / kConfigFileName;
    WriteFile(path, "[Veltran]\nYear=2009\n");
    // The existing file is plain ASCII, so a Cyrillic value is written as UTF-8 without a mark.
    // [Directories] is appended after the existing section, and with no period mode no Periods
    // line is written.
    WriteConfig(path,
                ConfigEntries{"/Перечни", "/i", "/p", "2010", DataKind::Initial, std::nullopt});
    EXPECT_EQ(ReadFile(path),
              "[Veltran]\nYear=2010\nKORR&PENS=FALSE\n[Directories]\nPerech=/Перечни\nIS=/i\n"
              "Protokol=/p\n");
}

TEST(ConfigWrite, MakesTheFilesDirectory) {
    TempDir dir;
    // None of these parent directories exist; WriteConfig must create them all.
    const auto path = dir.Path() / "home" / ".config" / "veltran" / kConfigFileName;
    WriteConfig(path, ConfigEntries{"/l", "/i", "/p", "2010", DataKind::Initial, std::nullopt});
    EXPECT_EQ(ReadConfig(path, kJune2010).listDir, "/l");
}

TEST(ConfigWrite, FailedWriteNamesTheFile) {
    TempDir dir;
    WriteFile(dir.Path() / "a-file", "x");
    // Two failing targets, a path under a regular file and an existing directory; each
    // ConfigWriteError must name its path.
    for (const auto& path : {dir.Path() / "a-file" / kConfigFileName, dir.Sub("a-directory")}) {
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
    // The argument is disregarded: the directory comes from /proc/self/exe, the running binary's
    // resolved path.
    const auto path = ConfigPathBesideExecutable("ignored");
    EXPECT_EQ(path.filename(), "VeltranConfig.ini");
    EXPECT_EQ(path.parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
    // The per-user path is the given directory joined with the file name.
    const ConfigLocation location = LocateConfig("ignored", "/home/u/.config/veltran");
    EXPECT_EQ(location.portable, path);
    EXPECT_EQ(location.perUser, std::filesystem::path("/home/u/.config/veltran/VeltranConfig.ini"));
}

// A portable copy beside the executable wins; else the user's own file,
// whether it exists yet or not.
TEST(ConfigPath, PortableCopyElseTheUsersFile) {
    TempDir dir;
    // The portable copy is chosen only when a regular file exists there; otherwise the per-user
    // path is returned even when it does not exist.
    const ConfigLocation location{dir.Path() / "bin" / kConfigFileName,
                                  dir.Path() / "config" / kConfigFileName};
    EXPECT_EQ(location.File(), location.perUser);
    // This makes a directory at the file's own path, which must not count as a portable copy.
    std::filesystem::create_directories(location.portable);  // a directory is no copy
    EXPECT_EQ(location.File(), location.perUser);
    // The empty directory is removed so a regular file can take its place.
    std::filesystem::remove(location.portable);
    WriteFile(location.portable, "[Veltran]\nYear=2001\n");
    EXPECT_EQ(location.File(), location.portable);
}

TEST(ConfigPath, NoFileAnywhereIsSaidWithTheDefaults) {
    TempDir dir;
    const ConfigLocation location{dir.Path() / "bin" / kConfigFileName,
                                  dir.Path() / "config" / kConfigFileName};
    // Neither file exists, so this reads the defaults the notice must report.
    const Config defaults = ReadConfig(location.File(), kJune2010);
    const auto notice = MissingConfigNotice(location, defaults);
    ASSERT_TRUE(notice);
    // The notice must name both searched paths, the default directory, the phrase for default
    // values, and the default year.
    for (const std::string& part :
         {location.portable.string(), location.perUser.string(), DefaultConfigDir(),
          std::string("значения по умолчанию"), std::string("2010")}) {
        EXPECT_NE(notice->find(part), std::string::npos) << part << " in " << *notice;
    }
    std::filesystem::create_directories(location.perUser.parent_path());
    // An empty per-user file is enough to silence the notice: existence counts, not content.
    WriteFile(location.perUser, "");
    EXPECT_FALSE(MissingConfigNotice(location, defaults));
}

}  // namespace
}  // namespace veltran::test
