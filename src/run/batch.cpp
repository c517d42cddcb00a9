#include "run/batch.h"

#include <cstring>
#include <exception>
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
    request.summary = config.summary;
    return request;
}

RunResult RunBatch(const Config& config, const ProgressCallback& progress) {
    return Run(BatchRequest(config), progress);
}

int RunBatchEntry(const ConfigLocation& location, std::chrono::year_month_day today,
                  const std::function<void(const std::string&)>& warn, std::FILE* err) {
    const std::filesystem::path configPath = location.File();
    const Config config = ReadConfig(configPath, today);
    if (const auto notice = MissingConfigNotice(location, config)) {
        std::fprintf(err, "veltran: %s\n", notice->c_str());
    }
    if (const auto message = InvalidYearMessage(configPath, config)) {
        std::fprintf(err, "veltran: %s\n", message->c_str());
        return 1;
    }
    if (const auto message = MissingProtocolDirMessage(config)) {
        std::fprintf(err, "%s\n", message->c_str());
        std::fflush(err);
        if (warn) warn(*message);
        return 0;
    }
    try {
        const RunResult result = RunBatch(config);
        for (const SkippedFile& file : result.skippedFiles) {
            std::fprintf(err, "veltran: пропущен файл %s: %s\n", file.path.c_str(),
                         file.detail.c_str());
        }
        for (const std::string& notice : result.notices) {
            std::fprintf(err, "veltran: %s\n", notice.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(err, "veltran: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace veltran
