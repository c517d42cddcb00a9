// veltran-cli: one reconciliation run from the command line, for scripts and
// servers. Prints the protocols written; the exit status tells the outcome.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/config.h"
#include "cli/options.h"
#include "cli/progress_bar.h"
#include "cli/terminal_text.h"
#include "protocol/save_file.h"
#include "reconcile/run.h"

namespace {

constexpr int kNoErrors = 0;
constexpr int kErrorsFound = 1;
constexpr int kRunFailed = 2;
constexpr int kUsageError = 64;

int Run(const veltran::cli::Options& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(o.protocolDir, ec)) {
        const bool exists = fs::exists(o.protocolDir, ec);
        std::fprintf(stderr, "veltran-cli: the protocol directory %s %s\n", o.protocolDir.c_str(),
                     exists ? "is not a directory" : "does not exist");
        return kRunFailed;
    }

    veltran::cli::ProgressBar bar(stderr, !o.quiet && veltran::cli::IsTerminal(stderr));
    std::vector<std::string> files;
    bool errorsFound = false;
    if (o.korrPens) {
        veltran::CorrectivePensionRun run;
        run.protocolDir = o.protocolDir;
        run.listDir = o.listDir;
        run.isDir = o.isDir;
        run.registrationNumber = o.regNum;
        run.year = o.year;
        run.writeProtocolFlag = 1;
        run.progressSink = &bar;
        run.callback = &veltran::cli::ProgressBar::Callback;
        run.periodMode = o.periodMode;
        run.Run();
        files = run.protocolFiles;
        errorsFound = run.errorsFound;
    } else {
        files = veltran::RunOrdinary(o.periodMode, "FALSE", o.protocolDir, o.listDir, o.isDir,
                                     o.regNum, o.year, 1, &bar,
                                     &veltran::cli::ProgressBar::Callback, errorsFound);
    }
    bar.Finish();
    for (const auto& name : files) {
        if (name.empty()) continue;
        std::printf("%s\n", (fs::absolute(fs::path(o.protocolDir)) / name).string().c_str());
    }
    return errorsFound ? kErrorsFound : kNoErrors;
}

// A batch run as the window program's "/bpi" makes it, with the settings of the
// given configuration file: every registration number, the file's mode and
// switch.
int RunWithConfig(const veltran::cli::Options& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(o.configFile, ec)) {
        std::fprintf(stderr, "veltran-cli: the configuration file %s does not exist\n",
                     o.configFile.c_str());
        return kRunFailed;
    }
    const veltran::Config config = veltran::ReadConfig(o.configFile, veltran::TodayLocal());
    if (auto message = veltran::MissingProtocolDirMessage(config)) {
        std::fprintf(stderr, "veltran-cli: %s\n", message->c_str());
        return kRunFailed;
    }
    veltran::cli::ProgressBar bar(stderr, !o.quiet && veltran::cli::IsTerminal(stderr));
    veltran::BatchResult result =
        veltran::RunBatch(config, &bar, &veltran::cli::ProgressBar::Callback);
    bar.Finish();
    for (const auto& name : result.protocolFiles) {
        if (name.empty()) continue;
        std::printf("%s\n", (fs::absolute(fs::path(config.protocolDir)) / name).string().c_str());
    }
    return result.errorsFound ? kErrorsFound : kNoErrors;
}

}  // namespace

int main(int argc, char** argv) {
    veltran::InstallInterruptCleanup();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = veltran::cli::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "veltran-cli: %s\n\n%s", error.c_str(), veltran::cli::kUsage);
        return kUsageError;
    }
    if (options->help) {
        std::fputs(veltran::cli::kUsage, stdout);
        return kNoErrors;
    }
    try {
        return options->configFile.empty() ? Run(*options) : RunWithConfig(*options);
    } catch (const std::exception& e) {
        // The message may quote a value from an employer's file.
        std::fprintf(stderr, "veltran-cli: %s\n", veltran::cli::TerminalSafe(e.what()).c_str());
        return kRunFailed;
    }
}
