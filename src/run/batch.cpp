/*
 * Runs the batch mode that the "/bpi" switch selects. RunBatchEntry reads the configuration, says
 * when defaults are used, and refuses a missing protocol directory before it checks the year. It
 * then builds the request with BatchRequest and hands it to Run. Each outcome becomes an exit
 * status, and each report becomes a line on `err`.
 */
#include "run/batch.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "records/paths.h"
#include "records/terminal_text.h"

namespace veltran {

bool IsBatchSwitch(int argc, const char* const* argv) {
    return argc > 1 && argv[1] != nullptr && std::strcmp(argv[1], "/bpi") == 0;
}

std::optional<std::string> MissingProtocolDirMessage(const Config& config) {
    std::error_code ec;
    // An error while looking at the path counts the same as no directory, so a path that cannot be
    // examined also gives the message.
    if (std::filesystem::is_directory(PathFromUtf8(config.protocolDir), ec)) return std::nullopt;
    return "В конфигурационном файле задан неверный путь для сохранения протокола сверки! " +
           config.protocolDir + " -такого каталога не существует!";
}

RunRequest BatchRequest(const Config& config) {
    RunRequest request;
    request.listDir = config.listDir;
    request.individualDataDir = config.individualDataDir;
    request.protocolDir = config.protocolDir;
    // Cleared so that the request names no single registration number; the batch covers every one.
    request.regNum.clear();
    request.year = config.year;
    request.periodMode = config.periodMode;
    request.data = config.data;
    request.summary = config.summary;
    return request;
}

RunResult RunBatch(const Config& config, const ProgressCallback& progress) {
    return Run(BatchRequest(config), progress);
}

int RunBatchEntry(const ConfigLocation& location, std::chrono::year_month_day today,
                  const std::function<void(const std::string&)>& warn, std::FILE* err) {
    // Texts from the input and the configuration reach a terminal shown, not obeyed.
    auto say = [err](const std::string& text) {
        // Each line is prefixed with the program's name; the protocol-directory message below is
        // written without that prefix.
        std::fprintf(err, "veltran: %s\n", TerminalSafe(text).c_str());
    };
    const std::filesystem::path configPath = location.File();
    Config config;
    try {
        config = ReadConfig(configPath, today);
    } catch (const ConfigReadError& error) {
        say(error.what());
        return 1;
    }
    if (const auto notice = MissingConfigNotice(location, config)) say(*notice);
    // The protocol directory is looked at first, as it always was; a year no
    // run can take is refused only where a run would begin.
    if (const auto message = MissingProtocolDirMessage(config)) {
        std::fprintf(err, "%s\n", TerminalSafe(*message).c_str());
        // Flushed so the message is out on `err` before `warn` is called.
        std::fflush(err);
        if (warn) warn(*message);
        // Exit status 0 here, although no run took place.
        return 0;
    }
    if (const auto message = InvalidYearMessage(configPath, config)) {
        say(*message);
        return 1;
    }
    try {
        // Called with no progress callback, so the batch reports no progress.
        const RunResult result = RunBatch(config);
        for (const SkippedFile& file : result.skippedFiles) {
            say("пропущен файл " + file.path + ": " + file.detail);
        }
        for (const std::string& notice : result.notices) say(notice);
    } catch (const std::exception& e) {
        // Any std::exception from the run, RunFailure included, becomes one line and status 1; the
        // skipped files and notices of a failed run are not listed.
        say(FailureMessage(e));
        return 1;
    }
    return 0;
}

}  // namespace veltran
