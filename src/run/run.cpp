#include "run/run.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <unordered_set>
#include <utility>

#include "input/discovery.h"
#include "input/file_contents.h"
#include "input/list_reader.h"
#include "protocol/protocol.h"
#include "protocol/protocol_draft.h"
#include "protocol/protocol_text.h"
#include "protocol/summary.h"
#include "reconcile/reconcile.h"
#include "reconcile/results.h"
#include "records/content_store.h"
#include "records/failure.h"
#include "records/in_order.h"
#include "records/paths.h"
#include "records/save_file.h"

namespace veltran {

namespace {

// What became of one enterprise. Everything the run must do with it in
// collection order (failures, the repeated-number page, files) is kept here,
// so that enterprises can be worked on two at a time.
struct EnterpriseOutcome {
    std::exception_ptr readFailure;  // reading its List or individual data failed
    std::vector<RepeatedNumber> repeatedNumbers;
    bool errorsFound = false;
    EmployerOutcome employer;  // what the run and its summary keep of it
    std::unique_ptr<ProtocolDraft> protocol;
    std::exception_ptr laterFailure;  // reconciliation or protocol text failed
};

// Reads one enterprise exactly as ReadEnterprises reads each of its
// collection, from what discovery read of its files.
void ReadEnterprise(std::unique_ptr<Enterprise>& enterprise, int year, FileContents& contents) {
    EnterpriseList one;
    one.push_back(std::move(enterprise));
    ReadEnterprises(one, year, &contents);
    enterprise = std::move(one.front());
}

bool HasRedMessage(const Enterprise& enterprise) {
    for (const Message& message : enterprise.messages) {
        if (message.level == MessageLevel::Error) return true;
    }
    return false;
}

// The name a protocol is written under, and a notice when it is not the usual
// one. `file` is the input file the number comes from.
std::string ClaimName(ProtocolNames& names, const std::string& regNum, const std::string& file,
                      std::vector<std::string>& notices) {
    ProtocolNames::Name name = names.Claim(regNum);
    const std::string from = file.empty() ? std::string() : " (файл " + file + ")";
    if (name.shortened) {
        notices.push_back("Регистрационный номер «" + regNum + "»" + from +
                          " слишком длинный для имени файла: протокол записан как " + name.file);
    }
    if (name.sharedWith && *name.sharedWith != regNum) {
        notices.push_back("Регистрационные номера «" + *name.sharedWith + "» и «" + regNum +
                          "» дают одно имя файла протокола: протокол номера «" + regNum + "»" +
                          from + " записан как " + name.file);
    } else if (name.sharedWith) {
        notices.push_back("Имя файла протокола номера «" + regNum + "»" + from +
                          " уже занято в этом прогоне: протокол записан как " + name.file);
    }
    return std::move(name.file);
}

// Reads, reconciles and writes the protocol text of one enterprise. Its
// records are released at the end: nothing later reads them, and a large run
// then holds only the enterprises in hand.
EnterpriseOutcome WorkOnEnterprise(const RunRequest& request, std::unique_ptr<Enterprise>& slot,
                                   FileContents& contents, ContentStore& protocols,
                                   const std::string& today) {
    EnterpriseOutcome outcome;
    try {
        ReadEnterprise(slot, request.year, contents);
    } catch (...) {
        outcome.readFailure = std::current_exception();
        slot.reset();
        return outcome;
    }
    // Nothing may leave a job unrecorded: it runs on a helper thread, where
    // even running out of memory must wait for its turn to be reported.
    try {
        Enterprise& enterprise = *slot;
        outcome.employer.registrationNumber = enterprise.registrationNumber;
        outcome.employer.name = enterprise.name;
        outcome.employer.insuredPersons =
            static_cast<std::int64_t>(enterprise.insuredPersons.size());
        outcome.employer.namedListPersons =
            static_cast<std::int64_t>(enterprise.beneficiaries.size());
        if (!enterprise.repeatedNumbers.empty()) {
            outcome.repeatedNumbers = std::move(enterprise.repeatedNumbers);
            slot.reset();
            return outcome;
        }
        const bool hasList = !enterprise.listFile.empty();
        ReconciliationResult result;
        // Corrective and pension data cover only some persons and days.
        result.correctivePensionMode = request.data == DataKind::CorrectivePension;
        if (hasList) {
            Reconcile(result, enterprise, request.year);
        } else {
            outcome.errorsFound = true;
        }
        // A red message in the protocol is an error as much as an error table.
        if (HasErrors(result, request.periodMode) || HasRedMessage(enterprise)) {
            outcome.errorsFound = true;
        }
        outcome.protocol = std::make_unique<ProtocolDraft>(request.protocolDir, protocols);
        outcome.employer.tally =
            WriteProtocolText(*outcome.protocol, request.periodMode, request.data, enterprise,
                              result, request.year, today);
        outcome.protocol->Finish();
    } catch (...) {
        outcome.laterFailure = std::current_exception();
        outcome.protocol.reset();
    }
    slot.reset();
    return outcome;
}

// Each path once, in the order first met: with one directory for both kinds
// of input a file that does not load is met twice.
void AddSkipped(std::vector<SkippedFile>& all, std::vector<SkippedFile>& more) {
    std::unordered_set<std::string> known;
    for (const SkippedFile& file : all) known.insert(file.path);
    for (SkippedFile& file : more) {
        if (known.insert(file.path).second) all.push_back(std::move(file));
    }
}

// Reading, reconciling and building the protocol text of the enterprises run
// two at a time; the files are written afterwards, in collection order. The
// outcome is that of doing one enterprise after the other: all reading comes
// before any protocol, so the first enterprise whose reading fails ends the
// run before a file is written; then protocols are written up to the first
// enterprise with repeated insurance numbers, whose page ends the run.
void RunEnterprises(const RunRequest& request, const ProgressCallback& progress, RunResult& run) {
    ProtocolNames names(request.year);
    // An error page ends the run: it is the one file returned, and the
    // employer it stands for is the last one counted.
    auto writePage = [&](ProtocolPage page, EmployerOutcome employer) {
        const std::string name = ClaimName(names, request.regNum, {}, run.notices);
        WriteProtocolFile(request.protocolDir, name, page.text);
        run.protocolFiles = {name};
        run.errorsFound = true;
        employer.status = EmployerOutcome::Status::ErrorPage;
        employer.protocolFile = name;
        employer.tally = std::move(page.tally);
        run.employers.push_back(std::move(employer));
    };
    EmployerOutcome requested;
    requested.registrationNumber = request.regNum;
    Report(progress, "Поиск файлов ИС...");
    // Each input file is parsed once, by discovery, which keeps what reading
    // it gives.
    auto contents = std::make_unique<FileContents>();
    std::optional<EnterpriseList> found = FindIndividualDataFiles(
        request.regNum, PathFromUtf8(request.individualDataDir), request.year, request.data,
        progress, run.skippedFiles, contents.get());

    if (!found) {
        writePage(BuildNoFilesPageText(request.data, request.periodMode, request.regNum,
                                       request.year, run.date),
                  requested);
        return;
    }
    if (found->empty()) {
        writePage(BuildNoSuitableFilesPageText(request.data, request.periodMode, request.regNum,
                                               request.year, run.date),
                  requested);
        return;
    }
    EnterpriseList& enterprises = *found;

    Report(progress, "Поиск файла Перечня...");
    std::vector<SkippedFile> skippedLists;
    FindListFiles(enterprises, PathFromUtf8(request.listDir), request.year, progress, skippedLists,
                  contents.get());
    AddSkipped(run.skippedFiles, skippedLists);

    // What names the protocols; the enterprises are released as they are done.
    std::vector<std::pair<std::string, std::string>> numbers;  // number, its first file
    numbers.reserve(enterprises.size());
    for (const auto& enterprise : enterprises) {
        numbers.emplace_back(enterprise->registrationNumber,
                             enterprise->individualDataFiles.front());
    }

    // Small protocols wait here for the end of the reading; large ones in
    // temporary files beside where they will be written. The protocols are
    // committed in groups, the disk waited for once per group; the batch is
    // made before any of them is written, so that its flushes answer for all.
    ContentStore protocols;
    SaveFileBatch batch(PathFromUtf8(request.protocolDir));
    std::vector<EnterpriseOutcome> outcomes(enterprises.size());
    RunInOrder<EnterpriseOutcome>(
        enterprises.size(),
        [&](std::size_t i) {
            return WorkOnEnterprise(request, enterprises[i], *contents, protocols, run.date);
        },
        [&](std::size_t i, EnterpriseOutcome outcome) { outcomes[i] = std::move(outcome); });
    // What is left of the records (files no enterprise took) goes now, before
    // the protocols are flushed to the disk: a flush of the whole file system
    // would otherwise write out their temporary file, to be removed unread.
    contents.reset();

    for (const EnterpriseOutcome& outcome : outcomes) {
        if (outcome.readFailure) std::rethrow_exception(outcome.readFailure);
    }
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EnterpriseOutcome& outcome = outcomes[i];
        if (!outcome.repeatedNumbers.empty()) {
            batch.Commit();
            // Repeated insurance numbers stop the whole run; protocols already
            // written stay on disk but are not returned.
            writePage(BuildRepeatedNumberPageText(request.data, request.periodMode, request.regNum,
                                                  request.year, outcome.repeatedNumbers, run.date),
                      std::move(outcome.employer));
            for (std::size_t later = i + 1; later < outcomes.size(); ++later) {
                EmployerOutcome unchecked;
                unchecked.status = EmployerOutcome::Status::NotChecked;
                unchecked.registrationNumber = numbers[later].first;
                unchecked.name = std::move(outcomes[later].employer.name);
                run.employers.push_back(std::move(unchecked));
            }
            return;
        }
        if (outcome.errorsFound) run.errorsFound = true;
        if (outcome.laterFailure) {
            batch.Commit();
            std::rethrow_exception(outcome.laterFailure);
        }
        // Named when written, so that the page of a run that stops takes its
        // usual name, not one an enterprise never written would have had.
        const std::string file = ClaimName(names, numbers[i].first, numbers[i].second, run.notices);
        std::unique_ptr<SaveFile> staged;
        try {
            staged = outcome.protocol->Stage(file);
        } catch (...) {
            // The protocols before it are written all the same.
            batch.Commit();
            throw;
        }
        batch.Add(std::move(staged));
        if (batch.Size() >= SaveFileBatch::kGroupSize) batch.Commit();
        outcome.protocol.reset();
        run.protocolFiles.push_back(file);
        outcome.employer.protocolFile = file;
        run.employers.push_back(std::move(outcome.employer));
    }
    batch.Commit();
}

}  // namespace

std::string FailureMessage(const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return kOutOfMemory;
    return failure.what();
}

RunResult Run(const RunRequest& request, const ProgressCallback& progress) {
    RunResult run;
    // One date for every page of the run.
    run.date = TodayText();
    RunEnterprises(request, progress, run);
    if (request.summary) {
        run.summaryFile =
            WriteSummary(request.protocolDir,
                         {request.year, request.periodMode, request.data, request.regNum, run.date},
                         run.employers);
    }
    return run;
}

}  // namespace veltran
