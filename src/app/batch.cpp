/*
 * Carries the batch entry's steps. RunBatch hands the progress sink and callback on to the driver
 * it picks, putting a do-nothing BPI in their place when no callback is given, and gathers the
 * protocol file names and the error flag from whichever driver ran.
 */
#include "app/batch.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "reconcile/run.h"

namespace veltran {

void BPI::ShowProgress(void*, int, int, int, const std::string&) {}

bool IsBatchSwitch(int argc, const char* const* argv) {
    return argc > 1 && argv[1] != nullptr && std::strcmp(argv[1], "/bpi") == 0;
}

std::optional<std::string> MissingProtocolDirMessage(const Config& config) {
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing; any error counts
    // as no directory.
    if (std::filesystem::is_directory(std::filesystem::path(config.protocolDir), ec)) {
        return std::nullopt;
    }
    return "В конфигурационном файле задан неверный путь для сохранения протокола сверки! " +
           config.protocolDir + " -такого каталога не существует!";
}

BatchResult RunBatch(const Config& config, void* sink, ProgressCallback callback) {
    BPI bpi;
    // The BPI lives on this frame, so the sink pointer is valid only during this call.
    if (callback == nullptr) {
        sink = &bpi;
        callback = &BPI::ShowProgress;
    }
    BatchResult result;
    // Only the exact text "TRUE" picks the corrective/pension driver; "true" or "1" runs the
    // ordinary one, which still receives the text.
    if (config.korrPens != "TRUE") {
        result.protocolFiles = RunOrdinary(config.periodMode, config.korrPens, config.protocolDir,
                                           config.listDir, config.isDir, std::string(), config.year,
                                           1, sink, callback, result.errorsFound);
    } else {
        CorrectivePensionRun run;
        run.protocolDir = config.protocolDir;
        run.listDir = config.listDir;
        run.isDir = config.isDir;
        run.registrationNumber = std::string();
        run.year = config.year;
        run.writeProtocolFlag = 1;
        run.progressSink = sink;
        run.callback = callback;
        run.periodMode = config.periodMode;
        run.Run();
        result.protocolFiles = std::move(run.protocolFiles);
        result.errorsFound = run.errorsFound;
    }
    return result;
}

}  // namespace veltran
