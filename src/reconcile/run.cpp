#include "reconcile/run.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "input/discovery.h"
#include "input/list_reader.h"
#include "input/xml.h"
#include "protocol/protocol.h"
#include "protocol/protocol_text.h"
#include "reconcile/reconcile.h"
#include "reconcile/results.h"
#include "records/in_order.h"
#include "records/paths.h"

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

// What became of one enterprise. Everything the driver must do with it in
// collection order (failures, the repeated-number page, files) is kept here,
// so that enterprises can be worked on two at a time.
struct EnterpriseOutcome {
    std::exception_ptr readFailure;  // reading its List or individual data failed
    std::vector<RepeatedNumber> errorsRegNum;
    bool errorsFound = false;
    std::string protocolText;         // UTF-8; written only when the flag asks for it
    std::exception_ptr laterFailure;  // reconciliation or protocol text failed
};

// Reads one enterprise exactly as ReadEnterprises reads each of its collection.
// With `readAhead`, each of its files is loaded on a helper thread while the
// one before is read.
void ReadEnterprise(std::unique_ptr<Enterprise>& enterprise, int year, bool readAhead) {
    std::optional<XmlReadAhead> ahead;
    if (readAhead && !enterprise->listFile.empty()) {
        // The order ReadEnterprises loads them in: the List, then the packs.
        std::vector<std::filesystem::path> files{PathFromUtf8(enterprise->listFile)};
        for (const std::string& file : enterprise->individualDataFiles)
            files.push_back(PathFromUtf8(file));
        ahead.emplace(std::move(files));
    }
    EnterpriseList one;
    one.push_back(std::move(enterprise));
    ReadEnterprises(one, year);
    enterprise = std::move(one.front());
}

// Steps 7 and 8b to 8e for one enterprise, and the text of its protocol.
// The enterprise's records are released at the end: nothing later reads them,
// and a large run then holds only the enterprises in hand.
EnterpriseOutcome WorkOnEnterprise(const DriverMode& mode, const RunParams& p,
                                   std::unique_ptr<Enterprise>& slot, bool readAhead) {
    EnterpriseOutcome outcome;
    try {
        ReadEnterprise(slot, p.year, readAhead);
    } catch (...) {
        outcome.readFailure = std::current_exception();
        slot.reset();
        return outcome;
    }
    Enterprise& enterprise = *slot;
    if (!enterprise.repeatedNumbers.empty()) {
        outcome.errorsRegNum = std::move(enterprise.repeatedNumbers);
        slot.reset();
        return outcome;
    }
    try {
        const bool hasList = !enterprise.listFile.empty();
        if (hasList) {
            for (auto& person : enterprise.insuredPersons) BuildPeriodsByCode(*person);
            for (auto& person : enterprise.beneficiaries) BuildPeriodsByCode(*person);
        }
        ReconciliationResult result;
        result.correctivePensionMode = mode.korrPens;
        if (hasList) {
            Reconcile(result, enterprise, p.year);
        } else {
            outcome.errorsFound = true;
        }
        if (HasErrors(result, p.periodMode)) outcome.errorsFound = true;
        if (p.writeProtocolFlag == 1) {
            outcome.protocolText = BuildProtocolText(p.periodMode, p.korrPensFlag, enterprise,
                                                     result, p.year, TodayText());
        }
    } catch (...) {
        outcome.laterFailure = std::current_exception();
    }
    slot.reset();
    return outcome;
}

// The road both drivers follow: discovery, the error pages, List discovery and
// reading, then one protocol per enterprise in collection order.
//
// Reading, reconciling and building the protocol text of the enterprises run
// two at a time; the files are written afterwards, in collection order. The
// outcome is that of doing one enterprise after the other: all reading comes
// before any protocol, so the first enterprise whose reading fails ends the
// run before a file is written; then protocols are written up to the first
// enterprise with repeated insurance numbers, whose page ends the run.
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

    std::vector<std::string> names;
    names.reserve(enterprises.size());
    for (const auto& enterprise : enterprises)
        names.push_back(ProtocolFileName(p.year, enterprise->registrationNumber));

    // A single enterprise leaves the second core to loading its files ahead.
    const bool readAhead = enterprises.size() == 1;
    std::vector<EnterpriseOutcome> outcomes(enterprises.size());
    RunInOrder<EnterpriseOutcome>(
        enterprises.size(),
        [&](std::size_t i) { return WorkOnEnterprise(mode, p, enterprises[i], readAhead); },
        [&](std::size_t i, EnterpriseOutcome outcome) { outcomes[i] = std::move(outcome); });

    for (const EnterpriseOutcome& outcome : outcomes) {
        if (outcome.readFailure) std::rethrow_exception(outcome.readFailure);
    }
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EnterpriseOutcome& outcome = outcomes[i];
        if (!outcome.errorsRegNum.empty()) {
            // Repeated insurance numbers stop the whole run; protocols already
            // written stay on disk but are not returned.
            errorsFound = true;
            return {WriteRepeatedNumberPage(mode.pages, p.periodMode, p.protocolDir, p.regNum,
                                            p.year, outcome.errorsRegNum)};
        }
        if (outcome.errorsFound) errorsFound = true;
        if (outcome.laterFailure) std::rethrow_exception(outcome.laterFailure);
        if (p.writeProtocolFlag == 1) {
            WriteProtocolFile(p.protocolDir, names[i], outcome.protocolText);
            protocolFiles[i] = names[i];
            outcome.protocolText = std::string();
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
    const DriverMode mode{PageKind::Ordinary, false, &FindIndividualDataFiles};
    const RunParams params{periodMode,   korrPensFlag,    protocolDir, listDir,
                           isDir,        regNum,          year,        writeProtocolFlag,
                           progressSink, progressCallback};
    return RunDriver(mode, params, errorsFound);
}

void CorrectivePensionRun::Run() {
    const DriverMode mode{PageKind::KorrPens, true, &FindCorrectivePensionFiles};
    const RunParams params{periodMode,         "TRUE", protocolDir,       listDir,      isDir,
                           registrationNumber, year,   writeProtocolFlag, progressSink, callback};
    // Names gathered so far stay readable when a failure escapes.
    protocolFiles.clear();
    protocolFiles = RunDriver(mode, params, errorsFound);
}

}  // namespace veltran
