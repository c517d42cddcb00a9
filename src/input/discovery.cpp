#include "input/discovery.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "input/xml.h"
#include "records/text.h"

namespace veltran {

namespace {

constexpr const char* kFilesFound = "Найдены xml-файлы";

// Paths and file names travel as UTF-8 text whatever the platform's own
// narrow encoding is.
std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

bool EndsWithXml(std::string_view name) {
    if (name.size() < 4) return false;
    std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] == 'x' || tail[1] == 'X') &&
           (tail[2] == 'm' || tail[2] == 'M') && (tail[3] == 'l' || tail[3] == 'L');
}

// Which individual-data files a mode takes.
enum class DataKind { Initial, KorrPens };

// Enterprises in collection order plus an index by registration number that
// always points at the first enterprise of that number, as FindPredpr would.
struct Placement {
    EnterpriseList enterprises;
    std::unordered_map<std::string, TPredpr*> byRegNum;
};

void OpenEnterprise(Placement& placement, const XmlNode& root, const std::string& regNum,
                    std::string path) {
    auto predpr = std::make_unique<TPredpr>();
    predpr->NameOrg = root.FirstDescendant("НаименованиеОрганизации").Text();
    predpr->RegNum = regNum;
    predpr->FilesIS.push_back(std::move(path));
    placement.byRegNum.emplace(regNum, predpr.get());
    placement.enterprises.push_back(std::move(predpr));
}

// Examines one individual-data file and places it when it qualifies. Any
// XmlError or other failure is left to the caller, which skips the file.
void ExamineIsFile(Placement& placement, const std::string& runRegNum,
                   const std::filesystem::path& path, const XmlDocument& doc, int year,
                   DataKind kind) {
    const XmlNode root = doc.Root();
    const XmlNode regNumElement = root.FirstDescendant("РегистрационныйНомер");
    const XmlNode pack = root.FirstDescendant("ПачкаСЗВ4");
    if (root.FirstDescendant("ИС_СЗВ-4-1").IsNull()) return;

    // A missing pack fails here, which skips the file as its absence would.
    std::string correction;
    if (XmlNode kindElement = pack.Child("ВидКорректировки")) correction = kindElement.Text();
    if (kind == DataKind::Initial && !correction.empty()) return;

    if (pack.IsNull() || regNumElement.IsNull()) return;
    const XmlNode periodElement = pack.Child("РасчетныйПериод");
    if (periodElement.IsNull()) return;

    const std::string periodText = periodElement.Text();
    int fileYear = 0;
    if (!periodText.empty()) {
        std::optional<std::int32_t> parsed = ParseInt(periodText);
        if (!parsed) return;
        fileYear = *parsed;
    }
    const std::string dataType = pack.Child("ТипСведений").Text();

    if (fileYear != year) return;
    const bool qualifies = kind == DataKind::Initial
                               ? dataType == "ИСХОДНАЯ"
                               : dataType == "ПЕНСИОННАЯ" || correction == "КОРРЕКТИРУЮЩАЯ";
    if (!qualifies) return;

    const std::string regNum = regNumElement.Text();
    std::string pathText = Utf8FromPath(path);
    if (!runRegNum.empty()) {
        if (regNum != runRegNum) return;
        if (placement.enterprises.empty()) {
            OpenEnterprise(placement, root, regNum, std::move(pathText));
        } else {
            placement.enterprises.front()->FilesIS.push_back(std::move(pathText));
        }
        return;
    }
    auto found = placement.byRegNum.find(regNum);
    if (found != placement.byRegNum.end()) {
        found->second->FilesIS.push_back(std::move(pathText));
    } else {
        OpenEnterprise(placement, root, regNum, std::move(pathText));
    }
}

std::optional<EnterpriseList> FindFiles(const std::string& regNum,
                                        const std::filesystem::path& isDir, int year,
                                        ProgressCallback callback, void* sink, DataKind kind) {
    std::vector<std::string> names;
    if (!ListXmlFiles(isDir, names)) return std::nullopt;
    Report(callback, sink, 0, 0, 0, kFilesFound);
    Placement placement;
    const int count = static_cast<int>(names.size());
    for (int i = 0; i < count; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        try {
            const std::filesystem::path path = isDir / PathFromUtf8(name);
            const XmlDocument doc = LoadXmlDocument(path);
            Report(callback, sink, 0, count, i, "Поиск ИС: " + name);
            ExamineIsFile(placement, regNum, path, doc, year, kind);
        } catch (const std::exception&) {
            // A file that cannot be examined is not one of the run's files.
        }
    }
    return std::move(placement.enterprises);
}

// Registration number and type of one "Перечень" element.
struct ListHeader {
    std::string regNum;
    std::string type;
};

// Examines one List file for every enterprise. Reading stops at the first
// broken "Перечень": what earlier elements did to the enterprises stays, the
// rest of the file is never looked at.
void ExamineListFile(EnterpriseList& enterprises, const std::filesystem::path& path,
                     const std::string& name, const XmlDocument& doc) {
    const std::vector<XmlNode> lists = doc.Root().Descendants("Перечень");
    if (lists.empty() || enterprises.empty()) return;

    // Headers are read once, in the order the enterprise loop would first
    // ask for them; that loop is the same for every enterprise, so the first
    // enterprise meets a broken element before any other enterprise is seen.
    std::vector<ListHeader> headers;
    headers.reserve(lists.size());
    bool broken = false;
    for (const XmlNode& list : lists) {
        try {
            ListHeader header;
            header.regNum = list.FirstChildNode().RequiredAttribute("РегНомер");
            header.type = list.RequiredAttribute("Тип");
            headers.push_back(std::move(header));
        } catch (const XmlError&) {
            broken = true;
            break;
        }
    }

    for (auto& predpr : enterprises) {
        for (const ListHeader& header : headers) {
            if (header.regNum != predpr->RegNum) continue;
            if (header.type == "ИСХОДНЫЙ") {
                if (predpr->FilePerech.empty()) {
                    predpr->FilePerech = Utf8FromPath(path);
                } else {
                    predpr->DoublePerech = true;
                }
            } else if (header.type == "КОРРЕКТИРУЮЩИЙ") {
                AddError(*predpr, "blue", "Внимание! КОРРЕКТИРУЮЩИЙ тип Перечня! " + name);
            }
        }
        if (broken) return;
    }
}

}  // namespace

bool ListXmlFiles(const std::filesystem::path& dir, std::vector<std::string>& names) {
    names.clear();
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return false;
    for (const std::filesystem::directory_iterator end; it != end;) {
        std::string name = Utf8FromPath(it->path().filename());
        if (EndsWithXml(name)) names.push_back(std::move(name));
        it.increment(ec);
        if (ec) {
            names.clear();
            return false;
        }
    }
    std::sort(names.begin(), names.end());
    return !names.empty();
}

TPredpr* FindPredpr(const std::string& regNum, const EnterpriseList& enterprises) {
    for (const auto& predpr : enterprises) {
        if (predpr->RegNum == regNum) return predpr.get();
    }
    return nullptr;
}

std::optional<EnterpriseList> FindIsFiles(const std::string& regNum,
                                          const std::filesystem::path& isDir, int year,
                                          ProgressCallback callback, void* sink) {
    return FindFiles(regNum, isDir, year, callback, sink, DataKind::Initial);
}

std::optional<EnterpriseList> FindKorrPensIsFiles(const std::string& regNum,
                                                  const std::filesystem::path& isDir, int year,
                                                  ProgressCallback callback, void* sink) {
    return FindFiles(regNum, isDir, year, callback, sink, DataKind::KorrPens);
}

void FindListFiles(EnterpriseList& enterprises, const std::filesystem::path& listDir,
                   ProgressCallback callback, void* sink) {
    std::vector<std::string> names;
    if (!ListXmlFiles(listDir, names)) return;
    Report(callback, sink, 0, 0, 0, kFilesFound);
    const int count = static_cast<int>(names.size());
    for (int i = 0; i < count; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        try {
            const std::filesystem::path path = listDir / PathFromUtf8(name);
            const XmlDocument doc = LoadXmlDocument(path);
            Report(callback, sink, 0, count, i, "Поиск Перечня: " + name);
            ExamineListFile(enterprises, path, name, doc);
        } catch (const std::exception&) {
            // A List file that cannot be examined is passed over.
        }
    }
}

}  // namespace veltran
