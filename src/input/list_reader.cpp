#include "input/list_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "input/is_reader.h"
#include "input/list_reader_steps.h"
#include "input/xml_load.h"
#include "records/codes.h"
#include "records/failure.h"
#include "records/flat_index.h"
#include "records/hashing.h"
#include "records/paths.h"
#include "records/text.h"

namespace veltran {

namespace {

// --- Failures ---------------------------------------------------------------

// Where a value of the List stands, for the message of a failure: the file and
// the chain of elements with their numbers in document order (1 for the first).
// The chain is spelt out only when a failure needs it: each element read
// passes its place down, and almost none fails.
struct ListPlace {
    const std::string& file;
    const ListPlace* outer = nullptr;  // the place of the element this one stands in
    std::string_view element;          // empty at the top of the file
    std::size_t number = 0;            // 0: the element without a number
    std::string_view insuranceNumber;  // a worker's, shown after it

    ListPlace Inside(std::string_view inner, std::size_t innerNumber) const {
        return ListPlace{file, this, inner, innerNumber, {}};
    }
};

std::string WhereInFile(const ListPlace& place) {
    std::string text = place.outer ? WhereInFile(*place.outer) : std::string();
    if (place.element.empty()) return text;
    if (!text.empty()) text += ", ";
    text += place.element;
    if (place.number != 0) text += " №" + std::to_string(place.number);
    if (!place.insuranceNumber.empty()) {
        text += " (" + std::string(place.insuranceNumber) + ")";
    }
    return text;
}

std::string Where(const ListPlace& place) {
    std::string text = place.file.empty() ? std::string("Перечень") : "Файл " + place.file;
    const std::string where = WhereInFile(place);
    if (!where.empty()) text += ", " + where;
    return text;
}

[[noreturn]] void FailValue(const ListPlace& place, std::string_view item, std::string_view value,
                            std::string_view problem) {
    throw RunFailure(Where(place) + ": " + std::string(item) + ": \"" + std::string(value) + "\" " +
                     std::string(problem));
}

[[noreturn]] void FailMissing(const ListPlace& place, std::string_view item) {
    throw RunFailure(Where(place) + ": отсутствует " + std::string(item));
}

std::string AttributeItem(std::string_view name) {
    return "атрибут «" + std::string(name) + "»";
}

// The date of an attribute, nothing when the attribute is absent; a value that
// is not a date ends the run.
std::optional<Date> OptionalDate(const XmlNode& node, std::string_view name,
                                 const ListPlace& place) {
    std::optional<std::string> text = node.Attribute(name);
    if (!text) return std::nullopt;
    std::optional<Date> date = ParseDate(*text);
    if (!date) FailValue(place, AttributeItem(name), *text, "не является датой");
    return date;
}

Date RequiredDate(const XmlNode& node, std::string_view name, const ListPlace& place) {
    std::optional<Date> date = OptionalDate(node, name, place);
    if (!date) FailMissing(place, AttributeItem(name));
    return *date;
}

// The value of the first child of that name; empty when there is none.
std::string ChildText(const XmlNode& parent, std::string_view name) {
    XmlNode child = parent.Child(name);
    return child ? child.Text() : std::string();
}

// --- Lookups ----------------------------------------------------------------

struct PositionKey {
    std::string basis;
    std::string positionCode;
    bool operator==(const PositionKey&) const = default;
};

struct PositionKeyHash {
    std::size_t operator()(const PositionKey& key) const {
        const std::size_t a = std::hash<std::string>{}(key.basis);
        const std::size_t b = std::hash<std::string>{}(key.positionCode);
        return HashCombine(a, b);
    }
};

// What makes two periods of a named list the same period.
// Its texts are those of the period it stands for, or of the fields looked up.
struct PeriodKey {
    Date start;
    Date end;
    std::string_view basis;
    std::string_view code;
    bool operator==(const PeriodKey&) const = default;
};

struct PeriodKeyHash {
    std::size_t operator()(const PeriodKey& key) const {
        std::size_t h = HashNumber(key.start);
        for (std::size_t part : {HashNumber(key.end), std::hash<std::string_view>{}(key.basis),
                                 std::hash<std::string_view>{}(key.code)}) {
            h = HashCombine(h, part);
        }
        return h;
    }
};

// A period by its position in its person's list, which grows while indexed.
struct KeyOfPeriod {
    const PeriodList* periods = nullptr;
    PeriodKey operator()(std::size_t position) const {
        const WorkPeriod& period = (*periods)[position];
        return {period.start, period.end, period.basis, period.positionCode};
    }
};

// A person's periods by key, each key to the position of its first period.
using PeriodIndex = FlatIndex<PeriodKey, std::size_t, KeyOfPeriod, PeriodKeyHash>;

PeriodIndex IndexPeriods(const Person& person) {
    PeriodIndex index(KeyOfPeriod{&person.periods});
    index.Reserve(person.periods.size());
    for (std::size_t i = 0; i < person.periods.size(); ++i) index.TryAdd(i);
    return index;
}

// Key lookups over an enterprise's staffing positions and beneficiaries. Each
// key maps to the first record appended with it, so the answers are those of
// FindPosition and FindPerson without a scan of the collection per item.
struct EnterpriseIndex {
    std::unordered_map<PositionKey, StaffingPosition*, PositionKeyHash> positions;
    PersonIndex persons;
    // The periods of a person listed again (another subdivision, another
    // named list), kept from one of its workers to the next: a number listed
    // thousands of times is not indexed anew each time.
    std::unordered_map<const Person*, PeriodIndex> periodsOfRepeated;
};

EnterpriseIndex IndexOf(const Enterprise& enterprise) {
    EnterpriseIndex index;
    for (const auto& position : enterprise.positions) {
        index.positions.emplace(PositionKey{position->basis, position->positionCode},
                                position.get());
    }
    index.persons = IndexPersons(enterprise.beneficiaries);
    return index;
}

// --- Seasons ----------------------------------------------------------------

// Heating seasons or navigation periods of one "Предприятие": each bounded to
// the reporting year, its days added to `total`. A date outside the year is
// only a warning: the season still counts with its days inside the year.
void ReadSeasons(Enterprise& enterprise, const XmlNode& enterpriseNode, std::string_view element,
                 std::string_view ordinal, double& total, int year, const ListPlace& place) {
    const Date first = YearStart(year);
    const Date last = YearEnd(year);
    std::size_t number = 0;
    for (const XmlNode& season : enterpriseNode.Children(element)) {
        ++number;
        const ListPlace here = place.Inside(element, number);

        Date start = OptionalDate(season, "ДатаНач", here).value_or(first);
        if (YearOf(start) != year) {
            AddMessage(enterprise, MessageLevel::Warning,
                       "Неверно указан год начала " + std::to_string(number) +
                           std::string(ordinal) + std::to_string(YearOf(start)) + ")");
        }
        if (start < first) start = first;

        Date end = OptionalDate(season, "ДатаКон", here).value_or(last);
        if (YearOf(end) != year) {
            AddMessage(enterprise, MessageLevel::Warning,
                       "Неверно указан год окончания " + std::to_string(number) +
                           std::string(ordinal) + std::to_string(YearOf(end)) + ")");
        }
        if (end > last) end = last;

        total += end - start + 1;
    }
}

// --- Staffing positions -----------------------------------------------------

void ReadPosition(Enterprise& enterprise, EnterpriseIndex& index, const XmlNode& position, int year,
                  const ListPlace& place) {
    const std::optional<Date> end = OptionalDate(position, "ДатаКон", place);
    if (end && YearOf(*end) < year) return;  // ended before the reporting year

    std::string basis = JoinBasisCodes(position);
    std::string code = UpperRu(ChildText(position, "ПозицияСписка"));
    auto found = index.positions.find(PositionKey{basis, code});
    StaffingPosition* existing = found == index.positions.end() ? nullptr : found->second;

    const Date start = RequiredDate(position, "ДатаНач", place);
    std::optional<double> staffCount;
    if (XmlNode staff = position.Child("КоличествоШтат")) staffCount = ParseDecimal(staff.Text());

    if (!staffCount) {
        // Usually a share written with a decimal comma: the position is left
        // out of the staffing days and the List's author is told why.
        std::string profession = ChildText(position, "Профессия");
        AddMessage(enterprise, MessageLevel::Error,
                   "Некорректное заполнение перечня. Доли ставок в штатном расписании следует "
                   "писать через точку, а не запятую. Основание льготы:" +
                       basis + ", профессия:" + profession);
        if (existing) existing->profession = std::move(profession);
        return;
    }

    const Date endOrNone = end.value_or(0);
    if (existing) {
        existing->staffingDays +=
            StaffingDays(year, existing->positionCode, start, endOrNone, *staffCount,
                         enterprise.heatingDays, enterprise.navigationDays);
        existing->staffCount += *staffCount;
        return;
    }

    auto created = std::make_unique<StaffingPosition>();
    created->profession = ChildText(position, "Профессия");
    created->positionCode = code;
    created->staffCount = *staffCount;
    created->basis = basis;
    created->staffingDays = StaffingDays(year, code, start, endOrNone, *staffCount,
                                         enterprise.heatingDays, enterprise.navigationDays);
    index.positions.emplace(PositionKey{std::move(basis), std::move(code)}, created.get());
    enterprise.positions.push_back(std::move(created));
}

// --- Named lists ------------------------------------------------------------

// The fields of one "ПериодРаботы" as far as they are read before the period
// is taken; months and days stay texts, converted only for a new period.
struct PeriodFields {
    Date start = 0;
    Date end = 0;
    double rate = 0;
    std::string basis;
    std::string code;
    std::string months;
    std::string days;
};

// Nothing when a field is missing or does not convert: such a period is
// reported by the caller and left out.
std::optional<PeriodFields> ReadPeriodFields(const XmlNode& period,
                                             std::optional<std::string_view> startText,
                                             std::optional<std::string_view> endText) {
    if (!startText || !endText) return std::nullopt;

    PeriodFields fields;
    const auto [rate, code, worked] =
        period.FirstChildren({"Ставка", "ПозицияСписка", "ФактическиОтработано"});
    if (rate) {
        std::optional<double> value = ParseDecimal(rate.Text());
        if (!value) return std::nullopt;
        fields.rate = *value;
    }
    fields.basis = JoinBasisCodes(period);
    // Long service counted by hours is at a full rate, never at a share.
    if (BasisHasHoursCode(fields.basis)) fields.rate = 1.0;
    fields.code = UpperRu(code ? code.Text() : std::string());
    if (worked) {
        const auto [months, days] = worked.FirstChildren({"Месяцев", "Дней"});
        if (months) {
            fields.months = months.Text();
            if (fields.months.empty()) fields.months = "0";
        }
        if (days) {
            fields.days = days.Text();
            if (fields.days.empty()) fields.days = "0";
        }
    }

    const std::optional<Date> start = ParseDate(*startText);
    const std::optional<Date> end = ParseDate(*endText);
    if (!start || !end) return std::nullopt;
    fields.start = *start;
    fields.end = *end;
    return fields;
}

std::int32_t WorkedCount(const std::string& text, std::string_view element,
                         const ListPlace& place) {
    if (text.empty()) return 0;
    std::optional<std::int32_t> value = ParseInt(text);
    if (!value) {
        FailValue(place, "элемент «ФактическиОтработано/" + std::string(element) + "»", text,
                  "не является целым числом");
    }
    return *value;
}

// `byKey` indexes the person's periods, each key to its first period, so
// that a worker listed with many periods is not scanned once per period; the
// periods added are added to it.
void ReadWorker(Person& person, const XmlNode& worker, std::vector<Message>& messages,
                const ListPlace& place, PeriodIndex& byKey) {
    std::size_t number = 0;
    for (XmlNode period = worker.Child("ПериодРаботы"); period;
         period = period.NextSibling("ПериодРаботы")) {
        ++number;
        const auto [comment, start, end] = period.Attributes({"Комментарий", "ДатаНач", "ДатаКон"});
        if (comment && *comment == "isArchive") continue;

        std::optional<PeriodFields> fields = ReadPeriodFields(period, start, end);
        if (!fields) {
            messages.push_back(
                {MessageLevel::Error,
                 "Ошибка заполнения одного из полей в периоде работы льготника из поименного "
                 "списка к Перечню. " +
                     person.surname + " " + person.firstName + " " + person.patronymic + " (" +
                     person.insuranceNumber + ")"});
            continue;
        }

        // The same period listed again (another subdivision, another share of
        // the rate): its rate joins the first one.
        if (const std::size_t* same =
                byKey.Find({fields->start, fields->end, fields->basis, fields->code})) {
            person.periods[*same].rate += fields->rate;
            continue;
        }

        const ListPlace here = place.Inside("ПериодРаботы", number);
        WorkPeriod created;
        created.start = fields->start;
        created.end = fields->end;
        created.basis = std::move(fields->basis);
        created.positionCode = std::move(fields->code);
        created.rate = fields->rate;
        created.workedMonths = WorkedCount(fields->months, "Месяцев", here);
        created.workedDays = WorkedCount(fields->days, "Дней", here);
        SetWeightedDays(created, fields->start, fields->end, fields->rate);
        person.periods.push_back(std::move(created));
        byKey.TryAdd(person.periods.size() - 1);
    }
}

// One "Работник": a new beneficiary, or more periods of one read before.
void ReadNamedListWorker(Enterprise& enterprise, EnterpriseIndex& index, const XmlNode& worker,
                         ListPlace here) {
    const auto [written, comment, surname, firstName, patronymic] =
        worker.Attributes({"СтраховойНомер", "Комментарий", "Фамилия", "Имя", "Отчество"});
    if (!written) FailMissing(here, AttributeItem("СтраховойНомер"));
    std::optional<std::string> normal = NormalInsuranceNumber(*written);
    if (!normal) {
        FailValue(here, AttributeItem("СтраховойНомер"), *written, "короче 12 символов");
    }
    std::string number = std::move(*normal);
    here.insuranceNumber = number;

    if (Person** found = index.persons.Find(number)) {
        Person& person = **found;
        auto [periods, first] = index.periodsOfRepeated.try_emplace(&person);
        if (first) periods->second = IndexPeriods(person);
        ReadWorker(person, worker, enterprise.messages, here, periods->second);
        return;
    }

    if (comment && UpperRu(*comment) == "ISARCHIVE") return;

    auto person = std::make_unique<Person>();
    person->surname = UpperRu(surname.value_or(""));
    person->firstName = UpperRu(firstName.value_or(""));
    person->patronymic = UpperRu(patronymic.value_or(""));
    person->insuranceNumber = number;
    PeriodIndex periods = IndexPeriods(*person);
    ReadWorker(*person, worker, enterprise.messages, here, periods);
    enterprise.beneficiaries.push_back(std::move(person));
    index.persons.TryAdd(enterprise.beneficiaries.back().get());
}

// With `freeFrom`, the document of the list, each worker is taken out of it
// once read, so that a List of tens of thousands of workers does not hold its
// whole document and all their records at one time.
void ReadNamedList(Enterprise& enterprise, EnterpriseIndex& index, const XmlNode& list,
                   const ListPlace& place, XmlDocument* freeFrom) {
    std::size_t position = 0;
    for (const XmlNode& worker : list.Children("Работник")) {
        ReadNamedListWorker(enterprise, index, worker, place.Inside("Работник", ++position));
        if (freeFrom) freeFrom->Remove(worker);
    }
}

// --- The List of one enterprise ---------------------------------------------

void ReadEnterprise(Enterprise& enterprise, EnterpriseIndex& index, const XmlNode& enterpriseNode,
                    int year, const ListPlace& place, XmlDocument* freeFrom) {
    ReadSeasons(enterprise, enterpriseNode, "ОтопительныйСезон", "-го отопительного периода! (",
                enterprise.heatingDays, year, place);
    ReadSeasons(enterprise, enterpriseNode, "НавигационныйПериод", "-го навигационного периода! (",
                enterprise.navigationDays, year, place);

    const std::vector<XmlNode> subdivisions = enterpriseNode.Children("Подразделение");
    std::size_t withoutList = 0;
    std::size_t number = 0;
    for (const XmlNode& subdivision : subdivisions) {
        ++number;
        const ListPlace here = place.Inside("Подразделение", number);
        if (XmlNode list = subdivision.Child("ПоименныйСписок")) {
            ReadNamedList(enterprise, index, list, here, freeFrom);
        } else {
            ++withoutList;
        }
        std::size_t positionNumber = 0;
        for (const XmlNode& position : subdivision.Children("Позиция")) {
            ReadPosition(enterprise, index, position, year,
                         here.Inside("Позиция", ++positionNumber));
        }
    }
    if (withoutList > 0) {
        AddMessage(enterprise, MessageLevel::Warning,
                   "Предупреждение. Нет поименных списков в " + std::to_string(withoutList) +
                       " подразделениях из " + std::to_string(subdivisions.size()) +
                       " подразделений Перечня.");
    }
}

void MergeList(Enterprise& enterprise, ListContent& content) {
    for (Message& message : content.messages) enterprise.messages.push_back(std::move(message));
    for (auto& position : content.positions) enterprise.positions.push_back(std::move(position));
    for (auto& person : content.beneficiaries)
        enterprise.beneficiaries.push_back(std::move(person));
    enterprise.heatingDays += content.heatingDays;
    enterprise.navigationDays += content.navigationDays;
    if (content.failure) Raise(*content.failure);
}

}  // namespace

ListFileIndex::ListFileIndex(const XmlDocument& document) {
    if (!document.Loaded()) return;
    std::size_t number = 0;
    for (const XmlNode& element : document.Root().Descendants("Предприятие")) {
        ++number;
        if (!nested_ && element.HasAncestor("Предприятие")) nested_ = true;
        std::optional<std::string> regNum = element.Attribute("РегНомер");
        if (!regNum) {
            if (firstWithoutNumber_ == 0) firstWithoutNumber_ = number;
            continue;
        }
        byNumber_[*regNum].push_back({number, element});
    }
}

const std::vector<ListFileIndex::Element>& ListFileIndex::Of(const std::string& regNum) const {
    static const std::vector<Element> none;
    auto found = byNumber_.find(regNum);
    return found == byNumber_.end() ? none : found->second;
}

// Every "Предприятие" of the file with the number, in document order,
// whichever "Перечень" it stands in; reading meets them in document order and
// fails at the first element without a number, wherever it stands.
ListContent ReadListContent(XmlDocument& document, const std::string& file,
                            const std::string& regNum, int year, const ListFileIndex& index) {
    ListContent content;
    if (!document.Loaded()) {
        content.failure =
            ReadFailure{"Файл Перечня " + file + " не загружается: " + document.LoadError()};
        return content;
    }
    // Read into an enterprise of its own: the List is the first thing read
    // into an enterprise, so it starts as empty as this one.
    Enterprise read;
    read.registrationNumber = regNum;
    EnterpriseIndex lookups;
    const ListPlace place{file, nullptr, {}, 0, {}};
    try {
        const std::size_t stop = index.FirstWithoutNumber();
        XmlDocument* freeFrom =
            index.HasNestedElements() || !document.WorthTakingApart() ? nullptr : &document;
        for (const ListFileIndex::Element& element : index.Of(regNum)) {
            if (stop != 0 && element.number > stop) break;
            ReadEnterprise(read, lookups, element.node, year,
                           place.Inside("Предприятие", element.number), freeFrom);
        }
        if (stop != 0) FailMissing(place.Inside("Предприятие", stop), AttributeItem("РегНомер"));
    } catch (...) {
        content.failure = CurrentReadFailure(Where(place));
    }
    content.positions = std::move(read.positions);
    content.beneficiaries = std::move(read.beneficiaries);
    content.messages = std::move(read.messages);
    content.heatingDays = read.heatingDays;
    content.navigationDays = read.navigationDays;
    return content;
}

void ReadEnterprises(EnterpriseList& enterprises, int year, FileContents* contents) {
    for (auto& enterprise : enterprises) {
        if (enterprise->listFile.empty()) continue;  // no List: nothing of it is read
        const std::string& file = enterprise->listFile;
        std::optional<ListContent> content;
        if (contents) content = contents->TakeList(file, enterprise->registrationNumber);
        if (!content) {
            XmlDocument document = LoadXmlDocument(PathFromUtf8(file));
            content = ReadListContent(document, file, enterprise->registrationNumber, year,
                                      ListFileIndex(document));
        }
        MergeList(*enterprise, *content);
        ReadIndividualData(*enterprise, year, contents);
    }
}

std::string JoinBasisCodes(const XmlNode& element) {
    const XmlNode first = element.Child("ОснованиеЛьготы");
    if (!first) return {};
    XmlNode next = first.NextSibling("ОснованиеЛьготы");
    if (!next) return first.Text();  // the usual case: one code
    std::vector<std::string> codes{first.Text()};
    for (; next; next = next.NextSibling("ОснованиеЛьготы")) codes.push_back(next.Text());
    // CompareBasisCodes orders distinct texts strictly, so repeated codes end
    // up side by side.
    std::sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
        return CompareBasisCodes(a, b) < 0;
    });
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

    std::string joined;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) joined += ',';
        joined += codes[i];
    }
    return joined;
}

void ReadOneNamedList(Enterprise& enterprise, const XmlNode& namedList, const std::string& file) {
    const ListPlace place{file, nullptr, "ПоименныйСписок", 0, {}};
    EnterpriseIndex index = IndexOf(enterprise);
    try {
        ReadNamedList(enterprise, index, namedList, place, nullptr);
    } catch (const XmlError& error) {
        throw RunFailure(Where(place) + ": " + error.what());
    }
}

void ReadWorkerPeriods(Person& person, const XmlNode& worker, std::vector<Message>& messages,
                       const std::string& file) {
    const ListPlace place{file, nullptr, "Работник", 0, person.insuranceNumber};
    try {
        PeriodIndex periods = IndexPeriods(person);
        ReadWorker(person, worker, messages, place, periods);
    } catch (const XmlError& error) {
        throw RunFailure(Where(place) + ": " + error.what());
    }
}

}  // namespace veltran
