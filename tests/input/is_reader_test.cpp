// Insured persons of an enterprise's individual-data files: pack labels, the
// year test, repeated insurance numbers, diagnostics and failures.

#include "input/is_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "records/failure.h"
#include "support/test_support.h"

namespace veltran {
namespace {

using test::TempDir;
using test::WriteFile;

// Builds "<name>content</name>" by plain concatenation with no escaping, so nested calls build
// whole trees; e.g. Tag("Имя", "Иван") gives "<Имя>Иван</Имя>".
std::string Tag(const std::string& name, const std::string& content) {
    return "<" + name + ">" + content + "</" + name + ">";
}

// An absent optional yields an empty string, so the element is left out. A present empty string
// still gives "<name></name>". The tests use this to tell a missing element from an empty one, as
// in the "first name empty" failure case.
std::string Opt(const std::string& name, const std::optional<std::string>& value) {
    return value ? Tag(name, *value) : std::string();
}

// A work period with one conditions code, and one with the 28-ПДРК basis.
const std::string kCodedPeriods = Tag(
    "ВсеПериодыРаботы",
    Tag("ПериодРаботы",
        Tag("ОсновнаяСтрока",
            Tag("ДатаНачалаПериода", "01.01.2010") + Tag("ДатаКонцаПериода", "31.01.2010") +
                Tag("ОсобенностиУчета", Tag("ОсобыеУсловияТруда", Tag("ОснованиеОУТ", "27-1"))))));
// Same dates as kCodedPeriods, but the basis sits under ВыслугаЛет. The diagnostics tests expect
// each read record carrying this block to add one hoursWarnings entry, while kCodedPeriods adds
// none.
const std::string kPdrkPeriods =
    Tag("ВсеПериодыРаботы",
        Tag("ПериодРаботы",
            Tag("ОсновнаяСтрока",
                Tag("ДатаНачалаПериода", "01.01.2010") + Tag("ДатаКонцаПериода", "31.01.2010") +
                    Tag("ОсобенностиУчета", Tag("ВыслугаЛет", Tag("ОснованиеВЛ", "28-ПДРК"))))));

// One "ИС_СЗВ-4-1"; an absent optional leaves its element out.
struct Rec {
    // Defaults to the year most tests pass to ReadIndividualData, so a default Rec is read rather
    // than skipped.
    std::optional<std::string> year = "2010";
    std::optional<std::string> numberInPack = "1";
    // Every default Rec shares this number. The tests rely on that to make later records repeats
    // of an earlier one.
    std::optional<std::string> insuranceNumber = "123-456-789-01";
    // False drops the whole ФИО element, not just its children. That gives the "name missing"
    // failure.
    bool shortName = true;
    std::optional<std::string> surname = "Иванов";
    std::optional<std::string> firstName = "Иван";
    std::optional<std::string> patronymic = "Иванович";
    // Raw XML placed after ФИО. An empty string leaves the record with no period block at all.
    std::string periods = kCodedPeriods;
};

// Elements come out in the order РасчетныйПериод, НомерВпачке, СтраховойНомер, ФИО, periods, each
// omitted when its Rec field is absent.
std::string RecordXml(const Rec& r) {
    std::string shortName =
        Opt("Фамилия", r.surname) + Opt("Имя", r.firstName) + Opt("Отчество", r.patronymic);
    return Tag("ИС_СЗВ-4-1", Opt("РасчетныйПериод", r.year) + Opt("НомерВпачке", r.numberInPack) +
                                 Opt("СтраховойНомер", r.insuranceNumber) +
                                 (r.shortName ? Tag("ФИО", shortName) : std::string()) + r.periods);
}

// Either child may be absent. An empty main number still writes an empty Основной element.
std::string PackNumber(const std::optional<std::string>& main,
                       const std::optional<std::string>& bySubdivision) {
    return Tag("НомерПачки", Opt("Основной", main) + Opt("ПоПодразделению", bySubdivision));
}

// The pack number sits in ВходящаяОпись beside a fixed registration number. Records follow
// ПачкаСЗВ4 as its siblings. An empty packNumber leaves the file with no НомерПачки, which
// FileFailures expects to be a failure.
std::string FileXml(const std::string& packNumber, const std::vector<Rec>& records) {
    std::string body;
    for (const auto& r : records) body += RecordXml(r);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
           Tag("ФайлПФР", Tag("ПачкаВходящихДокументов",
                              Tag("ВходящаяОпись",
                                  packNumber + Tag("РегистрационныйНомер", "087-001-000001")) +
                                  Tag("ПачкаСЗВ4", Tag("РасчетныйПериод", "2010") +
                                                       Tag("ТипСведений", "ИСХОДНАЯ")) +
                                  body));
}

// An enterprise whose individual-data files hold these texts, in this order.
struct EnterpriseFiles {
    // Holds the temporary directory the written files live in. It must outlive every read of the
    // paths stored in enterprise.
    TempDir dir;
    Enterprise enterprise;

    // Files are named is0.xml, is1.xml… in vector order. individualDataFiles keeps that order, and
    // the tests treat earlier files as the source of "earlier" records.
    explicit EnterpriseFiles(const std::vector<std::string>& files) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            auto path = dir.Path() / ("is" + std::to_string(i) + ".xml");
            WriteFile(path, files[i]);
            enterprise.individualDataFiles.push_back(path.string());
        }
    }
    // Used to check that a failure message names the right file. at() throws on an index past the
    // written files.
    std::string File(std::size_t i) const { return enterprise.individualDataFiles.at(i); }
};

// Main number 15 with no subdivision; the tests expect the label "15".
const std::string kPack15 = PackNumber("15", std::nullopt);

// --- Packs and persons -----------------------------------------------------------

TEST(IsPersons, PackLabel) {
    // One pack-number markup and the label expected for the single person read under it.
    struct Case {
        std::string packNumber;
        std::string label;
    };
    // A main number followed by a subdivision gives "15(по подразд. 3)". A subdivision alone drops
    // the parentheses. Neither gives an error label rather than a failure. An empty main still
    // yields the parentheses. With two НомерПачки elements, only the first, "1", counts.
    const std::vector<Case> cases = {
        {PackNumber("15", "3"), "15(по подразд. 3)"},
        {PackNumber("15", std::nullopt), "15"},
        {PackNumber(std::nullopt, "3"), "по подразд. 3"},
        {PackNumber(std::nullopt, std::nullopt), "Ошибка заполнения!"},
        {PackNumber("", "3"), "(по подразд. 3)"},
        {PackNumber("1", std::nullopt) + PackNumber("2", "2"), "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh file and enterprise per case, so no person or label carries over between cases.
        EnterpriseFiles e({FileXml(c.packNumber, {Rec{}})});
        ReadIndividualData(e.enterprise, 2010);
        ASSERT_EQ(e.enterprise.insuredPersons.size(), 1u);
        EXPECT_EQ(e.enterprise.insuredPersons[0]->packLabel, c.label);
    }
}

// Expects names upper-cased, including Ё and a lower-case first name. An absent patronymic becomes
// "". The number in pack is converted to an int, and the basis of the single coded period is kept.
TEST(IsPersons, PersonFields) {
    Rec r;
    r.numberInPack = "42";
    r.insuranceNumber = "123-456-789-01";
    r.surname = "Ёлкина";
    r.firstName = "мария";
    r.patronymic = std::nullopt;
    EnterpriseFiles e({FileXml(kPack15, {r})});
    ReadIndividualData(e.enterprise, 2010);
    ASSERT_EQ(e.enterprise.insuredPersons.size(), 1u);
    const Person& p = *e.enterprise.insuredPersons[0];
    EXPECT_EQ(p.surname, "ЁЛКИНА");
    EXPECT_EQ(p.firstName, "МАРИЯ");
    EXPECT_EQ(p.patronymic, "");
    // The dash at the twelfth position is replaced by a space: "123-456-789-01" becomes
    // "123-456-789 01".
    EXPECT_EQ(p.insuranceNumber, "123-456-789 01");
    EXPECT_EQ(p.packLabel, "15");
    EXPECT_EQ(p.numberInPack, 42);
    ASSERT_EQ(p.periods.size(), 1u);
    EXPECT_EQ(p.periods[0].basis, "27-1");
}

// Each Cyrillic letter is two bytes in UTF-8. Counting thirteen letters, the twelfth, М, becomes a
// space while the thirteenth stays. The position is counted in characters, not bytes, and a
// thirteen-character number is neither cut nor rejected.
TEST(IsPersons, TwelfthCharacterIsACodePoint) {
    Rec r;
    r.insuranceNumber = "АБВГДЕЖЗИКЛМН";
    EnterpriseFiles e({FileXml(kPack15, {r})});
    ReadIndividualData(e.enterprise, 2010);
    ASSERT_EQ(e.enterprise.insuredPersons.size(), 1u);
    EXPECT_EQ(e.enterprise.insuredPersons[0]->insuranceNumber, "АБВГДЕЖЗИКЛ Н");
}

TEST(IsPersons, OnlyRecordsOfTheYearAreTaken) {
    // Each record gets its own insurance number from its number in pack, so no record here is a
    // repeat of another.
    auto rec = [](std::optional<std::string> year, std::string numberInPack) {
        Rec r;
        r.year = std::move(year);
        r.numberInPack = numberInPack;
        r.insuranceNumber = "000-000-000-" + numberInPack;
        return r;
    };
    // Another year, empty, not a number, absent: skipped silently, even where
    // the record could not be read at all.
    Rec unreadable;
    // A number that is not an integer and a missing ФИО would each be a failure in a record of the
    // year. Expecting no failure shows the year is tested before the rest is read.
    unreadable.year = "2009";
    unreadable.numberInPack = "x";
    unreadable.shortName = false;
    // A record of the year wrapped in an extra element.
    std::string nested = Tag("Вложение", RecordXml(rec("2010", "15")));
    EnterpriseFiles e({FileXml(kPack15, {rec("2009", "11"), rec("", "12"), rec("2010г", "13"),
                                         rec(std::nullopt, "14"), unreadable})});
    ReadIndividualData(e.enterprise, 2010);
    EXPECT_TRUE(e.enterprise.insuredPersons.empty());

    // The root is Файл, not ФайлПФР, and the record sits two levels down. The test expects it to
    // be found and the pack number read from there.
    EnterpriseFiles nestedFile(
        {"<?xml version=\"1.0\"?>" + Tag("Файл", kPack15 + Tag("Уровень", nested))});
    ReadIndividualData(nestedFile.enterprise, 2010);
    ASSERT_EQ(nestedFile.enterprise.insuredPersons.size(), 1u);
    EXPECT_EQ(nestedFile.enterprise.insuredPersons[0]->numberInPack, 15);
}

// The three numbers differ only at the twelfth character: space, dash, underscore. Once normalised
// they are equal, so only the first becomes a person and each later one is a repeat naming it.
TEST(IsPersons, RepeatedInsuranceNumbers) {
    Rec first;
    first.numberInPack = "1";
    first.insuranceNumber = "111-222-333 44";
    Rec second;
    second.numberInPack = "не число";  // a repeated record's number is not converted
    second.insuranceNumber = "111-222-333-44";
    second.surname = "ПеТров";
    second.firstName = "пётр";
    second.patronymic = std::nullopt;
    Rec third;
    third.numberInPack = "9";
    third.insuranceNumber = "111-222-333_44";
    third.surname = "Сидоров";
    third.firstName = "Сидор";
    third.patronymic = "Сидорович";
    third.periods = "";
    // The third record, in a second file under another pack, still repeats the first. It counts as
    // a repeat even though it has no periods.
    EnterpriseFiles e({FileXml(kPack15, {first, second}), FileXml(PackNumber("2", "5"), {third})});
    ReadIndividualData(e.enterprise, 2010);

    ASSERT_EQ(e.enterprise.insuredPersons.size(), 1u);
    ASSERT_EQ(e.enterprise.repeatedNumbers.size(), 2u);
    const RepeatedNumber& a = e.enterprise.repeatedNumbers[0];
    EXPECT_EQ(a.earlierPack, "15");
    // The earlier side comes from the stored person, so its names are upper-cased. The later side
    // keeps the record's raw text, as the mixed-case surname and the unconverted "не число" show.
    EXPECT_EQ(a.earlierNumberInPack, "1");
    EXPECT_EQ(a.insuranceNumber, "111-222-333 44");
    EXPECT_EQ(a.earlierSurname, "ИВАНОВ");
    EXPECT_EQ(a.earlierFirstName, "ИВАН");
    EXPECT_EQ(a.earlierPatronymic, "ИВАНОВИЧ");
    EXPECT_EQ(a.laterPack, "15");
    EXPECT_EQ(a.laterNumberInPack, "не число");
    EXPECT_EQ(a.laterSurname, "ПеТров");
    EXPECT_EQ(a.laterFirstName, "пётр");
    EXPECT_EQ(a.laterPatronymic, "");
    const RepeatedNumber& b = e.enterprise.repeatedNumbers[1];
    EXPECT_EQ(b.earlierSurname, "ИВАНОВ");
    EXPECT_EQ(b.earlierNumberInPack, "1");
    EXPECT_EQ(b.laterPack, "2(по подразд. 5)");
    EXPECT_EQ(b.laterNumberInPack, "9");
    EXPECT_EQ(b.laterSurname, "Сидоров");
    EXPECT_EQ(b.laterPatronymic, "Сидорович");
}

// Records with an empty period list or periods without accounting codes neither become persons nor
// claim their insurance number. The later record with that number is therefore taken, not reported
// as a repeat.
TEST(IsPersons, PersonWithoutPeriodsDoesNotTakeTheNumber) {
    Rec empty;
    empty.numberInPack = "1";
    empty.periods = Tag("ВсеПериодыРаботы", "");
    Rec noCodes;
    noCodes.numberInPack = "2";
    noCodes.periods =
        Tag("ВсеПериодыРаботы",
            Tag("ПериодРаботы", Tag("ОсновнаяСтрока", Tag("ДатаНачалаПериода", "01.01.2010") +
                                                          Tag("ДатаКонцаПериода", "31.01.2010"))));
    Rec taken;
    taken.numberInPack = "3";
    Rec other;
    other.numberInPack = "4";
    other.insuranceNumber = "999-999-999 99";
    EnterpriseFiles e({FileXml(kPack15, {empty, noCodes}), FileXml(kPack15, {other, taken})});
    ReadIndividualData(e.enterprise, 2010);

    EXPECT_TRUE(e.enterprise.repeatedNumbers.empty());
    EXPECT_TRUE(
        e.enterprise.additionalInfoWarnings.empty());  // no periods: no additional information
    // Persons follow file and record order, not number in pack: 4 comes before 3.
    ASSERT_EQ(e.enterprise.insuredPersons.size(), 2u);
    EXPECT_EQ(e.enterprise.insuredPersons[0]->numberInPack, 4);
    EXPECT_EQ(e.enterprise.insuredPersons[1]->numberInPack, 3);
}

// Reading the same files again for another year leaves no persons. The list is replaced, not
// appended to.
TEST(IsPersons, ReadingReplacesThePersons) {
    EnterpriseFiles e({FileXml(kPack15, {Rec{}})});
    ReadIndividualData(e.enterprise, 2010);
    ReadIndividualData(e.enterprise, 2011);
    EXPECT_TRUE(e.enterprise.insuredPersons.empty());
}

TEST(IsPersons, ManyPersonsOverManyFiles) {
    // Every number appears once in each of two halves of the files; the second
    // occurrence must name the first one.
    const int kFiles = 40;
    const int kPerFile = 50;
    std::vector<std::string> files;
    for (int half = 0; half < 2; ++half) {
        for (int f = 0; f < kFiles / 2; ++f) {
            std::vector<Rec> records;
            for (int i = 0; i < kPerFile; ++i) {
                int n = f * kPerFile + i;
                Rec r;
                r.numberInPack = std::to_string(half * 10000 + n);
                std::string digits = std::to_string(100000 + n);
                r.insuranceNumber = "000-" + digits.substr(0, 3) + "-" + digits.substr(3) + "-00";
                records.push_back(r);
            }
            files.push_back(FileXml(kPack15, records));
        }
    }
    EnterpriseFiles e(files);
    ReadIndividualData(e.enterprise, 2010);
    // 40 / 2 × 50 = 1000 distinct numbers. Number n is built from 100000 + n, e.g. n = 7 gives
    // "100007" and "000-100-007-00"; the second half uses 10000 + n as its number in pack.
    const std::size_t total = kFiles / 2 * kPerFile;
    ASSERT_EQ(e.enterprise.insuredPersons.size(), total);
    ASSERT_EQ(e.enterprise.repeatedNumbers.size(), total);
    for (std::size_t n = 0; n < total; ++n) {
        EXPECT_EQ(e.enterprise.insuredPersons[n]->numberInPack, static_cast<int>(n));
        EXPECT_EQ(e.enterprise.repeatedNumbers[n].earlierNumberInPack, std::to_string(n));
        EXPECT_EQ(e.enterprise.repeatedNumbers[n].laterNumberInPack, std::to_string(10000 + n));
        EXPECT_EQ(e.enterprise.repeatedNumbers[n].insuranceNumber,
                  e.enterprise.insuredPersons[n]->insuranceNumber);
    }
}

// --- Diagnostics -----------------------------------------------------------------

TEST(IsPersons, ShortNamesOfTheDiagnostics) {
    // Expects the surname upper-cased followed by initials: "ИВАНОВ И.И." with a patronymic, "ЛИ
    // Ю." without.
    Rec withPatronymic;
    withPatronymic.numberInPack = "1";
    withPatronymic.surname = "Иванов";
    withPatronymic.firstName = "иван";
    withPatronymic.patronymic = "ильич";
    withPatronymic.periods = kPdrkPeriods;
    Rec without;
    without.numberInPack = "2";
    without.insuranceNumber = "222-222-222 22";
    without.surname = "Ли";
    without.firstName = "Юн";
    without.patronymic = std::nullopt;
    without.periods = kPdrkPeriods;
    EnterpriseFiles e({FileXml(kPack15, {withPatronymic, without})});
    ReadIndividualData(e.enterprise, 2010);

    ASSERT_EQ(e.enterprise.hoursWarnings.size(), 2u);
    EXPECT_EQ(e.enterprise.hoursWarnings[0].shortName, "ИВАНОВ И.И.");
    EXPECT_EQ(e.enterprise.hoursWarnings[0].numberInPack, 1);
    EXPECT_EQ(e.enterprise.hoursWarnings[0].packLabel, "15");
    EXPECT_EQ(e.enterprise.hoursWarnings[0].insuranceNumber, "123-456-789 01");
    ASSERT_EQ(e.enterprise.hoursWarnings[0].periods.size(), 1u);
    EXPECT_EQ(e.enterprise.hoursWarnings[1].shortName, "ЛИ Ю.");
    EXPECT_EQ(e.enterprise.hoursWarnings[1].numberInPack, 2);
}

// The repeat carries 28-ПДРК periods, yet no hours warning is expected. A repeated record's
// periods are not examined.
TEST(IsPersons, DiagnosticsOfARepeatedRecordAreNotRead) {
    Rec first;
    Rec repeated;
    repeated.numberInPack = "2";
    repeated.periods = kPdrkPeriods;
    EnterpriseFiles e({FileXml(kPack15, {first, repeated})});
    ReadIndividualData(e.enterprise, 2010);
    EXPECT_TRUE(e.enterprise.hoursWarnings.empty());
    EXPECT_EQ(e.enterprise.repeatedNumbers.size(), 1u);
}

// One record is read after another into the same place: nothing of a record
// may stay for the next.
TEST(IsPersons, EachRecordStartsEmpty) {
    // The first record has both a ПДРК block and a coded block. The second and third have no
    // patronymic, so anything kept from an earlier record would show up in them.
    Rec first;
    first.periods = kPdrkPeriods + kCodedPeriods;
    Rec second;
    second.numberInPack = "2";
    second.insuranceNumber = "222-222-222 22";
    second.patronymic = std::nullopt;
    Rec repeated;
    repeated.numberInPack = "3";
    repeated.patronymic = std::nullopt;
    EnterpriseFiles e({FileXml(kPack15, {first, second, repeated})});
    ReadIndividualData(e.enterprise, 2010);

    ASSERT_EQ(e.enterprise.insuredPersons.size(), 2u);
    // Only the second record's own single period and its empty patronymic are expected here.
    const Person& later = *e.enterprise.insuredPersons[1];
    EXPECT_EQ(later.patronymic, "");
    ASSERT_EQ(later.periods.size(), 1u);
    EXPECT_EQ(later.periods[0].basis, "27-1");
    // Only the first record's ПДРК block warns.
    EXPECT_EQ(e.enterprise.hoursWarnings.size(), 1u);
    ASSERT_EQ(e.enterprise.repeatedNumbers.size(), 1u);
    EXPECT_EQ(e.enterprise.repeatedNumbers[0].laterPatronymic, "");
}

// --- Failures ----------------------------------------------------------------------

TEST(IsPersons, FailuresNameFileRecordElementAndValue) {
    struct Case {
        const char* name;
        Rec record;
        // Substrings that must all appear in the failure message.
        std::vector<std::string> parts;  // besides the file's path
    };
    // The baseline number 7 lets messages for later elements be checked for "НомерВпачке 7".
    auto with = [](auto change) {
        Rec r;
        r.numberInPack = "7";
        change(r);
        return r;
    };
    // Builds one period with the given start date and the given ОсобенностиУчета content.
    auto period = [](const std::string& start, const std::string& content) {
        return Tag(
            "ВсеПериодыРаботы",
            Tag("ПериодРаботы", Tag("ОсновнаяСтрока", Tag("ДатаНачалаПериода", start) +
                                                          Tag("ДатаКонцаПериода", "31.01.2010") +
                                                          Tag("ОсобенностиУчета", content))));
    };
    // Each failing record is second in its file, hence "№2". The number and insurance-number
    // failures expect a message naming the element and quoting the value. "31.02.2010" is not a
    // calendar date, and a rate share of "1/2" is expected to fail.
    const std::vector<Case> cases = {
        {"number not an integer",
         with([](Rec& r) { r.numberInPack = "12a"; }),
         {"№2", "«НомерВпачке»", "\"12a\""}},
        {"number missing",
         with([](Rec& r) { r.numberInPack = std::nullopt; }),
         {"№2", "«НомерВпачке»"}},
        {"insurance number missing",
         with([](Rec& r) { r.insuranceNumber = std::nullopt; }),
         {"№2", "НомерВпачке 7", "«СтраховойНомер»"}},
        {"insurance number too short",
         with([](Rec& r) { r.insuranceNumber = "123-456-789"; }),
         {"НомерВпачке 7", "«СтраховойНомер»", "\"123-456-789\""}},
        {"name missing", with([](Rec& r) { r.shortName = false; }), {"НомерВпачке 7", "ФИО"}},
        {"surname missing",
         with([](Rec& r) { r.surname = std::nullopt; }),
         {"НомерВпачке 7", "Фамилия"}},
        {"first name missing",
         with([](Rec& r) { r.firstName = std::nullopt; }),
         {"НомерВпачке 7", "Имя"}},
        {"first name empty",
         with([](Rec& r) { r.firstName = ""; }),
         {"НомерВпачке 7", "Имя", "\"\""}},
        {"main line missing",
         with([](Rec& r) { r.periods = Tag("ВсеПериодыРаботы", Tag("ПериодРаботы", "")); }),
         {"НомерВпачке 7", "ОсновнаяСтрока"}},
        {"date",
         with([&](Rec& r) {
             r.periods =
                 period("31.02.2010", Tag("ОсобыеУсловияТруда", Tag("ОснованиеОУТ", "27-1")));
         }),
         {"НомерВпачке 7", "«ДатаНачалаПериода»", "\"31.02.2010\""}},
        {"rate share",
         with([&](Rec& r) {
             r.periods = period("01.01.2010", Tag("ВыслугаЛет", Tag("ОснованиеВЛ", "28-ГД") +
                                                                    Tag("ДоляСтавки", "1/2")));
         }),
         {"НомерВпачке 7", "«ДоляСтавки»", "\"1/2\""}},
    };
    // Skipped for its year, but it still counts in the record numbering. That shifts the failing
    // record to №2.
    Rec otherYear;
    otherYear.year = "2009";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterpriseFiles e({FileXml(kPack15, {otherYear, c.record})});
        try {
            ReadIndividualData(e.enterprise, 2010);
            // Reached only if no RunFailure was thrown.
            ADD_FAILURE() << "no failure";
        } catch (const RunFailure& failure) {
            std::string message = failure.what();
            EXPECT_NE(message.find(e.File(0)), std::string::npos) << message;
            for (const auto& part : c.parts) {
                EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks " << part;
            }
        }
    }

    // The whole message: the record's number in the pack once it is read.
    for (const auto& [record, expected] : {
             // A missing number has no "НомерВпачке" part in its message, since the number is not
             // read yet. "123-456-789" has 11 characters, one short of 12.
             std::pair{cases[1].record, ", запись ИС_СЗВ-4-1 №2: нет элемента «НомерВпачке»"},
             std::pair{cases[3].record,
                       ", запись ИС_СЗВ-4-1 №2, НомерВпачке 7: элемент «СтраховойНомер»: "
                       "\"123-456-789\" короче 12 символов"},
         }) {
        EnterpriseFiles e({FileXml(kPack15, {otherYear, record})});
        try {
            ReadIndividualData(e.enterprise, 2010);
            ADD_FAILURE() << "no failure";
        } catch (const RunFailure& failure) {
            // The exact text starts with "Файл " and the path, then the record part.
            EXPECT_EQ(failure.what(), "Файл " + e.File(0) + expected);
        }
    }
}

// The first file is valid but holds no records. Each failure must therefore name the second file,
// File(1).
TEST(IsPersons, FileFailures) {
    struct Case {
        const char* name;
        std::string text;
        std::string part;
    };
    const std::vector<Case> cases = {
        {"no pack number", FileXml("", {Rec{}}), "НомерПачки"},
        {"not XML", "<ФайлПФР><ИС_СЗВ-4-1>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterpriseFiles e({FileXml(kPack15, {}), c.text});
        try {
            ReadIndividualData(e.enterprise, 2010);
            ADD_FAILURE() << "no failure";
        } catch (const RunFailure& failure) {
            std::string message = failure.what();
            EXPECT_NE(message.find(e.File(1)), std::string::npos) << message;
            EXPECT_NE(message.find(c.part), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace veltran
