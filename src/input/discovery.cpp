#include "input/discovery.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "input/input_faults_testing.h"
#include "input/is_reader.h"
#include "input/list_reader.h"
#include "input/xml_load.h"
#include "records/failure.h"
#include "records/in_order.h"
#include "records/paths.h"
#include "records/system_error.h"
#include "records/text.h"

namespace veltran {

namespace {

constexpr const char* kFilesFound = "Найдены xml-файлы";
constexpr std::string_view kInitialList = "ИСХОДНЫЙ";

bool EndsWithXml(std::string_view name) {
    if (name.size() < 4) return false;
    std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] == 'x' || tail[1] == 'X') &&
           (tail[2] == 'm' || tail[2] == 'M') && (tail[3] == 'l' || tail[3] == 'L');
}

// Enterprises in collection order plus an index by registration number that
// always points at the first enterprise of that number, as FindEnterprise would.
struct Placement {
    EnterpriseList enterprises;
    std::unordered_map<std::string, Enterprise*> byRegNum;
};

// What one individual-data file says about itself, read on any thread.
struct IsFileFacts {
    bool loaded = false;  // the file was looked at (and is reported)
    bool qualifies = false;
    std::string regNum;
    std::string path;
    std::optional<std::string> nameOrg;  // nothing when it cannot be read
    std::optional<SkippedFile> problem;  // why a file that is not taken was passed over
    std::string content;                 // what reading it gives, kept when asked for
};

// Reads the facts of one loaded file. Any XmlError or other failure is left
// to the caller: such a file does not qualify.
void ExamineIsFile(IsFileFacts& facts, const std::string& runRegNum,
                   const std::filesystem::path& path, const XmlDocument& doc, int year,
                   DataKind kind) {
    const XmlNode root = doc.Root();
    const XmlNode regNumElement = root.FirstDescendant("РегистрационныйНомер");
    const XmlNode pack = root.FirstDescendant("ПачкаСЗВ4");
    if (root.FirstDescendant("ИС_СЗВ-4-1").IsNull()) {
        // A List beside the individual data (both directories may be one) is
        // no problem of this discovery.
        if (root.FirstDescendant("Перечень").IsNull()) {
            facts.problem = SkippedFile{Utf8FromPath(path), SkippedFile::Reason::NotIndividualData,
                                        "нет ни одной записи «ИС_СЗВ-4-1»"};
        }
        return;
    }

    // A missing pack fails here, which skips the file as its absence would.
    std::string correction;
    if (XmlNode kindElement = pack.Child("ВидКорректировки")) correction = kindElement.Text();
    if (kind == DataKind::Initial && !correction.empty()) return;

    auto notIndividualData = [&](std::string detail) {
        facts.problem = SkippedFile{Utf8FromPath(path), SkippedFile::Reason::NotIndividualData,
                                    std::move(detail)};
    };
    if (regNumElement.IsNull()) return notIndividualData("нет элемента «РегистрационныйНомер»");
    const XmlNode periodElement = pack.Child("РасчетныйПериод");
    if (periodElement.IsNull())
        return notIndividualData("нет элемента «ПачкаСЗВ4/РасчетныйПериод»");

    const std::string periodText = periodElement.Text();
    int fileYear = 0;
    if (!periodText.empty()) {
        std::optional<std::int32_t> parsed = ParseInt(periodText);
        if (!parsed) {
            return notIndividualData("«ПачкаСЗВ4/РасчетныйПериод»: \"" + periodText +
                                     "\" не является целым числом");
        }
        fileYear = *parsed;
    }
    const std::string dataType = pack.Child("ТипСведений").Text();

    if (fileYear != year) return;
    const bool qualifies = kind == DataKind::Initial
                               ? dataType == "ИСХОДНАЯ"
                               : dataType == "ПЕНСИОННАЯ" || correction == "КОРРЕКТИРУЮЩАЯ";
    if (!qualifies) return;

    std::string regNum = regNumElement.Text();
    std::string pathText = Utf8FromPath(path);
    if (!runRegNum.empty() && regNum != runRegNum) return;
    // Needed only by the file that opens an enterprise; a file that cannot
    // give it is skipped then.
    try {
        facts.nameOrg = root.FirstDescendant("НаименованиеОрганизации").Text();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        facts.nameOrg.reset();
        notIndividualData("нет элемента «НаименованиеОрганизации»");
    }
    facts.regNum = std::move(regNum);
    facts.path = std::move(pathText);
    facts.qualifies = true;
}

// Loads and examines the file `name` of `isDir`.
// With `keepContent`, a file that qualifies is read here too, the one time it
// is parsed.
IsFileFacts LoadIsFile(const std::filesystem::path& isDir, const std::string& name,
                       const std::string& runRegNum, int year, DataKind kind, bool keepContent) {
    IsFileFacts facts;
    const std::filesystem::path path = isDir / PathFromUtf8(name);
    try {
        const XmlDocument doc = LoadXmlDocument(path);
        facts.loaded = true;
        if (!doc.Loaded()) {
            facts.problem =
                SkippedFile{Utf8FromPath(path), SkippedFile::Reason::NotLoaded, doc.LoadError()};
        }
        ExamineIsFile(facts, runRegNum, path, doc, year, kind);
        if (facts.qualifies && keepContent) {
            facts.content = ReadIsFileContent(doc, facts.path, year);
        }
    } catch (const std::exception& error) {
        RethrowIfSystemFailure(Utf8FromPath(path));
        facts.qualifies = false;
        if (!facts.problem) {
            facts.problem = SkippedFile{Utf8FromPath(path), SkippedFile::Reason::NotIndividualData,
                                        error.what()};
        }
    }
    return facts;
}

// Places a qualifying file: into the enterprise of its number, or into a new
// enterprise at the end of the collection. Returns false when the file was
// passed over.
bool PlaceIsFile(Placement& placement, const std::string& runRegNum, IsFileFacts& facts) {
    if (!facts.qualifies) return false;
    Enterprise* enterprise = nullptr;
    if (!runRegNum.empty()) {
        if (!placement.enterprises.empty()) enterprise = placement.enterprises.front().get();
    } else if (auto found = placement.byRegNum.find(facts.regNum);
               found != placement.byRegNum.end()) {
        enterprise = found->second;
    }
    if (enterprise) {
        enterprise->individualDataFiles.push_back(std::move(facts.path));
        return true;
    }
    if (!facts.nameOrg) return false;  // a file that cannot name its enterprise opens none
    auto created = std::make_unique<Enterprise>();
    created->name = std::move(*facts.nameOrg);
    created->registrationNumber = facts.regNum;
    created->individualDataFiles.push_back(std::move(facts.path));
    placement.byRegNum.emplace(std::move(facts.regNum), created.get());
    placement.enterprises.push_back(std::move(created));
    return true;
}

// Files are loaded and examined two at a time; reports and placement follow
// in listing order, as if one file were done after the other.
std::optional<EnterpriseList> FindFiles(const std::string& regNum,
                                        const std::filesystem::path& isDir, int year, DataKind kind,
                                        const ProgressCallback& progress,
                                        std::vector<SkippedFile>& skipped, FileContents* contents) {
    std::vector<std::string> names;
    if (!ListXmlFiles(isDir, names)) return std::nullopt;
    Report(progress, kFilesFound);
    Placement placement;
    const int count = static_cast<int>(names.size());
    RunInOrder<IsFileFacts>(
        names.size(),
        [&](std::size_t i) {
            return LoadIsFile(isDir, names[i], regNum, year, kind, contents != nullptr);
        },
        [&](std::size_t i, IsFileFacts facts) {
            if (!facts.loaded) return;
            // The caller's own failure ends the run; it says nothing of the file.
            Report(progress, {0, count, static_cast<int>(i), "Поиск ИС: " + names[i]});
            try {
                const std::string path = facts.path;
                if (PlaceIsFile(placement, regNum, facts)) {
                    if (contents) contents->PutIndividualData(path, facts.content);
                } else if (facts.problem) {
                    skipped.push_back(std::move(*facts.problem));
                }
            } catch (const std::exception&) {
                RethrowIfSystemFailure(Utf8FromPath(isDir / PathFromUtf8(names[i])));
                // A file that cannot be examined is not one of the run's files.
            }
        });
    return std::move(placement.enterprises);
}

// Registration number and type of one "Перечень" element.
struct ListHeader {
    std::string regNum;
    std::string type;
};

// The "Перечень" headers of one List file, read on any thread. Reading stops
// at the first broken "Перечень": the headers before it still count, the rest
// of the file is never looked at.
struct ListFileFacts {
    bool loaded = false;    // the file was looked at (and is reported)
    bool examined = false;  // its "Перечень" elements could be listed
    std::vector<ListHeader> headers;
    bool broken = false;
    std::optional<SkippedFile> problem;
    // What reading it gives each registration number an initial List of the
    // file names, of those the run's enterprises have, when asked for.
    std::vector<std::pair<std::string, std::string>> contents;
};

// What the List file gives each number the run may choose it for, as
// records: they are made compact once the document is gone.
std::vector<std::pair<std::string, ListContent>> ReadListContents(
    const ListFileFacts& facts, XmlDocument& doc, const std::string& path,
    const std::unordered_set<std::string>& regNums, int year) {
    std::vector<std::pair<std::string, ListContent>> contents;
    std::unordered_set<std::string> read;
    std::optional<ListFileIndex> index;
    for (const ListHeader& header : facts.headers) {
        if (header.type != kInitialList || !regNums.count(header.regNum)) continue;
        if (!read.insert(header.regNum).second) continue;
        if (!index) index.emplace(doc);
        contents.emplace_back(header.regNum,
                              ReadListContent(doc, path, header.regNum, year, *index));
    }
    return contents;
}

// With `regNums`, the file is read for those numbers too, the one time it is
// parsed.
ListFileFacts LoadListFile(const std::filesystem::path& listDir, const std::string& name,
                           const std::unordered_set<std::string>* regNums, int year) {
    ListFileFacts facts;
    const std::filesystem::path path = listDir / PathFromUtf8(name);
    try {
        std::vector<std::pair<std::string, ListContent>> contents;
        {
            XmlDocument doc = LoadXmlDocument(path);
            facts.loaded = true;
            if (!doc.Loaded()) {
                facts.problem = SkippedFile{Utf8FromPath(path), SkippedFile::Reason::NotLoaded,
                                            doc.LoadError()};
            }
            const std::vector<XmlNode> lists = doc.Root().Descendants("Перечень");
            facts.headers.reserve(lists.size());
            for (const XmlNode& list : lists) {
                try {
                    ListHeader header;
                    header.regNum = list.FirstChildNode().RequiredAttribute("РегНомер");
                    header.type = list.RequiredAttribute("Тип");
                    facts.headers.push_back(std::move(header));
                } catch (const XmlError& error) {
                    facts.broken = true;
                    facts.problem = SkippedFile{Utf8FromPath(path), SkippedFile::Reason::BrokenList,
                                                std::string("«Перечень» №") +
                                                    std::to_string(facts.headers.size() + 1) +
                                                    ": " + error.what()};
                    break;
                }
            }
            facts.examined = true;
            if (regNums)
                contents = ReadListContents(facts, doc, Utf8FromPath(path), *regNums, year);
        }
        // The document, the largest thing a run holds, is gone before the
        // records are made compact.
        facts.contents.reserve(contents.size());
        for (auto& [regNum, content] : contents) {
            facts.contents.emplace_back(regNum, Serialize(content));
            content = ListContent();
        }
    } catch (const std::exception&) {
        RethrowIfSystemFailure(Utf8FromPath(path));
        facts.headers.clear();
        facts.examined = false;
    }
    return facts;
}

// Applies one List file's headers to every enterprise. The headers are those
// the enterprise loop would ask for, in its order; that loop is the same for
// every enterprise, so the first enterprise meets a broken element before any
// other enterprise is seen.
void ApplyListFile(EnterpriseList& enterprises, const std::filesystem::path& path,
                   const std::string& name, const ListFileFacts& facts) {
    if (!facts.examined) return;
    // Each number's headers in file order: a List file may hold thousands of
    // employers, and a run as many.
    std::unordered_map<std::string_view, std::vector<const ListHeader*>> headersOf;
    for (const ListHeader& header : facts.headers) headersOf[header.regNum].push_back(&header);
    for (auto& enterprise : enterprises) {
        const auto found = headersOf.find(enterprise->registrationNumber);
        if (found == headersOf.end()) {
            if (facts.broken) return;
            continue;
        }
        for (const ListHeader* headerOfNumber : found->second) {
            const ListHeader& header = *headerOfNumber;
            if (header.type == kInitialList) {
                if (enterprise->listFile.empty()) {
                    enterprise->listFile = Utf8FromPath(path);
                } else {
                    enterprise->secondListFound = true;
                }
            } else if (header.type == "КОРРЕКТИРУЮЩИЙ") {
                AddMessage(*enterprise, MessageLevel::Warning,
                           "Внимание! КОРРЕКТИРУЮЩИЙ тип Перечня! " + name);
            }
        }
        if (facts.broken) return;
    }
}

}  // namespace

bool ListXmlFiles(const std::filesystem::path& dir, std::vector<std::string>& names) {
    names.clear();
    const auto fail = [&](const std::error_code& error) {
        names.clear();
        throw SystemFailure("Каталог " + Utf8FromPath(dir) +
                            " не читается: " + SystemErrorText(error));
    };
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    // A signal can interrupt opening a directory of a network share.
    for (int retry = 0; ec == std::errc::interrupted && retry < 100; ++retry) {
        it = std::filesystem::directory_iterator(dir, ec);
    }
    if (const int fault = InjectedInputFault(dir, InputStep::OpenDirectory)) {
        ec.assign(fault, std::generic_category());
    }
    if (ec) {
        // A missing or unreadable directory is as good as an empty one; the
        // system failing says nothing of the directory.
        if (IsSystemFailure(ec)) fail(ec);
        return false;
    }
    for (const std::filesystem::directory_iterator end; it != end;) {
        std::string name = Utf8FromPath(it->path().filename());
        if (EndsWithXml(name)) names.push_back(std::move(name));
        it.increment(ec);
        if (const int fault = InjectedInputFault(dir, InputStep::NextEntry)) {
            ec.assign(fault, std::generic_category());
        }
        // Only part of the entries is known: neither the directory nor empty.
        if (ec) fail(ec);
    }
    std::sort(names.begin(), names.end());
    return !names.empty();
}

Enterprise* FindEnterprise(const std::string& regNum, const EnterpriseList& enterprises) {
    for (const auto& enterprise : enterprises) {
        if (enterprise->registrationNumber == regNum) return enterprise.get();
    }
    return nullptr;
}

std::optional<EnterpriseList> FindIndividualDataFiles(
    const std::string& regNum, const std::filesystem::path& isDir, int year, DataKind kind,
    const ProgressCallback& progress, std::vector<SkippedFile>& skipped, FileContents* contents) {
    return FindFiles(regNum, isDir, year, kind, progress, skipped, contents);
}

void FindListFiles(EnterpriseList& enterprises, const std::filesystem::path& listDir, int year,
                   const ProgressCallback& progress, std::vector<SkippedFile>& skipped,
                   FileContents* contents) {
    std::vector<std::string> names;
    if (!ListXmlFiles(listDir, names)) return;
    std::unordered_set<std::string> regNums;
    for (const auto& enterprise : enterprises) regNums.insert(enterprise->registrationNumber);
    Report(progress, kFilesFound);
    const int count = static_cast<int>(names.size());
    // Files are loaded two at a time; reports and their effect on the
    // enterprises follow in listing order.
    RunInOrder<ListFileFacts>(
        names.size(),
        [&](std::size_t i) {
            return LoadListFile(listDir, names[i], contents ? &regNums : nullptr, year);
        },
        [&](std::size_t i, const ListFileFacts& facts) {
            if (!facts.loaded) return;
            Report(progress, {0, count, static_cast<int>(i), "Поиск Перечня: " + names[i]});
            try {
                if (facts.problem) skipped.push_back(*facts.problem);
                const std::filesystem::path path = listDir / PathFromUtf8(names[i]);
                ApplyListFile(enterprises, path, names[i], facts);
                for (const auto& [regNum, content] : facts.contents) {
                    contents->PutList(Utf8FromPath(path), regNum, content);
                }
            } catch (const std::exception&) {
                RethrowIfSystemFailure(Utf8FromPath(listDir / PathFromUtf8(names[i])));
                // A List file that cannot be examined is passed over.
            }
        });
}

}  // namespace veltran
