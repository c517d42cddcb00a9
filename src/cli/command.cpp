#include "cli/command.h"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/options.h"
#include "cli/progress_bar.h"
#include "cli/terminal_text.h"
#include "records/dates.h"
#include "records/paths.h"
#include "run/batch.h"
#include "run/config.h"
#include "run/run.h"

namespace veltran::cli {

namespace {

namespace fs = std::filesystem;

// Prints the protocols written, full paths one per line, and names the input
// files the run passed over.
int Report(const RunResult& result, const std::string& protocolDir, std::FILE* out,
           std::FILE* err) {
    for (const SkippedFile& file : result.skippedFiles) {
        std::fprintf(err, "veltran-cli: skipped %s: %s\n", TerminalSafe(file.path).c_str(),
                     TerminalSafe(file.detail).c_str());
    }
    const fs::path dir = fs::absolute(PathFromUtf8(protocolDir));
    for (const std::string& name : result.protocolFiles) {
        std::fprintf(out, "%s\n", Utf8FromPath(dir / PathFromUtf8(name)).c_str());
    }
    return result.errorsFound ? kErrorsFound : kNoErrors;
}

int RunWithOptions(const Options& o, std::FILE* out, std::FILE* err) {
    std::error_code ec;
    if (!fs::is_directory(PathFromUtf8(o.protocolDir), ec)) {
        const bool exists = fs::exists(PathFromUtf8(o.protocolDir), ec);
        std::fprintf(err, "veltran-cli: the protocol directory %s %s\n",
                     TerminalSafe(o.protocolDir).c_str(),
                     exists ? "is not a directory" : "does not exist");
        return kRunFailed;
    }
    RunRequest request;
    request.listDir = o.listDir;
    request.individualDataDir = o.isDir;
    request.protocolDir = o.protocolDir;
    request.regNum = o.regNum;
    request.year = o.year;
    request.periodMode = o.periodMode;
    request.data = o.data;

    ProgressBar bar(err, !o.quiet && IsTerminal(err));
    const RunResult result = Run(request, bar.Callback());
    bar.Finish();
    return Report(result, o.protocolDir, out, err);
}

// A batch run as the window program's "/bpi" makes it, with the settings of
// the given configuration file: every registration number, the file's mode and
// kind of data.
int RunWithConfig(const Options& o, std::FILE* out, std::FILE* err) {
    std::error_code ec;
    if (!fs::is_regular_file(PathFromUtf8(o.configFile), ec)) {
        std::fprintf(err, "veltran-cli: the configuration file %s does not exist\n",
                     TerminalSafe(o.configFile).c_str());
        return kRunFailed;
    }
    const Config config = ReadConfig(PathFromUtf8(o.configFile), TodayLocal());
    if (auto message = MissingProtocolDirMessage(config)) {
        std::fprintf(err, "veltran-cli: %s\n", TerminalSafe(*message).c_str());
        return kRunFailed;
    }
    ProgressBar bar(err, !o.quiet && IsTerminal(err));
    const RunResult result = RunBatch(config, bar.Callback());
    bar.Finish();
    return Report(result, config.protocolDir, out, err);
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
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
    try {
        return options->configFile.empty() ? RunWithOptions(*options, out, err)
                                           : RunWithConfig(*options, out, err);
    } catch (const std::exception& e) {
        // The message may quote a value from an employer's file.
        std::fprintf(err, "veltran-cli: %s\n", TerminalSafe(e.what()).c_str());
        return kRunFailed;
    }
}

}  // namespace veltran::cli
