/*
 * Builds veltran-cli's --json document: a header shared by success and failure, then, for a
 * finished run, its settings, the summary path, one object per employer, and the skipped files and
 * notices. Enum values become fixed English names and paths become absolute. The ordered_json type
 * keeps keys in the order they are set. Text formats the result with two-space indentation and a
 * closing newline.
 */
#include "cli/results_json.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "records/paths.h"
#include "veltran/version.h"

namespace veltran::cli {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The stable names scripts read; never the Russian texts of the protocol.
const char* ReasonName(SkippedFile::Reason reason) {
    // Each of these switches returns "unknown" for a value outside its cases instead of failing.
    switch (reason) {
        case SkippedFile::Reason::NotLoaded:
            return "not_loaded";
        case SkippedFile::Reason::NotIndividualData:
            return "not_individual_data";
        case SkippedFile::Reason::BrokenList:
            return "broken_list";
    }
    return "unknown";
}

const char* PeriodModeName(PeriodMode mode) {
    switch (mode) {
        case PeriodMode::Boundary:
            return "bound";
        case PeriodMode::Actual:
            return "fact";
        case PeriodMode::Neither:
            return "neither";
    }
    return "unknown";
}

const char* StatusName(EmployerOutcome::Status status) {
    switch (status) {
        case EmployerOutcome::Status::Protocol:
            return "protocol";
        case EmployerOutcome::Status::ErrorPage:
            return "error_page";
        case EmployerOutcome::Status::NotChecked:
            return "not_checked";
    }
    return "unknown";
}

std::string AbsolutePath(const std::string& path) {
    return Utf8FromPath(fs::absolute(PathFromUtf8(path)));
}

// The four header fields that both ResultsJson and FailureJson start with, so a script finds
// exit_status either way.
Json Document(int exitStatus) {
    Json doc;
    doc["schema_version"] = kResultsSchemaVersion;
    doc["program"] = "veltran-cli";
    doc["version"] = kVersion;
    doc["exit_status"] = exitStatus;
    return doc;
}

Json Employer(const EmployerOutcome& e, const fs::path& dir) {
    Json j;
    j["registration_number"] = e.registrationNumber;
    j["name"] = e.name;
    j["status"] = StatusName(e.status);
    // NotChecked employers get null for the protocol path and for every count; the others get the
    // protocol as an absolute path under the protocol directory.
    const bool counted = e.status != EmployerOutcome::Status::NotChecked;
    j["protocol"] = counted ? Json(Utf8FromPath(dir / PathFromUtf8(e.protocolFile))) : Json();
    j["error_page"] = e.status == EmployerOutcome::Status::ErrorPage;
    j["error_page_title"] =
        e.status == EmployerOutcome::Status::ErrorPage ? Json(e.tally.errorPageTitle) : Json();
    // An employer not checked has no counts at all, which is not zero.
    auto count = [counted](std::int64_t n) { return counted ? Json(n) : Json(); };
    j["insured_persons"] = count(e.insuredPersons);
    j["named_list_persons"] = count(e.namedListPersons);
    j["errors"] = count(e.tally.Errors());
    j["warnings"] = count(e.tally.Warnings());
    j["red_messages"] = count(e.tally.redMessages);
    j["blue_messages"] = count(e.tally.blueMessages);
    Json tables = Json::object();
    // Keyed by table name; a name that occurs twice keeps its last count.
    for (const TableTotal& t : e.tally.tables) tables[t.table] = t.count;
    j["tables"] = std::move(tables);
    return j;
}

// Non-ASCII text is written as UTF-8 rather than escaped, and invalid bytes become U+FFFD instead
// of making dump throw.
std::string Text(const Json& doc) {
    // Paths come from the file system and may hold bytes that are no UTF-8.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string ResultsJson(const RunRequest& request, const RunResult& result, int exitStatus) {
    // Made absolute once; the summary and each employer's protocol are joined onto it.
    const fs::path dir = fs::absolute(PathFromUtf8(request.protocolDir));
    Json doc = Document(exitStatus);
    doc["errors_found"] = result.errorsFound;
    Json& run = doc["run"];
    run["year"] = request.year;
    run["period_mode"] = PeriodModeName(request.periodMode);
    run["data"] = request.data == DataKind::CorrectivePension ? "corrective_pension" : "initial";
    // null when no number was given, that is, when every registration number was run.
    run["registration_number"] = request.regNum.empty() ? Json() : Json(request.regNum);
    run["date"] = result.date;
    run["list_dir"] = AbsolutePath(request.listDir);
    run["individual_data_dir"] = AbsolutePath(request.individualDataDir);
    run["protocol_dir"] = Utf8FromPath(dir);
    doc["summary"] = result.summaryFile.empty()
                         ? Json()
                         : Json(Utf8FromPath(dir / PathFromUtf8(result.summaryFile)));
    // The assignment yields the array now held in doc, so the pushes below add to the document
    // itself.
    Json& employers = doc["employers"] = Json::array();
    for (const EmployerOutcome& e : result.employers) employers.push_back(Employer(e, dir));
    Json& skipped = doc["skipped_files"] = Json::array();
    for (const SkippedFile& file : result.skippedFiles) {
        skipped.push_back(
            {{"path", file.path}, {"reason", ReasonName(file.reason)}, {"detail", file.detail}});
    }
    doc["notices"] = result.notices;
    return Text(doc);
}

std::string FailureJson(const std::string& message, int exitStatus) {
    Json doc = Document(exitStatus);
    doc["error"] = message;
    return Text(doc);
}

}  // namespace veltran::cli
