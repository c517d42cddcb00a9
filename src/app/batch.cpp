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
    if (std::filesystem::is_directory(std::filesystem::path(config.ProtocolDir), ec)) {
        return std::nullopt;
    }
    return "В конфигурационном файле задан неверный путь для сохранения протокола сверки! " +
           config.ProtocolDir + " -такого каталога не существует!";
}

BatchResult RunBatch(const Config& config, void* sink, ProgressCallback callback) {
    BPI bpi;
    if (callback == nullptr) {
        sink = &bpi;
        callback = &BPI::ShowProgress;
    }
    BatchResult result;
    if (config.KorrPens != "TRUE") {
        result.ProtocolFiles = RunOrdinary(config.PeriodMode, config.KorrPens, config.ProtocolDir,
                                           config.ListDir, config.IsDir, std::string(), config.Year,
                                           1, sink, callback, result.ErrorsFound);
    } else {
        TKorr_Pens run;
        run.ProtocolDir = config.ProtocolDir;
        run.ListDir = config.ListDir;
        run.IsDir = config.IsDir;
        run.RegNum = std::string();
        run.Year = config.Year;
        run.WriteProtocolFlag = 1;
        run.ProgressSink = sink;
        run.Callback = callback;
        run.PeriodMode = config.PeriodMode;
        run.Run();
        result.ProtocolFiles = std::move(run.ProtocolFiles);
        result.ErrorsFound = run.ErrorsFound;
    }
    return result;
}

}  // namespace veltran
