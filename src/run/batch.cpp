#include "run/batch.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "records/paths.h"

namespace veltran {

bool IsBatchSwitch(int argc, const char* const* argv) {
    return argc > 1 && argv[1] != nullptr && std::strcmp(argv[1], "/bpi") == 0;
}

std::optional<std::string> MissingProtocolDirMessage(const Config& config) {
    std::error_code ec;
    if (std::filesystem::is_directory(PathFromUtf8(config.protocolDir), ec)) return std::nullopt;
    return "В конфигурационном файле задан неверный путь для сохранения протокола сверки! " +
           config.protocolDir + " -такого каталога не существует!";
}

RunRequest BatchRequest(const Config& config) {
    RunRequest request;
    request.listDir = config.listDir;
    request.individualDataDir = config.individualDataDir;
    request.protocolDir = config.protocolDir;
    request.regNum.clear();
    request.year = config.year;
    request.periodMode = config.periodMode;
    request.data = config.data;
    return request;
}

RunResult RunBatch(const Config& config, const ProgressCallback& progress) {
    return Run(BatchRequest(config), progress);
}

}  // namespace veltran
