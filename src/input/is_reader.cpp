#include "input/is_reader.h"

#include <algorithm>
#include <array>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "input/is_reader_steps.h"
#include "input/xml_load.h"
#include "records/codes.h"
#include "records/failure.h"
#include "records/paths.h"
#include "records/text.h"

namespace veltran {

namespace {

// --- Failures ---------------------------------------------------------------

std::string Where(const RecordPlace& place) {
    std::string where = "Файл " + place.file;
    if (place.position > 0) {
        where += ", запись ИС_СЗВ-4-1 №" + std::to_string(place.position);
        if (place.numberInPack) where += ", НомерВпачке " + *place.numberInPack;
    }
    return where;
}

[[noreturn]] void FailValue(const RecordPlace& place, std::string_view element,
                            std::string_view value, std::string_view problem) {
    throw RunFailure(Where(place) + ": элемент «" + std::string(element) + "»: \"" +
                     std::string(value) + "\" " + std::string(problem));
}

[[noreturn]] void FailMissing(const RecordPlace& place, std::string_view element) {
    throw RunFailure(Where(place) + ": нет элемента «" + std::string(element) + "»");
}

Date ToDate(const std::string& text, std::string_view element, const RecordPlace& place) {
    auto date = ParseDate(text);
    if (!date) FailValue(place, element, text, "не является датой");
    return *date;
}

std::int32_t ToInt(const std::string& text, std::string_view element, const RecordPlace& place) {
    auto value = ParseInt(text);
    if (!value) FailValue(place, element, text, "не является целым числом");
    return *value;
}

double ToDecimal(const std::string& text, std::string_view element, const RecordPlace& place) {
    auto value = ParseDecimal(text);
    if (!value) FailValue(place, element, text, "не является десятичным числом");
    return *value;
}

// The value of a required element, `path` naming it when it is missing.
std::string RequiredText(const XmlNode& element, std::string_view path, const RecordPlace& place) {
    if (!element) FailMissing(place, path);
    return element.Text();
}

// --- Codes ------------------------------------------------------------------

// A rate share of 0 means "full days" unless the basis is one of the
// rate-only long-service families, where it means "no days".
double WeightFactor(double rate, const std::string& basis) {
    if (rate != 0) return rate;
    return IsRateOnlyBasis(basis) ? 0 : 1.0;
}

void SortCodes(std::vector<std::string>& codes) {
    std::stable_sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
        return CompareBasisCodes(a, b) < 0;
    });
}

// The codes sorted, the non-empty ones joined with ",". Duplicates stay.
std::string JoinCodes(const std::vector<std::string>& written) {
    // Nearly always a single code: nothing to order.
    const std::string* single = nullptr;
    std::size_t nonEmpty = 0;
    for (const auto& code : written) {
        if (!code.empty() && ++nonEmpty == 1) single = &code;
    }
    if (nonEmpty <= 1) return single ? *single : std::string();
    std::vector<std::string> codes = written;
    SortCodes(codes);
    std::string joined;
    for (const auto& code : codes) {
        if (code.empty()) continue;
        if (!joined.empty()) joined += ',';
        joined += code;
    }
    return joined;
}

// --- One record -------------------------------------------------------------

// The state of reading one "ИС_СЗВ-4-1" record: the person-level marks and
// texts span all its periods, the rest is reset for each "ПериодРаботы".
class RecordReader {
public:
    RecordReader(Person& person, std::optional<HoursWarning>& warning28, const RecordPlace& place)
        : person_(person), warning28_(warning28), place_(place) {}

    void Read(const XmlNode& record, std::vector<AdditionalInfoWarning>& warnings);

private:
    // Values of one additional line.
    struct Line {
        std::string conditionsCode;
        std::string position;
        std::string longServiceCode;
        double rate = 0;
        std::string maternity, children, seasonal, penal;
    };

    void ReadUnpaidLeave(const XmlNode& leave);
    void ReadPeriod(const XmlNode& period);
    void ReadMainLine(const XmlNode& features);
    void ReadAdditionalLine(const XmlNode& features);
    void RecordHours(const XmlNode& longService);
    void SplitOff(const Line& line, const std::string& basis);
    void AddMainPeriod();

    Date StartDate() const { return ToDate(start_, "ДатаНачалаПериода", place_); }
    Date EndDate() const { return ToDate(end_, "ДатаКонцаПериода", place_); }

    void AddCode(const std::string& code) {
        codes_.push_back(code);
        if (!codeSet_.empty()) {
            codeSet_.insert(code);
        } else if (codes_.size() > kListedByScan) {
            codeSet_.insert(codes_.begin(), codes_.end());
        }
    }

    // Whether the period's code list holds the code: a few codes are
    // searched, many looked up.
    bool Listed(const std::string& code) const {
        if (codeSet_.empty()) return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
        return codeSet_.count(code) > 0;
    }
    static constexpr std::size_t kListedByScan = 8;

    Person& person_;
    std::optional<HoursWarning>& warning28_;
    const RecordPlace& place_;

    // Per record.
    std::string unpaidLeave_;
    std::string maternity_, children_, seasonal_, penal_;
    std::string noCode_;
    bool codeListSeen_ = false;

    // Per work period.
    std::string start_, end_;
    std::vector<std::string> codes_;
    // The same codes as a set once there are many: a period may carry any
    // number of additional lines, and each line asks whether its code is
    // already listed.
    std::unordered_set<std::string> codeSet_;
    std::string mainConditionsCode_;
    std::string mainLongServiceCode_;
    std::string position_;
    double rate_ = 0;
    std::string calendarMonths_, calendarDays_;
};

void RecordReader::Read(const XmlNode& record, std::vector<AdditionalInfoWarning>& warnings) {
    person_.periods.clear();
    const auto [leave, all] = record.FirstChildren({"АдминистративныйОтпуск", "ВсеПериодыРаботы"});
    if (leave) ReadUnpaidLeave(leave);

    if (all) {
        for (XmlNode period = all.Child("ПериодРаботы"); period;
             period = period.NextSibling("ПериодРаботы")) {
            ReadPeriod(period);
        }
    }

    if (person_.periods.empty()) return;
    if (children_.empty() && maternity_.empty() && seasonal_.empty() && unpaidLeave_.empty() &&
        penal_.empty() && noCode_.empty()) {
        return;
    }
    warnings.push_back(MakeAdditionalInfoWarning(person_, children_, maternity_, seasonal_,
                                                 unpaidLeave_, penal_, noCode_));
}

// Years, months and days of unpaid leave; "0" and empty mean none.
void RecordReader::ReadUnpaidLeave(const XmlNode& leave) {
    const auto parts = leave.FirstChildren({"ВсеГоды", "ВсеМесяцы", "ВсеДни"});
    auto part = [&](std::size_t index) -> std::string {
        if (!parts[index]) return {};
        std::string value = parts[index].Text();
        return value == "0" ? std::string() : value;
    };
    if (auto years = part(0); !years.empty()) unpaidLeave_ = years + "г.";
    if (auto months = part(1); !months.empty()) unpaidLeave_ += " " + months + "м.";
    if (auto days = part(2); !days.empty()) unpaidLeave_ += " " + days + "д.";
}

void RecordReader::ReadPeriod(const XmlNode& period) {
    rate_ = 0;
    position_.clear();
    mainConditionsCode_.clear();
    mainLongServiceCode_.clear();
    start_.clear();
    end_.clear();
    calendarMonths_.clear();
    calendarDays_.clear();

    const auto [main, extra] = period.FirstChildren({"ОсновнаяСтрока", "ДополнительныеСтроки"});
    if (!main) FailMissing(place_, "ПериодРаботы/ОсновнаяСтрока");
    const auto [startNode, endNode, features] =
        main.FirstChildren({"ДатаНачалаПериода", "ДатаКонцаПериода", "ОсобенностиУчета"});
    if (!startNode || !endNode) return;  // a period without both dates is skipped whole
    start_ = startNode.Text();
    end_ = endNode.Text();

    codes_.clear();
    codeSet_.clear();
    if (features) ReadMainLine(features);

    if (extra) {
        for (XmlNode line = extra.Child("ОсобенностиУчета"); line;
             line = line.NextSibling("ОсобенностиУчета")) {
            ReadAdditionalLine(line);
        }
    }

    AddMainPeriod();
    if (codes_.empty()) noCode_ += start_ + " - " + end_ + " ";
}

// What one "ОсобенностиУчета" line says, as written. The main line and the
// additional lines of a work period carry the same elements; what is done with
// them differs. Nothing is converted here, so that a value that does not
// convert fails where its line is taken.
struct LineFeatures {
    std::string conditionsCode;  // ОсобыеУсловияТруда/ОснованиеОУТ
    std::string position;  // ОсобыеУсловияТруда/ПозицияСписка, upper-cased;
                           // read with a conditions code only
    std::string longServiceCode;  // ВыслугаЛет/ОснованиеВЛ
    std::optional<std::string> rateText;  // ВыслугаЛет/ДоляСтавки; with a long-service code only
    XmlNode longService;       // ВыслугаЛет, whose hours the hours code reports
    std::string mark;          // ДекретДети
    std::string serviceBasis;  // ИсчисляемыйСтаж/ОснованиеИС
    std::optional<std::string> calendarMonths;  // ИсчисляемыйСтаж/ВыработкаКалендарная/ВсеМесяцы
    std::optional<std::string> calendarDays;  // .../ВсеДни; both "0" when written empty
};

LineFeatures ReadLineFeatures(const XmlNode& features) {
    LineFeatures line;
    const auto [conditions, longService, mark, service] = features.FirstChildren(
        {"ОсобыеУсловияТруда", "ВыслугаЛет", "ДекретДети", "ИсчисляемыйСтаж"});
    if (conditions) {
        const auto [code, position] = conditions.FirstChildren({"ОснованиеОУТ", "ПозицияСписка"});
        if (code) {
            line.conditionsCode = code.Text();
            if (!line.conditionsCode.empty() && position) line.position = UpperRu(position.Text());
        }
    }
    line.longService = longService;
    if (longService) {
        const auto [code, share] = longService.FirstChildren({"ОснованиеВЛ", "ДоляСтавки"});
        if (code) {
            line.longServiceCode = code.Text();
            if (!line.longServiceCode.empty() && share) line.rateText = share.Text();
        }
    }
    if (mark) line.mark = mark.Text();
    if (service) {
        const auto [basis, calendar] =
            service.FirstChildren({"ОснованиеИС", "ВыработкаКалендарная"});
        if (basis) line.serviceBasis = basis.Text();
        if (calendar) {
            auto count = [](const XmlNode& node) {
                std::string value = node.Text();
                return value.empty() ? std::string("0") : value;
            };
            const auto [months, days] = calendar.FirstChildren({"ВсеМесяцы", "ВсеДни"});
            if (months) line.calendarMonths = count(months);
            if (days) line.calendarDays = count(days);
        }
    }
    return line;
}

void RecordReader::ReadMainLine(const XmlNode& features) {
    const LineFeatures line = ReadLineFeatures(features);
    mainConditionsCode_ = line.conditionsCode;
    if (!mainConditionsCode_.empty()) {
        AddCode(mainConditionsCode_);
        position_ = line.position;
    }
    mainLongServiceCode_ = line.longServiceCode;
    if (!mainLongServiceCode_.empty()) {
        AddCode(mainLongServiceCode_);
        if (line.rateText) rate_ = ToDecimal(*line.rateText, "ДоляСтавки", place_);
    }
    if (mainLongServiceCode_ == kHoursCode) {
        rate_ = 1.0;
        RecordHours(line.longService);
    }
    if (line.mark == "ДЕКРЕТ") maternity_ = "ДЕКРЕТ";
    if (line.mark == "ДЕТИ") children_ = "ДЕТИ";
    if (line.serviceBasis == "СЕЗОН") seasonal_ = "СЕЗОН";
    if (line.serviceBasis == "УИК104") penal_ = "УИК104";
    if (line.calendarMonths) calendarMonths_ = *line.calendarMonths;
    if (line.calendarDays) calendarDays_ = *line.calendarDays;
}

// One additional line: merged into the main period of its "ПериодРаботы", or
// split off into a period of its own when its position or long-service code
// cannot share that period.
void RecordReader::ReadAdditionalLine(const XmlNode& features) {
    const LineFeatures read = ReadLineFeatures(features);
    Line line;
    line.conditionsCode = read.conditionsCode;
    line.position = read.position;
    line.longServiceCode = read.longServiceCode;
    if (!line.longServiceCode.empty() && read.rateText) {
        line.rate = ToDecimal(*read.rateText, "ДоляСтавки", place_);
    }
    if (line.longServiceCode == kHoursCode) {
        line.rate = 1.0;
        RecordHours(read.longService);
    }
    if (read.mark == "ДЕКРЕТ") line.maternity = "ДЕКРЕТ";
    if (read.mark == "ДЕТИ") line.children = "ДЕТИ";
    // Work in the penal system is marked "УИК" here, "УИК104" on a main line.
    if (read.serviceBasis == "СЕЗОН") line.seasonal = "СЕЗОН";
    if (read.serviceBasis == "УИК") line.penal = "УИК";

    // Until some line of the record met a non-empty code list, lines are merged
    // without the tests below.
    if (!codes_.empty()) codeListSeen_ = true;

    if (codeListSeen_) {
        if (!line.conditionsCode.empty()) {
            bool listed = Listed(line.conditionsCode);
            if (!position_.empty() && !line.position.empty() && position_ != line.position) {
                if (line.longServiceCode.empty()) {
                    SplitOff(line, line.conditionsCode);
                } else {
                    SplitOff(line, JoinCodes({line.longServiceCode, line.conditionsCode}));
                }
                return;
            }
            if (!position_.empty() && listed) line.conditionsCode.clear();
            if (!line.position.empty()) position_ = line.position;
        }

        if (!line.longServiceCode.empty()) {
            bool listed = Listed(line.longServiceCode);
            if (IsSplitPair(line.longServiceCode, mainLongServiceCode_)) {
                if (line.conditionsCode.empty()) {
                    SplitOff(line, line.longServiceCode);
                } else {
                    SplitOff(line, JoinCodes({line.longServiceCode, line.conditionsCode}));
                }
                return;
            }
            rate_ = listed ? rate_ + line.rate : line.rate;
        }
    }

    // Merge. Empty codes enter the list too: they keep a period with an
    // additional line from counting as one without codes.
    AddCode(line.longServiceCode);
    AddCode(line.conditionsCode);
    if (maternity_.empty()) maternity_ = line.maternity;
    if (children_.empty()) children_ = line.children;
    if (seasonal_.empty()) seasonal_ = line.seasonal;
    if (penal_.empty()) penal_ = line.penal;
    if (position_.empty()) position_ = line.position;
}

// One item of the person's 28-ПДРК warning, with the dates of the current period.
void RecordReader::RecordHours(const XmlNode& longService) {
    std::string hours = "0";
    std::string minutes = "0";
    if (XmlNode worked = longService.Child("ВыработкаВчасах")) {
        if (XmlNode h = worked.Child("Часы")) hours = h.Text();
        if (XmlNode m = worked.Child("Минуты")) minutes = m.Text();
    }
    if (!warning28_) warning28_ = MakeHoursWarning(person_);
    HoursPeriod item;
    item.hours = std::move(hours);
    item.start = StartDate();
    item.end = EndDate();
    item.minutes = std::move(minutes);
    warning28_->periods.push_back(std::move(item));
}

void RecordReader::SplitOff(const Line& line, const std::string& basis) {
    WorkPeriod period;
    period.start = StartDate();
    period.end = EndDate();
    period.basis = basis;
    period.positionCode = UpperRu(line.position);
    period.rate = line.rate;
    SetWeightedDays(period, period.start, period.end, WeightFactor(line.rate, basis));
    person_.periods.push_back(std::move(period));
}

void RecordReader::AddMainPeriod() {
    std::string basis = JoinCodes(codes_);
    if (basis.empty()) return;
    WorkPeriod period;
    period.start = StartDate();
    period.end = EndDate();
    period.basis = std::move(basis);
    period.positionCode = UpperRu(position_);
    if (!calendarMonths_.empty()) period.workedMonths = ToInt(calendarMonths_, "ВсеМесяцы", place_);
    if (!calendarDays_.empty()) period.workedDays = ToInt(calendarDays_, "ВсеДни", place_);
    period.rate = rate_;
    SetWeightedDays(period, period.start, period.end, WeightFactor(rate_, period.basis));
    person_.periods.push_back(std::move(period));
}

// --- Packs ------------------------------------------------------------------

// The label that names the pack of every record of a file.
std::string PackLabel(const XmlNode& root, const RecordPlace& place) {
    XmlNode pack = root.FirstDescendant("НомерПачки");
    if (!pack) FailMissing(place, "НомерПачки");
    XmlNode main = pack.Child("Основной");
    XmlNode bySubdivision = pack.Child("ПоПодразделению");
    if (main && bySubdivision) return main.Text() + "(по подразд. " + bySubdivision.Text() + ")";
    if (main) return main.Text();
    if (bySubdivision) return "по подразд. " + bySubdivision.Text();
    return "Ошибка заполнения!";
}

// The record is of the reporting year; anything unreadable means it is not.
bool IsOfYear(const XmlNode& period, int year) {
    if (!period) return false;
    auto value = ParseInt(period.Text());
    return value && *value == year;
}

struct Taken {
    PersonList& persons;
    PersonIndex byNumber;
};

// One record of the year: what does not depend on the records before it.
// `header` holds the record's "НомерВпачке", "СтраховойНомер" and "ФИО".
void ReadRecordContent(RecordContent& r, const XmlNode& record,
                       const std::array<XmlNode, 3>& header, const std::string& label,
                       RecordPlace& place) {
    Clear(r);
    try {
        const auto& [number, insuranceNumber, name] = header;
        r.numberText = RequiredText(number, "НомерВпачке", place);
        place.numberInPack = r.numberText;

        const std::string written = RequiredText(insuranceNumber, "СтраховойНомер", place);
        std::optional<std::string> normal = NormalInsuranceNumber(written);
        if (!normal) FailValue(place, "СтраховойНомер", written, "короче 12 символов");
        r.insuranceNumber = std::move(*normal);

        if (!name) FailMissing(place, "ФИО");
        const auto [surname, firstName, patronymic] =
            name.FirstChildren({"Фамилия", "Имя", "Отчество"});
        r.surname = RequiredText(surname, "ФИО/Фамилия", place);
        r.firstName = RequiredText(firstName, "ФИО/Имя", place);
        if (r.firstName.empty()) FailValue(place, "ФИО/Имя", r.firstName, "пусто");
        if (patronymic) r.patronymic = patronymic.Text();
    } catch (...) {
        r.headerFailure = CurrentReadFailure(Where(place));
        return;
    }
    try {
        Person& person = EmptyPerson(r);
        person.surname = UpperRu(r.surname);
        person.firstName = UpperRu(r.firstName);
        person.patronymic = UpperRu(r.patronymic);
        person.insuranceNumber = r.insuranceNumber;
        person.packLabel = label;
        person.numberInPack = ToInt(r.numberText, "НомерВпачке", place);
        std::vector<AdditionalInfoWarning> warnings;
        ReadRecordPeriods(person, record, warnings, r.hours, place);
        if (!warnings.empty()) r.additionalInfo = std::move(warnings.front());
    } catch (...) {
        r.bodyFailure = CurrentReadFailure(Where(place));
        r.hours.reset();
    }
}

// A record whose number an earlier record of the enterprise took counts only
// as a repeated number; any other counts whole, and raises the failure it met.
void MergeRecord(Enterprise& enterprise, Taken& taken, RecordContent& r, const std::string& label) {
    if (r.headerFailure) Raise(*r.headerFailure);
    if (Person** found = taken.byNumber.Find(r.insuranceNumber)) {
        enterprise.repeatedNumbers.push_back(
            MakeRepeatedNumber(**found, label, r.numberText, r.surname, r.firstName, r.patronymic));
        return;
    }
    if (r.bodyFailure) Raise(*r.bodyFailure);
    if (r.additionalInfo) enterprise.additionalInfoWarnings.push_back(std::move(*r.additionalInfo));
    if (r.hours) enterprise.hoursWarnings.push_back(std::move(*r.hours));
    if (r.person->periods.empty()) return;  // no work period: not an insured person of the List
    taken.byNumber.TryAdd(r.person.get());
    taken.persons.push_back(std::move(r.person));
}

void MergeIsFile(Enterprise& enterprise, Taken& taken, std::string_view content) {
    IsFileReader in(content);
    RecordContent record;
    while (in.Next(record)) MergeRecord(enterprise, taken, record, in.PackLabel());
    if (const std::optional<ReadFailure> failure = in.Failure()) Raise(*failure);
}

}  // namespace

std::string ReadIsFileContent(const XmlDocument& document, const std::string& path, int year) {
    IsFileWriter out;
    RecordPlace place{path, 0, std::nullopt};
    if (!document.Loaded()) {
        return out.Finish(ReadFailure{"Файл " + path + " не читается: " + document.LoadError()});
    }
    std::optional<ReadFailure> failure;
    try {
        const XmlNode root = document.Root();
        const std::string label = PackLabel(root, place);
        out.PackLabel(label);
        RecordContent record;
        std::size_t position = 0;
        for (const XmlNode& node : root.Descendants("ИС_СЗВ-4-1")) {
            ++position;
            place.position = position;
            place.numberInPack.reset();
            const auto [period, number, insuranceNumber, name] =
                node.FirstChildren({"РасчетныйПериод", "НомерВпачке", "СтраховойНомер", "ФИО"});
            if (!IsOfYear(period, year)) continue;
            ReadRecordContent(record, node, {number, insuranceNumber, name}, label, place);
            out.Add(record);
            // Reading stops at such a record whatever came before it.
            if (record.headerFailure) break;
        }
    } catch (...) {
        failure = CurrentReadFailure(Where(place));
    }
    return out.Finish(failure);
}

void ReadIndividualData(Enterprise& enterprise, int year, FileContents* contents) {
    enterprise.insuredPersons.clear();
    Taken taken{enterprise.insuredPersons, {}};
    for (const std::string& path : enterprise.individualDataFiles) {
        std::optional<std::string> content;
        if (contents) content = contents->TakeIndividualData(path);
        if (!content) content = ReadIsFileContent(LoadXmlDocument(PathFromUtf8(path)), path, year);
        MergeIsFile(enterprise, taken, *content);
    }
}

void ReadRecordPeriods(Person& person, const XmlNode& record,
                       std::vector<AdditionalInfoWarning>& warnings,
                       std::optional<HoursWarning>& warning28, const RecordPlace& place) {
    try {
        RecordReader(person, warning28, place).Read(record, warnings);
    } catch (const XmlError& error) {
        throw RunFailure(Where(place) + ": " + error.what());
    }
}

}  // namespace veltran
