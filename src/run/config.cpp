/*
 * Reads and writes the configuration file through the INI layer. ReadText turns the file's bytes
 * into UTF-8 text with its encoding, IniFile parses that text, and ConfigFrom maps each key to a
 * Config field or to its default. WriteConfig reads the same file again before setting its keys,
 * so untouched lines and the encoding survive. ConfigLocation chooses between the copy beside the
 * executable and the per-user one. MissingConfigNotice and InvalidYearMessage build the texts the
 * callers print.
 */
#include "run/config.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <system_error>

#include "records/paths.h"
#include "records/save_file.h"
#include "records/system_error.h"
#include "records/text.h"
#include "run/ini.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace veltran {

namespace {

// Section names; IniFile matches them regardless of ASCII letter case.
constexpr const char* kDirectories = "Directories";
constexpr const char* kVeltran = "Veltran";

// The file's text and its encoding; nothing when there is no file (nor when
// something else stands at its name, which no write replaces either). A file
// that is there but cannot be read, or whose path cannot be looked at, is a
// failure, not a missing file: its settings would be lost when the window
// writes the file back, and a batch would run with the defaults.
std::optional<IniText> ReadText(const std::filesystem::path& path) {
    auto fail = [&](const std::string& reason) {
        throw ConfigReadError(
            "Не удалось прочитать файл конфигурации " + Utf8FromPath(path) + ": " + reason, reason);
    };
    std::error_code ec;
    // Something other than a regular file, such as a directory, gives false with no error and is
    // treated as a missing file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (ec && !IsNothingThere(ec)) fail(SystemErrorText(ec));
        return std::nullopt;
    }
    // Cleared so a value left by an earlier call is not taken as the reason for a failed open;
    // EACCES is used when the open set none.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(SystemErrorText(errno != 0 ? errno : EACCES));
    std::string bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        in.setstate(std::ios::badbit);  // the library reports a failed read by throwing
    }
    // Only badbit counts as a failure here; reaching the end of the file does not.
    if (in.bad()) fail(SystemErrorText(errno != 0 ? errno : EIO));
    return DecodeIniBytes(bytes);
}

std::string TextKey(const IniFile& ini, const char* section, const char* key,
                    const std::string& fallback) {
    // A key present with an empty value yields empty text, not the fallback.
    return ini.Get(section, key).value_or(fallback);
}

// A whole number, or "0x"/"0X" and hexadecimal digits; anything else, an
// empty value included, gives the default. A decimal number too large for an
// int is no default but the nearest int, which no check takes for a year.
int IntKey(const IniFile& ini, const char* section, const char* key, int fallback) {
    const std::optional<std::string> value = ini.Get(section, key);
    if (!value) return fallback;
    const std::string& v = *value;
    // "0x" alone is too short for this branch; it reaches ParseInt and gives the default.
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        // More than eight hexadecimal digits cannot fit in 32 bits.
        if (v.size() - 2 > 8) return fallback;
        std::uint32_t n = 0;
        for (std::size_t i = 2; i < v.size(); ++i) {
            const char c = v[i];
            int d = 0;
            if (c >= '0' && c <= '9') {
                d = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                d = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                d = c - 'A' + 10;
            } else {
                return fallback;
            }
            n = n * 16 + static_cast<std::uint32_t>(d);
        }
        // The 32 bits are read as two's complement: "0x7E8" gives 2024, and "0xFFFFFFFF" gives -1.
        return static_cast<int>(static_cast<std::int32_t>(n));
    }
    if (const std::optional<std::int32_t> number = ParseInt(v)) return *number;
    // Example: "99999999999" gives the int maximum and "-99999999999" the minimum; a leading "+"
    // also takes the maximum.
    if (IsWholeNumber(v)) {
        return v[0] == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return fallback;
}

// The settings an INI text gives.
Config ConfigFrom(const IniFile& ini, std::chrono::year_month_day today) {
    // One default serves all three directories.
    const std::string dir = DefaultConfigDir();
    Config c;
    c.listDir = TextKey(ini, kDirectories, "Perech", dir);
    c.individualDataDir = TextKey(ini, kDirectories, "IS", dir);
    c.protocolDir = TextKey(ini, kDirectories, "Protokol", dir);
    // Upper-cased with the Russian mapping, so "true" and "True" match too; any other text means
    // initial data.
    const std::string data = UpperRu(TextKey(ini, kVeltran, "KORR&PENS", "FALSE"));
    c.data = data == "TRUE" ? DataKind::CorrectivePension : DataKind::Initial;
    const std::string periods = UpperRu(TextKey(ini, kVeltran, "Periods", "BOUND"));
    c.periodMode = periods == "BOUND"  ? PeriodMode::Boundary
                   : periods == "FACT" ? PeriodMode::Actual
                                       : PeriodMode::Neither;
    c.year = IntKey(ini, kVeltran, "Year", DefaultYear(today));
    c.yearText = ini.Get(kVeltran, "Year").value_or(std::string());
    c.summary = UpperRu(TextKey(ini, kVeltran, "Summary", "FALSE")) == "TRUE";
    return c;
}

}  // namespace

std::string DefaultConfigDir() {
#ifdef _WIN32
    return "c:\\";
#else
    // An unset or empty HOME falls back to the account's home directory from the password
    // database, then to the root directory.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
#endif
}

int DefaultYear(std::chrono::year_month_day today) {
    const int year = static_cast<int>(today.year());
    // Months count from 1, so January to May are below 6. For example, 2025-05-31 gives 2024 and
    // 2025-06-01 gives 2025.
    return static_cast<unsigned>(today.month()) < 6 ? year - 1 : year;
}

Config DefaultConfig(std::chrono::year_month_day today) {
    // An empty text has no sections, so every key takes its default.
    return ConfigFrom(IniFile::Parse({}), today);
}

Config ReadConfig(const std::filesystem::path& path, std::chrono::year_month_day today) {
    // A missing file parses as empty text and gives the defaults; a ConfigReadError from ReadText
    // reaches the caller.
    return ConfigFrom(IniFile::Parse(ReadText(path).value_or(IniText()).utf8), today);
}

std::optional<std::string> InvalidYearMessage(const std::filesystem::path& path,
                                              const Config& config) {
    // The message shows yearText, so a hexadecimal or overflowing value appears as written, not as
    // the int it became.
    if (IsReportingYear(config.year)) return std::nullopt;
    return "Файл конфигурации " + Utf8FromPath(path) + ": [Veltran] Year=" + config.yearText +
           " не является отчетным годом (от " + std::to_string(kFirstYear) + " до " +
           std::to_string(kLastYear) + ")";
}

void WriteConfig(const std::filesystem::path& path, const ConfigEntries& entries) {
    IniText old;
    try {
        // The old text is read first so that lines the window does not own, and the file's
        // encoding, survive the write. A file that exists but cannot be read is not written over.
        old = ReadText(path).value_or(IniText());
    } catch (const ConfigReadError& error) {
        throw ConfigWriteError("Не удалось записать файл конфигурации " + Utf8FromPath(path) +
                               ": файл не читается (" + error.Reason() + ")");
    }
    IniFile ini = IniFile::Parse(old.utf8);
    ini.Set(kDirectories, "Perech", entries.listDir);
    ini.Set(kDirectories, "IS", entries.individualDataDir);
    ini.Set(kDirectories, "Protokol", entries.protocolDir);
    ini.Set(kVeltran, "Year", entries.year);
    ini.Set(kVeltran, "KORR&PENS", entries.data == DataKind::CorrectivePension ? "TRUE" : "FALSE");
    // With no button chosen, or with Neither, an existing Periods line is left as it is. Summary
    // is never written.
    if (entries.periodMode && *entries.periodMode != PeriodMode::Neither) {
        ini.Set(kVeltran, "Periods",
                *entries.periodMode == PeriodMode::Boundary ? "BOUND" : "FACT");
    }

    // The user's configuration directory does not exist before the first save.
    const std::filesystem::path dir = path.parent_path();
    std::error_code ec;
    // An error while looking at the directory leads to an attempt to create it, and that attempt's
    // own error is the one reported.
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            throw ConfigWriteError("Не удалось записать файл конфигурации " + Utf8FromPath(path) +
                                   ": не удалось создать каталог " + Utf8FromPath(dir) + ": " +
                                   SystemErrorText(ec));
        }
    }
    try {
        // The text goes back in the old encoding; a new file takes the encoding of a default-built
        // IniText.
        SaveWholeFile(path, EncodeIniText(ini.Text(), old.encoding).bytes, "Файл конфигурации");
    } catch (const SaveFileError& error) {
        throw ConfigWriteError("Не удалось записать файл конфигурации " + Utf8FromPath(path) +
                               ": " + error.Reason());
    }
}

void WriteConfig(const std::filesystem::path& path, const Config& config) {
    // The year is written back as its decimal text, so a hexadecimal or overflowing value entered
    // by hand is replaced; a Neither mode writes no Periods line.
    WriteConfig(path, ConfigEntries{config.listDir, config.individualDataDir, config.protocolDir,
                                    std::to_string(config.year), config.data, config.periodMode});
}

std::filesystem::path ConfigPathBesideExecutable(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    // n equal to the buffer size means the path was cut short, so the argv0 fallback is used.
    if (n > 0 && n < std::size(buffer)) return fs::path(buffer).parent_path() / kConfigFileName;
#else
    // /proc/self/exe links to the running executable; where it cannot be read, argv0 is used.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.parent_path() / kConfigFileName;
#endif
    // A null argv0 becomes an empty path; a relative one is made absolute against the current
    // directory.
    fs::path exe = argv0 ? fs::path(argv0) : fs::path();
    exe = fs::absolute(exe, ec);
    return exe.parent_path() / kConfigFileName;
}

std::filesystem::path ConfigLocation::File() const {
    // A copy beside the program that cannot be looked at is not passed over
    // for the user's file: reading it then says why.
    std::error_code ec;
    const bool portableThere = std::filesystem::is_regular_file(portable, ec);
    // Example: if the portable file exists, it is chosen; if it is missing, perUser is chosen
    // whether or not that file exists, and reading it then gives the defaults.
    return portableThere || (ec && !IsNothingThere(ec)) ? portable : perUser;
}

ConfigLocation LocateConfig(const char* argv0, const std::filesystem::path& perUserDir) {
    return {ConfigPathBesideExecutable(argv0), perUserDir / kConfigFileName};
}

std::optional<std::string> MissingConfigNotice(const ConfigLocation& location,
                                               const Config& config) {
    std::error_code ec;
    // File() is asked again, so the notice concerns the same file the read chose.
    if (std::filesystem::is_regular_file(location.File(), ec)) return std::nullopt;
    // Only listDir is named for the directories because, without a file, all three take
    // DefaultConfigDir.
    return "нет файла конфигурации ни рядом с программой (" + Utf8FromPath(location.portable) +
           "), ни в каталоге пользователя (" + Utf8FromPath(location.perUser) +
           "); используются значения по умолчанию: каталоги " + config.listDir + ", отчетный год " +
           std::to_string(config.year);
}

}  // namespace veltran
