#include "cli/command.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "cli/options.h"
#include "cli/progress_bar.h"
#include "cli/results_json.h"
#include "records/dates.h"
#include "records/paths.h"
#include "records/system_error.h"
#include "records/terminal_text.h"
#include "run/batch.h"
#include "run/config.h"
#include "run/run.h"
#include "veltran/version.h"

namespace veltran::cli {

namespace {

namespace fs = std::filesystem;

// Says why the run failed, on stderr and, for --json, as the document on
// stdout.
int Fail(const Options& o, const std::string& message, std::FILE* out, std::FILE* err) {
    std::fprintf(err, "veltran-cli: %s\n", TerminalSafe(message).c_str());
    if (o.json) std::fputs(FailureJson(message, kRunFailed).c_str(), out);
    return kRunFailed;
}

// Prints the protocols written, full paths one per line, then the summary
// page's (or, for --json, the whole result as one document), and names the
// input files the run passed over.
int Report(const Options& o, const RunRequest& request, const RunResult& result, std::FILE* out,
           std::FILE* err) {
    for (const SkippedFile& file : result.skippedFiles) {
        std::fprintf(err, "veltran-cli: skipped %s: %s\n", TerminalSafe(file.path).c_str(),
                     TerminalSafe(file.detail).c_str());
    }
    for (const std::string& notice : result.notices) {
        std::fprintf(err, "veltran-cli: note: %s\n", TerminalSafe(notice).c_str());
    }
    const int status = result.errorsFound ? kErrorsFound : kNoErrors;
    if (o.json) {
        std::fputs(ResultsJson(request, result, status).c_str(), out);
        return status;
    }
    const fs::path dir = fs::absolute(PathFromUtf8(request.protocolDir));
    for (const std::string& name : result.protocolFiles) {
        std::fprintf(out, "%s\n", Utf8FromPath(dir / PathFromUtf8(name)).c_str());
    }
    if (!result.summaryFile.empty()) {
        std::fprintf(out, "%s\n", Utf8FromPath(dir / PathFromUtf8(result.summaryFile)).c_str());
    }
    return status;
}

// Why the run cannot use the three directories; nothing when it can. Input
// directories must be listable: a directory that cannot be read would
// otherwise look like one without files.
std::optional<std::string> DirectoryProblem(const RunRequest& request) {
    const struct {
        const std::string& dir;
        const char* what;
    } inputs[] = {{request.listDir, "List directory"},
                  {request.individualDataDir, "individual-data directory"}};
    for (const auto& input : inputs) {
        std::error_code ec;
        fs::directory_iterator listing(PathFromUtf8(input.dir), ec);
        if (ec) {
            return std::string("the ") + input.what + " " + input.dir +
                   " cannot be read: " + ec.message();
        }
    }
    std::error_code ec;
    const fs::file_status status = fs::status(PathFromUtf8(request.protocolDir), ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        // Exists, perhaps, but cannot be reached: say why.
        return "the protocol directory " + request.protocolDir +
               " cannot be reached: " + ec.message();
    }
    if (!fs::exists(status))
        return "the protocol directory " + request.protocolDir + " does not exist";
    if (!fs::is_directory(status)) {
        return "the protocol directory " + request.protocolDir + " is not a directory";
    }
    return std::nullopt;
}

int RunRequested(const Options& o, const RunRequest& request, std::FILE* out, std::FILE* err) {
    if (const auto problem = DirectoryProblem(request)) return Fail(o, *problem, out, err);
    ProgressBar bar(err, !o.quiet && IsTerminal(err));
    const RunResult result = Run(request, bar.Callback());
    bar.Finish();
    return Report(o, request, result, out, err);
}

int RunWithOptions(const Options& o, std::FILE* out, std::FILE* err) {
    RunRequest request;
    request.listDir = o.listDir;
    request.individualDataDir = o.isDir;
    request.protocolDir = o.protocolDir;
    request.regNum = o.regNum;
    request.year = o.year;
    request.periodMode = o.periodMode;
    request.data = o.data;
    request.summary = o.summary;
    return RunRequested(o, request, out, err);
}

// A batch run as the window program's "/bpi" makes it, with the settings of
// the given configuration file: every registration number, the file's mode and
// kind of data, the summary page when the file or --summary asks for it.
int RunWithConfig(const Options& o, std::FILE* out, std::FILE* err) {
    std::error_code ec;
    if (!fs::is_regular_file(PathFromUtf8(o.configFile), ec)) {
        const bool absent = !ec || IsNothingThere(ec);
        return Fail(o,
                    "the configuration file " + o.configFile +
                        (absent ? " does not exist" : " cannot be reached: " + ec.message()),
                    out, err);
    }
    Config config;
    try {
        config = ReadConfig(PathFromUtf8(o.configFile), TodayLocal());
    } catch (const ConfigReadError& error) {
        return Fail(o, error.what(), out, err);
    }
    // In the batch entry's order: the protocol directory, then the year.
    for (const auto& message : {MissingProtocolDirMessage(config),
                                InvalidYearMessage(PathFromUtf8(o.configFile), config)}) {
        if (message) return Fail(o, *message, out, err);
    }
    RunRequest request = BatchRequest(config);
    if (o.summary) request.summary = true;
    return RunRequested(o, request, out, err);
}

int RunArguments(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) {
        std::fprintf(err, "veltran-cli: %s\n\n%s", TerminalSafe(error).c_str(), kUsage);
        return kUsageError;
    }
    if (options->help) {
        std::fputs(kUsage, out);
        return kNoErrors;
    }
    if (options->version) {
        std::fprintf(out, "veltran-cli %s\n", kVersion);
        return kNoErrors;
    }
    try {
        return options->configFile.empty() ? RunWithOptions(*options, out, err)
                                           : RunWithConfig(*options, out, err);
    } catch (const std::exception& e) {
        // The message may quote a value from an employer's file: Fail shows it
        // safely on a terminal.
        return Fail(*options, FailureMessage(e), out, err);
    }
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    const int status = RunArguments(args, out, err);
    // What a script reads is on `out`: losing it (a full disk, a closed pipe)
    // is a failed run, whatever the run itself came to.
    errno = 0;
    if (std::fflush(out) != 0 || std::ferror(out)) {
        const int error = errno != 0 ? errno : EIO;
        std::fprintf(err, "veltran-cli: the standard output could not be written (%s)\n",
                     SystemErrorText(error).c_str());
        return kRunFailed;
    }
    return status;
}

}  // namespace veltran::cli
