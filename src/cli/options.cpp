/*
 * Turns veltran-cli's argument list into an Options value or a usage error, and holds the usage
 * text printed with such errors and for --help. ParseOptions reads the arguments left to right,
 * and a repeated option overwrites the earlier one. It then checks the combination: --help and
 * --version end the checks, a --config run refuses every other run setting, and a direct run needs
 * the three directories and a year, with an optional registration number of fixed shape. Any
 * failure fills `error` and returns nothing.
 */
#include "cli/options.h"

#include <regex>

#include "records/text.h"
#include "run/config.h"

namespace veltran::cli {

// Printed after a usage error and for --help; the exit statuses it names at the end are the
// constants of cli/command.h.
const char* const kUsage =
    "Usage: veltran-cli --list-dir DIR --is-dir DIR --protocol-dir DIR --year YYYY\n"
    "                   [--regnum NNN-NNN-NNNNNN] [--mode bound|fact] [--korr-pens]\n"
    "                   [--summary] [--json] [--quiet]\n"
    "       veltran-cli --config FILE [--summary] [--json] [--quiet]\n"
    "\n"
    "Reconciles the List of each employer against its individual-data files and\n"
    "writes one HTML protocol per employer into the protocol directory.\n"
    "\n"
    "  --list-dir DIR       directory of the List files\n"
    "  --is-dir DIR         directory of the individual-data files\n"
    "  --protocol-dir DIR   directory that receives the protocols (must exist)\n"
    "  --year YYYY          reporting year\n"
    "  --regnum NUMBER      one registration number; absent or empty: every number\n"
    "  --mode bound|fact    compare by boundary periods (default) or actual periods\n"
    "  --korr-pens          reconcile corrective and pension data instead of initial data\n"
    "  --config FILE        batch run over every registration number with the settings\n"
    "                       of a configuration file (VeltranConfig.ini)\n"
    "  --summary            also write the run's summary page VELTRAN-YYYY-SUMMARY.html\n"
    "                       into the protocol directory\n"
    "  --json               print the results as one JSON document instead of the paths\n"
    "  --quiet              no progress on stderr\n"
    "  --version            the program's version\n"
    "  --help               this text\n"
    "\n"
    "Prints the path of each protocol written, one per line, then the summary's.\n"
    "Exit status: 0 no errors found, 1 errors found, 2 the run failed, 64 wrong usage.\n";

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // Year and mode have defaults (0 and Boundary) that a given value can equal, so these flags
    // record whether the option appeared at all; the --config check needs them, since "--mode
    // bound" leaves periodMode unchanged.
    bool haveYear = false, haveMode = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // again. The value is taken as it stands: "--list-dir --year" sets listDir to "--year". An
        // option that ends the list fails with "<option> needs a value".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--quiet" || a == "-q") {
            o.quiet = true;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--korr-pens") {
            o.data = DataKind::CorrectivePension;
        } else if (a == "--list-dir") {
            if (!value(o.listDir)) return std::nullopt;
        } else if (a == "--is-dir") {
            if (!value(o.isDir)) return std::nullopt;
        } else if (a == "--protocol-dir") {
            if (!value(o.protocolDir)) return std::nullopt;
        } else if (a == "--regnum") {
            if (!value(o.regNum)) return std::nullopt;
        } else if (a == "--config") {
            if (!value(o.configFile)) return std::nullopt;
        } else if (a == "--year") {
            if (!value(v)) return std::nullopt;
            auto year = ParseInt(v);
            // Text ParseInt cannot read and numbers IsReportingYear refuses get the same message.
            if (!year || !IsReportingYear(*year)) {
                error = "--year: \"" + v + "\" is not a year";
                return std::nullopt;
            }
            o.year = *year;
            haveYear = true;
        } else if (a == "--mode") {
            if (!value(v)) return std::nullopt;
            // Case does not matter: "BOUND" and "Fact" are accepted.
            if (EqualsIgnoringAsciiCase(v, "bound")) {
                o.periodMode = PeriodMode::Boundary;
            } else if (EqualsIgnoringAsciiCase(v, "fact")) {
                o.periodMode = PeriodMode::Actual;
            } else {
                error = "--mode: \"" + v + "\" is neither bound nor fact";
                return std::nullopt;
            }
            haveMode = true;
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Answered before the combination checks, so "--help" beside bad or missing run options still
    // succeeds; an unknown option or a missing value has already failed in the loop whatever its
    // position.
    if (o.help || o.version) return o;

    // --summary, --json and --quiet may go with --config; --korr-pens shows up as data no longer
    // being Initial.
    if (!o.configFile.empty()) {
        // A batch run takes every setting from the file.
        if (!o.listDir.empty() || !o.isDir.empty() || !o.protocolDir.empty() || haveYear ||
            !o.regNum.empty() || haveMode || o.data != DataKind::Initial) {
            error = "--config takes every setting from the file; give no other run option";
            return std::nullopt;
        }
        return o;
    }
    if (o.listDir.empty() || o.isDir.empty() || o.protocolDir.empty()) {
        error = "--list-dir, --is-dir and --protocol-dir are required";
        return std::nullopt;
    }
    if (!haveYear) {
        error = "--year is required";
        return std::nullopt;
    }
    // Compiled once for the program; regex_match needs the whole text to match, so
    // "123-456-1234567" or a leading space fails, while an empty regNum skips the check.
    static const std::regex kRegNum("[0-9]{3}-[0-9]{3}-[0-9]{6}");
    if (!o.regNum.empty() && !std::regex_match(o.regNum, kRegNum)) {
        error = "--regnum: \"" + o.regNum + "\" is not of the form NNN-NNN-NNNNNN";
        return std::nullopt;
    }
    return o;
}

}  // namespace veltran::cli
