#pragma once
// The configuration file "VeltranConfig.ini": the three directories, the
// reporting year, the period mode and the corrective/pension switch. Read by
// the window and the batch run; written by the window. It is the copy beside
// the executable when there is one (a portable installation), else the
// user's own.

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "records/dates.h"
#include "records/modes.h"

namespace veltran {

inline constexpr const char* kConfigFileName = "VeltranConfig.ini";

// The settings as read. The two texts of [Veltran] are upper-cased and read
// here, once: "Periods" is "BOUND" or "FACT" (anything else compares by
// neither), "KORR&PENS" is "TRUE" for corrective and pension data.
struct Config {
    std::string listDir;                           // [Directories] Perech
    std::string individualDataDir;                 // [Directories] IS
    std::string protocolDir;                       // [Directories] Protokol
    PeriodMode periodMode = PeriodMode::Boundary;  // [Veltran] Periods
    DataKind data = DataKind::Initial;             // [Veltran] KORR&PENS
    int year = 0;                                  // [Veltran] Year
    std::string yearText;  // "Year" as written, for messages; empty when absent
    // [Veltran] Summary: "TRUE" makes a batch run write its summary page. Only
    // read: the window writes the file back with the key as it found it.
    bool summary = false;
};

// The years a run can take, here, on the command line and in the window.
inline constexpr int kFirstYear = 1;
inline constexpr int kLastYear = 9999;
inline constexpr bool IsReportingYear(int year) {
    return year >= kFirstYear && year <= kLastYear;
}

// A message naming the file, the key and the value when the configuration's
// year is outside kFirstYear..kLastYear; nothing when it is a year.
std::optional<std::string> InvalidYearMessage(const std::filesystem::path& path,
                                              const Config& config);

// What the window writes back: the year field's text as it stands (it may be
// empty), and the period mode only when one of the period buttons is chosen.
struct ConfigEntries {
    std::string listDir;
    std::string individualDataDir;
    std::string protocolDir;
    std::string year;
    DataKind data = DataKind::Initial;
    std::optional<PeriodMode> periodMode;
};

// A configuration file that could not be written; the message names the file.
class ConfigWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A configuration file that is there but cannot be read (no right to read
// it); the message names the file and the reason, Reason() is the reason alone.
class ConfigReadError : public std::runtime_error {
public:
    ConfigReadError(const std::string& message, std::string reason)
        : std::runtime_error(message), reason_(std::move(reason)) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// Default of the three directories: "c:\" on Windows, the user's home
// directory elsewhere.
std::string DefaultConfigDir();

// The year before today's when today is in January to May, else today's year.
int DefaultYear(std::chrono::year_month_day today);

// Reads the settings. A missing file, section or key gives the key's default;
// a file that is there but cannot be read throws ConfigReadError. The file is read by its
// byte-order mark (UTF-8, UTF-16LE, UTF-16BE), else as UTF-8, else as Windows-1251 (as the file of
// a Windows installation is).
Config ReadConfig(const std::filesystem::path& path, std::chrono::year_month_day today);
// The settings of a missing file.
Config DefaultConfig(std::chrono::year_month_day today);

// Writes the keys in the order Perech, IS, Protokol, Year, KORR&PENS, Periods,
// creating what is missing (the file's directory too) and leaving every other
// line of the file as it is. The file keeps its encoding; a Windows-1251 file
// that is to hold a character the code page lacks becomes UTF-16LE with a
// byte-order mark. Throws ConfigWriteError when the file cannot be written,
// or cannot be read first (its other lines would be lost).
void WriteConfig(const std::filesystem::path& path, const ConfigEntries& entries);
void WriteConfig(const std::filesystem::path& path, const Config& config);

// "VeltranConfig.ini" in the directory of the running executable. `argv0` is
// used only where the executable's own path cannot be asked for.
std::filesystem::path ConfigPathBesideExecutable(const char* argv0);

// The two places of the configuration file of the window and the batch entry.
struct ConfigLocation {
    std::filesystem::path portable;  // beside the executable
    std::filesystem::path perUser;   // in the user's configuration directory
    // The portable copy when it is a file, else the user's own.
    std::filesystem::path File() const;
};

// Beside the executable, and "VeltranConfig.ini" in `perUserDir` (the
// window program's per-user configuration directory, which it asks its
// toolkit for: ~/.config/veltran on Linux).
ConfigLocation LocateConfig(const char* argv0, const std::filesystem::path& perUserDir);

// When neither place holds a file: what was looked for and that the
// defaults in `config` are used. Nothing when there is a file.
std::optional<std::string> MissingConfigNotice(const ConfigLocation& location,
                                               const Config& config);

}  // namespace veltran
