#include "input/list_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "input/is_reader.h"
#include "records/failure.h"
#include "records/paths.h"
#include "records/text.h"

namespace veltran {

namespace {

// --- Failures ---------------------------------------------------------------

// Where a value of the List stands, for the message of a failure: the file and
// the chain of elements with their numbers in document order (1 for the first).
struct ListPlace {
    const std::string& file;
    std::string where;

    ListPlace Inside(std::string_view element, std::size_t number) const {
        std::string inner = where;
        if (!inner.empty()) inner += ", ";
        inner += std::string(element) + " №" + std::to_string(number);
        return {file, std::move(inner)};
    }
};

std::string Where(const ListPlace& place) {
    std::string text = place.file.empty() ? std::string("Перечень") : "Файл " + place.file;
    if (!place.where.empty()) text += ", " + place.where;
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
std::optional<TDate> OptionalDate(const XmlNode& node, std::string_view name,
                                  const ListPlace& place) {
    std::optional<std::string> text = node.Attribute(name);
    if (!text) return std::nullopt;
    std::optional<TDate> date = ParseDate(*text);
    if (!date) FailValue(place, AttributeItem(name), *text, "не является датой");
    return date;
}

TDate RequiredDate(const XmlNode& node, std::string_view name, const ListPlace& place) {
    std::optional<TDate> date = OptionalDate(node, name, place);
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
    std::string osnLgot;
    std::string pozSpiska;
    bool operator==(const PositionKey&) const = default;
};

struct PositionKeyHash {
    std::size_t operator()(const PositionKey& key) const {
        const std::size_t a = std::hash<std::string>{}(key.osnLgot);
        const std::size_t b = std::hash<std::string>{}(key.pozSpiska);
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};

// Key lookups over an enterprise's staffing positions and beneficiaries. Each
// key maps to the first record appended with it, so the answers are those of
// FindShtatRasp and FindLgotnik without a scan of the collection per item.
struct EnterpriseIndex {
    std::unordered_map<PositionKey, TShtatRasp*, PositionKeyHash> positions;
    std::unordered_map<std::string, TLgotnik*> persons;
};

EnterpriseIndex IndexOf(const TPredpr& predpr) {
    EnterpriseIndex index;
    for (const auto& position : predpr.ShtatRasp) {
        index.positions.emplace(PositionKey{position->OsnLgot, position->PozSpiska},
                                position.get());
    }
    for (const auto& person : predpr.LgotnikiPerech) {
        index.persons.emplace(person->StrahNomer, person.get());
    }
    return index;
}

// --- Seasons ----------------------------------------------------------------

// Heating seasons or navigation periods of one "Предприятие": each bounded to
// the reporting year, its days added to `total`. A date outside the year is
// only a warning: the season still counts with its days inside the year.
void ReadSeasons(TPredpr& predpr, const XmlNode& enterprise, std::string_view element,
                 std::string_view ordinal, double& total, int year, const ListPlace& place) {
    const TDate first = YearStart(year);
    const TDate last = YearEnd(year);
    std::size_t number = 0;
    for (const XmlNode& season : enterprise.Children(element)) {
        ++number;
        const ListPlace here = place.Inside(element, number);

        TDate start = OptionalDate(season, "ДатаНач", here).value_or(first);
        if (YearOf(start) != year) {
            AddError(predpr, "blue",
                     "Неверно указан год начала " + std::to_string(number) + std::string(ordinal) +
                         std::to_string(YearOf(start)) + ")");
        }
        if (start < first) start = first;

        TDate end = OptionalDate(season, "ДатаКон", here).value_or(last);
        if (YearOf(end) != year) {
            AddError(predpr, "blue",
                     "Неверно указан год окончания " + std::to_string(number) +
                         std::string(ordinal) + std::to_string(YearOf(end)) + ")");
        }
        if (end > last) end = last;

        total += end - start + 1;
    }
}

// --- Staffing positions -----------------------------------------------------

void ReadPosition(TPredpr& predpr, EnterpriseIndex& index, const XmlNode& position, int year,
                  const ListPlace& place) {
    const std::optional<TDate> end = OptionalDate(position, "ДатаКон", place);
    if (end && YearOf(*end) < year) return;  // ended before the reporting year

    std::string basis = JoinOsnLgot(position);
    std::string code = UpperRu(ChildText(position, "ПозицияСписка"));
    auto found = index.positions.find(PositionKey{basis, code});
    TShtatRasp* existing = found == index.positions.end() ? nullptr : found->second;

    const TDate start = RequiredDate(position, "ДатаНач", place);
    std::optional<double> staffCount;
    if (XmlNode staff = position.Child("КоличествоШтат")) staffCount = ParseDecimal(staff.Text());

    if (!staffCount) {
        // Usually a share written with a decimal comma: the position is left
        // out of the staffing days and the List's author is told why.
        std::string profession = ChildText(position, "Профессия");
        AddError(predpr, "red",
                 "Некорректное заполнение перечня. Доли ставок в штатном расписании следует "
                 "писать через точку, а не запятую. Основание льготы:" +
                     basis + ", профессия:" + profession);
        if (existing) existing->Professia = std::move(profession);
        return;
    }

    const TDate endOrNone = end.value_or(0);
    if (existing) {
        existing->KolRabDay += CalcShtatDays(year, existing->PozSpiska, start, endOrNone,
                                             *staffCount, predpr.DaysOtop, predpr.DaysNavig);
        existing->KolShtat += *staffCount;
        return;
    }

    auto created = std::make_unique<TShtatRasp>();
    created->Professia = ChildText(position, "Профессия");
    created->PozSpiska = code;
    created->KolShtat = *staffCount;
    created->OsnLgot = basis;
    created->KolRabDay =
        CalcShtatDays(year, code, start, endOrNone, *staffCount, predpr.DaysOtop, predpr.DaysNavig);
    index.positions.emplace(PositionKey{std::move(basis), std::move(code)}, created.get());
    predpr.ShtatRasp.push_back(std::move(created));
}

// --- Named lists ------------------------------------------------------------

// The fields of one "ПериодРаботы" as far as they are read before the period
// is taken; months and days stay texts, converted only for a new period.
struct PeriodFields {
    TDate start = 0;
    TDate end = 0;
    double rate = 0;
    std::string profession;
    std::string basis;
    std::string code;
    std::string months;
    std::string days;
};

// Nothing when a field is missing or does not convert: such a period is
// reported by the caller and left out.
std::optional<PeriodFields> ReadPeriodFields(const XmlNode& period) {
    const std::optional<std::string> startText = period.Attribute("ДатаНач");
    const std::optional<std::string> endText = period.Attribute("ДатаКон");
    if (!startText || !endText) return std::nullopt;

    PeriodFields fields;
    if (XmlNode rate = period.Child("Ставка")) {
        std::optional<double> value = ParseDecimal(rate.Text());
        if (!value) return std::nullopt;
        fields.rate = *value;
    }
    fields.profession = ChildText(period, "Профессия");
    fields.basis = JoinOsnLgot(period);
    // Long service in the "28-ПДРК" family counts by hours, never by a share.
    if (fields.basis.find("28-ПДРК") != std::string::npos) fields.rate = 1.0;
    fields.code = UpperRu(ChildText(period, "ПозицияСписка"));
    if (XmlNode worked = period.Child("ФактическиОтработано")) {
        if (XmlNode months = worked.Child("Месяцев")) {
            fields.months = months.Text();
            if (fields.months.empty()) fields.months = "0";
        }
        if (XmlNode days = worked.Child("Дней")) {
            fields.days = days.Text();
            if (fields.days.empty()) fields.days = "0";
        }
    }

    const std::optional<TDate> start = ParseDate(*startText);
    const std::optional<TDate> end = ParseDate(*endText);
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

// What makes two periods of a named list the same period.
struct PeriodKey {
    TDate start;
    TDate end;
    std::string basis;
    std::string code;
    bool operator==(const PeriodKey&) const = default;
};

struct PeriodKeyHash {
    std::size_t operator()(const PeriodKey& key) const {
        std::size_t h = std::hash<TDate>{}(key.start);
        for (std::size_t part : {std::hash<TDate>{}(key.end), std::hash<std::string>{}(key.basis),
                                 std::hash<std::string>{}(key.code)}) {
            h ^= part + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        }
        return h;
    }
};

void ReadWorker(TLgotnik& person, const XmlNode& worker, std::vector<TErrors>& messages,
                const ListPlace& place) {
    // The person's periods by key, each key to its first period, so that a
    // worker listed with many periods is not scanned once per period.
    std::unordered_map<PeriodKey, TWorkPeriod*, PeriodKeyHash> byKey;
    for (const auto& existing : person.Periods) {
        byKey.emplace(
            PeriodKey{existing->DateBeg, existing->DateEnd, existing->OsnLgot, existing->PozSpiska},
            existing.get());
    }
    std::size_t number = 0;
    for (const XmlNode& period : worker.Children("ПериодРаботы")) {
        ++number;
        std::optional<std::string> comment = period.Attribute("Комментарий");
        if (comment && *comment == "isArchive") continue;

        std::optional<PeriodFields> fields = ReadPeriodFields(period);
        if (!fields) {
            messages.push_back(
                {"red",
                 "Ошибка заполнения одного из полей в периоде работы льготника из поименного "
                 "списка к Перечню. " +
                     person.Familia + " " + person.Imya + " " + person.Otchestvo + " (" +
                     person.StrahNomer + ")"});
            continue;
        }

        // The same period listed again (another subdivision, another share of
        // the rate): its rate joins the first one.
        PeriodKey key{fields->start, fields->end, fields->basis, fields->code};
        if (auto same = byKey.find(key); same != byKey.end()) {
            same->second->Stavka += fields->rate;
            continue;
        }

        const ListPlace here = place.Inside("ПериодРаботы", number);
        auto created = std::make_unique<TWorkPeriod>();
        created->DateBeg = fields->start;
        created->DateEnd = fields->end;
        created->Professia = std::move(fields->profession);
        created->OsnLgot = std::move(fields->basis);
        created->PozSpiska = std::move(fields->code);
        created->Stavka = fields->rate;
        created->OtrabMes = WorkedCount(fields->months, "Месяцев", here);
        created->OtrabDay = WorkedCount(fields->days, "Дней", here);
        CalcKolDay(*created, fields->start, fields->end, fields->rate);
        byKey.emplace(std::move(key), created.get());
        person.Periods.push_back(std::move(created));
    }
}

void ReadNamedList(TPredpr& predpr, EnterpriseIndex& index, const XmlNode& list,
                   const ListPlace& place) {
    std::size_t position = 0;
    for (const XmlNode& worker : list.Children("Работник")) {
        ++position;
        ListPlace here = place.Inside("Работник", position);

        std::optional<std::string> written = worker.Attribute("СтраховойНомер");
        if (!written) FailMissing(here, AttributeItem("СтраховойНомер"));
        if (CharCount(*written) < 12) {
            FailValue(here, AttributeItem("СтраховойНомер"), *written, "короче 12 символов");
        }
        // The 12th character separates the check digits, written as "-" or a
        // blank: one form for both so that the two sides match.
        std::string number = ReplaceCharAt(*written, 11, " ");
        here.where += " (" + number + ")";

        if (auto found = index.persons.find(number); found != index.persons.end()) {
            ReadWorker(*found->second, worker, predpr.Errors, here);
            continue;
        }

        std::optional<std::string> comment = worker.Attribute("Комментарий");
        if (comment && UpperRu(*comment) == "ISARCHIVE") continue;

        auto person = std::make_unique<TLgotnik>();
        person->Familia = UpperRu(worker.Attribute("Фамилия").value_or(""));
        person->Imya = UpperRu(worker.Attribute("Имя").value_or(""));
        person->Otchestvo = UpperRu(worker.Attribute("Отчество").value_or(""));
        person->StrahNomer = number;
        ReadWorker(*person, worker, predpr.Errors, here);
        index.persons.emplace(std::move(number), person.get());
        predpr.LgotnikiPerech.push_back(std::move(person));
    }
}

// --- The List of one enterprise ---------------------------------------------

void ReadEnterprise(TPredpr& predpr, EnterpriseIndex& index, const XmlNode& enterprise, int year,
                    const ListPlace& place) {
    ReadSeasons(predpr, enterprise, "ОтопительныйСезон", "-го отопительного периода! (",
                predpr.DaysOtop, year, place);
    ReadSeasons(predpr, enterprise, "НавигационныйПериод", "-го навигационного периода! (",
                predpr.DaysNavig, year, place);

    const std::vector<XmlNode> subdivisions = enterprise.Children("Подразделение");
    std::size_t withoutList = 0;
    std::size_t number = 0;
    for (const XmlNode& subdivision : subdivisions) {
        ++number;
        const ListPlace here = place.Inside("Подразделение", number);
        if (XmlNode list = subdivision.Child("ПоименныйСписок")) {
            ReadNamedList(predpr, index, list, here);
        } else {
            ++withoutList;
        }
        std::size_t positionNumber = 0;
        for (const XmlNode& position : subdivision.Children("Позиция")) {
            ReadPosition(predpr, index, position, year, here.Inside("Позиция", ++positionNumber));
        }
    }
    if (withoutList > 0) {
        AddError(predpr, "blue",
                 "Предупреждение. Нет поименных списков в " + std::to_string(withoutList) +
                     " подразделениях из " + std::to_string(subdivisions.size()) +
                     " подразделений Перечня.");
    }
}

// Every "Предприятие" of the chosen file with the enterprise's number, in
// document order, whichever "Перечень" it stands in.
void ReadList(TPredpr& predpr, int year) {
    const std::string& file = predpr.FilePerech;
    const ListPlace place{file, {}};
    XmlDocument document = LoadXmlDocument(PathFromUtf8(file));
    if (!document.Loaded()) {
        throw RunFailure("Файл Перечня " + file + " не загружается: " + document.LoadError());
    }
    EnterpriseIndex index = IndexOf(predpr);
    try {
        std::size_t number = 0;
        for (const XmlNode& enterprise : document.Root().Descendants("Предприятие")) {
            const ListPlace here = place.Inside("Предприятие", ++number);
            std::optional<std::string> regNum = enterprise.Attribute("РегНомер");
            if (!regNum) FailMissing(here, AttributeItem("РегНомер"));
            if (*regNum != predpr.RegNum) continue;
            ReadEnterprise(predpr, index, enterprise, year, here);
        }
    } catch (const XmlError& error) {
        throw RunFailure(Where(place) + ": " + error.what());
    }
}

}  // namespace

void ReadPerech(EnterpriseList& enterprises, int year) {
    for (auto& predpr : enterprises) {
        if (predpr->FilePerech.empty()) continue;  // no List: nothing of it is read
        ReadList(*predpr, year);
        ReadIsPersons(*predpr, year);
    }
}

std::string JoinOsnLgot(const XmlNode& element) {
    std::vector<std::string> codes;
    for (const XmlNode& child : element.Children("ОснованиеЛьготы")) codes.push_back(child.Text());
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

void ReadPoimSpisok(TPredpr& predpr, const XmlNode& namedList, const std::string& file) {
    const ListPlace place{file, "ПоименныйСписок"};
    EnterpriseIndex index = IndexOf(predpr);
    try {
        ReadNamedList(predpr, index, namedList, place);
    } catch (const XmlError& error) {
        throw RunFailure(Where(place) + ": " + error.what());
    }
}

void ReadWorkerPeriods(TLgotnik& person, const XmlNode& worker, std::vector<TErrors>& messages,
                       const std::string& file) {
    const ListPlace place{file, "Работник (" + person.StrahNomer + ")"};
    try {
        ReadWorker(person, worker, messages, place);
    } catch (const XmlError& error) {
        throw RunFailure(Where(place) + ": " + error.what());
    }
}

}  // namespace veltran
