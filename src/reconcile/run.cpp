#include "reconcile/run.h"

#include <optional>

#include "input/discovery.h"
#include "input/list_reader.h"
#include "protocol/protocol.h"
#include "reconcile/reconcile.h"
#include "reconcile/results.h"

namespace veltran {

namespace {

// What tells the two drivers apart.
struct DriverMode {
    PageKind pages;
    bool korrPens;  // reconciliation without day counts and missing beneficiaries
    std::optional<EnterpriseList> (*discover)(const std::string&, const std::filesystem::path&, int,
                                              ProgressCallback, void*);
};

struct RunParams {
    std::string periodMode;
    std::string korrPensFlag;  // handed to the protocol as it is
    std::string protocolDir;
    std::string listDir;
    std::string isDir;
    std::string regNum;
    int year = 0;
    int writeProtocolFlag = 0;
    void* sink = nullptr;
    ProgressCallback callback = nullptr;
};

// The road both drivers follow: discovery, the error pages, List discovery and
// reading, then one protocol per enterprise in collection order.
std::vector<std::string> RunDriver(const DriverMode& mode, const RunParams& p, bool& errorsFound) {
    Report(p.callback, p.sink, 0, 0, 0, "Поиск файлов ИС...");
    std::optional<EnterpriseList> found =
        mode.discover(p.regNum, p.isDir, p.year, p.callback, p.sink);

    if (!found) {
        errorsFound = true;
        return {WriteNoFilesPage(mode.pages, p.periodMode, p.protocolDir, p.regNum, p.year)};
    }
    EnterpriseList& enterprises = *found;
    if (enterprises.empty()) {
        errorsFound = true;
        return {
            WriteNoSuitableFilesPage(mode.pages, p.periodMode, p.protocolDir, p.regNum, p.year)};
    }

    std::vector<std::string> protocolFiles(enterprises.size());

    Report(p.callback, p.sink, 0, 0, 0, "Поиск файла Перечня...");
    FindListFiles(enterprises, p.listDir, p.callback, p.sink);
    ReadPerech(enterprises, p.year);

    for (std::size_t i = 0; i < enterprises.size(); ++i) {
        TPredpr& predpr = *enterprises[i];
        if (!predpr.ErrorsRegNum.empty()) {
            // Repeated insurance numbers stop the whole run; protocols already
            // written stay on disk but are not returned.
            errorsFound = true;
            return {WriteRepeatedNumberPage(mode.pages, p.periodMode, p.protocolDir, p.regNum,
                                            p.year, predpr.ErrorsRegNum)};
        }
        const bool hasList = !predpr.FilePerech.empty();
        if (hasList) {
            for (auto& person : predpr.LgotnikiIS) BuildPeriodsByCode(*person);
            for (auto& person : predpr.LgotnikiPerech) BuildPeriodsByCode(*person);
        }

        TVeltran result;
        result.KorrPensMode = mode.korrPens;
        if (hasList) {
            Reconcile(result, predpr, p.year);
        } else {
            errorsFound = true;
        }
        if (HasErrors(result, p.periodMode)) errorsFound = true;
        if (p.writeProtocolFlag == 1) {
            protocolFiles[i] =
                WriteProtocol(p.periodMode, p.korrPensFlag, predpr, result, p.protocolDir, p.year);
        }
    }
    return protocolFiles;
}

}  // namespace

std::vector<std::string> RunOrdinary(const std::string& periodMode, const std::string& korrPensFlag,
                                     const std::string& protocolDir, const std::string& listDir,
                                     const std::string& isDir, const std::string& regNum, int year,
                                     int writeProtocolFlag, void* progressSink,
                                     ProgressCallback progressCallback, bool& errorsFound) {
    const DriverMode mode{PageKind::Ordinary, false, &FindIsFiles};
    const RunParams params{periodMode,   korrPensFlag,    protocolDir, listDir,
                           isDir,        regNum,          year,        writeProtocolFlag,
                           progressSink, progressCallback};
    return RunDriver(mode, params, errorsFound);
}

void TKorr_Pens::Run() {
    const DriverMode mode{PageKind::KorrPens, true, &FindKorrPensIsFiles};
    const RunParams params{PeriodMode, "TRUE", ProtocolDir,       ListDir,      IsDir,
                           RegNum,     Year,   WriteProtocolFlag, ProgressSink, Callback};
    // Names gathered so far stay readable when a failure escapes.
    ProtocolFiles.clear();
    ProtocolFiles = RunDriver(mode, params, ErrorsFound);
}

}  // namespace veltran
