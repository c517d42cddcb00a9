// Work periods of one individual record: the main line, the additional lines
// that merge into the main period or split off, marks and diagnostics.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "input/is_reader.h"
#include "input/is_reader_steps.h"
#include "input/xml.h"
#include "records/dates.h"
#include "records/failure.h"

namespace veltran {
namespace {

// --- Building records ---------------------------------------------------------

std::string Tag(const std::string& name, const std::string& content) {
    // Content is inserted as given, without escaping, so nested Tag calls build nested elements
    // and empty content gives "<name></name>".
    return "<" + name + ">" + content + "</" + name + ">";
}

// "ОсобыеУсловияТруда" with its code and, when given, its list position.
std::string Out(const std::string& code, const std::string& position = {}) {
    // Without a position no ПозицияСписка is written, which the cases use for a period that has no
    // position.
    std::string content = Tag("ОснованиеОУТ", code);
    if (!position.empty()) content += Tag("ПозицияСписка", position);
    return Tag("ОсобыеУсловияТруда", content);
}

// "ВыслугаЛет" with its code and, when given, its rate share and extra content.
std::string Vl(const std::string& code, const std::string& share = {},
               const std::string& extra = {}) {
    // extra follows the rate share inside ВыслугаЛет; the hours cases pass a ВыработкаВчасах
    // element through it.
    std::string content = Tag("ОснованиеВЛ", code);
    if (!share.empty()) content += Tag("ДоляСтавки", share);
    return Tag("ВыслугаЛет", content + extra);
}

std::string IsBasis(const std::string& code) {
    return Tag("ИсчисляемыйСтаж", Tag("ОснованиеИС", code));
}

std::string Mark(const std::string& code) {
    // The tests expect ДЕТИ to land in children and ДЕКРЕТ in maternity of the warning.
    return Tag("ДекретДети", code);
}

// A "ПериодРаботы": `main` is the content of the main line's
// "ОсобенностиУчета" (none when empty), each of `lines` one additional line.
std::string Period(const std::string& main, const std::vector<std::string>& lines = {},
                   const std::string& start = "01.01.2010", const std::string& end = "20.01.2010") {
    // The default dates 01.01.2010 to 20.01.2010 span 20 days, the figure the case tables multiply
    // rate shares by.
    std::string mainLine = Tag("ДатаНачалаПериода", start) + Tag("ДатаКонцаПериода", end);
    // An empty main omits ОсобенностиУчета entirely, while an empty string in lines still writes
    // an empty ОсобенностиУчета element.
    if (!main.empty()) mainLine += Tag("ОсобенностиУчета", main);
    std::string period = Tag("ОсновнаяСтрока", mainLine);
    if (!lines.empty()) {
        std::string extra;
        for (const auto& line : lines) extra += Tag("ОсобенностиУчета", line);
        period += Tag("ДополнительныеСтроки", extra);
    }
    return Tag("ПериодРаботы", period);
}

std::string Record(const std::string& periods, const std::string& before = {}) {
    // before goes ahead of ВсеПериодыРаботы: an unpaid-leave element or a competing
    // ВсеПериодыРаботы.
    return Tag("ИС_СЗВ-4-1", before + Tag("ВсеПериодыРаботы", periods));
}

struct ReadResult {
    // Everything ReadRecordPeriods fills: the person's periods, the additional-information
    // warnings and at most one 28-ПДРК hours warning.
    Person person;
    std::vector<AdditionalInfoWarning> dopInfo;
    std::optional<HoursWarning> warning28;
};

ReadResult ReadRecord(const std::string& xml) {
    ReadResult result;
    // Fixed identity so the warnings can be checked: short name "ПЕТРОВ П.П.", pack "7", number in
    // pack 3.
    result.person.surname = "ПЕТРОВ";
    result.person.firstName = "ПЁТР";
    result.person.patronymic = "ПЕТРОВИЧ";
    result.person.insuranceNumber = "123-456-789 01";
    result.person.packLabel = "7";
    result.person.numberInPack = 3;
    XmlDocument document = ParseXmlBytes(xml);
    // EXPECT rather than ASSERT, because this helper returns a value; a parse error is reported
    // and reading still goes on.
    EXPECT_TRUE(document.Loaded()) << document.LoadError();
    // The context's file name and "3" are what the conversion failures must quote, as "mem.xml"
    // and "НомерВпачке 3".
    ReadRecordPeriods(result.person, document.Root(), result.dopInfo, result.warning28,
                      {"mem.xml", 1, "3"});
    return result;
}

struct Expected {
    std::string basis;
    std::string positionCode;
    // Compared with EXPECT_DOUBLE_EQ, as is kolDay, which is checked against weightedDays.
    double rate;
    double kolDay;
};

void ExpectPeriods(const Person& person, const std::vector<Expected>& expected) {
    // The size is asserted first so the indexing below stays in range. A failed ASSERT returns
    // from ExpectPeriods only, so the caller's loop goes on to the next case.
    ASSERT_EQ(person.periods.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("period " + std::to_string(i));
        const WorkPeriod& p = person.periods[i];
        EXPECT_EQ(p.basis, expected[i].basis);
        EXPECT_EQ(p.positionCode, expected[i].positionCode);
        EXPECT_DOUBLE_EQ(p.rate, expected[i].rate);
        EXPECT_DOUBLE_EQ(p.weightedDays, expected[i].kolDay);
    }
}

// --- Main line and additional lines -------------------------------------------

// Every case reads one record whose periods run 01.01.2010-20.01.2010 (20 days).
struct PeriodCase {
    const char* name;
    std::string periods;
    std::vector<Expected> expected;
};

TEST(IsPeriods, MainLineAndAdditionalLines) {
    // weightedDays is rate times the 20 days: 0.5 gives 10 and 0.25 gives 5. A conditions code
    // with no rate share still counts all 20 days at rate 0, and 28-ГД without a share counts 0.
    // Split-off periods come before the main period, and codes are joined with commas and sorted
    // ignoring case.
    const std::vector<PeriodCase> cases = {
        {"conditions code with a lower-case position",
         Period(Out("27-1", "23200000-17541а")),
         {{"27-1", "23200000-17541А", 0, 20}}},
        {"28-ГД without a rate share counts no days", Period(Vl("28-ГД")), {{"28-ГД", "", 0, 0}}},
        {"28-ГД with a rate share counts that share",
         Period(Vl("28-ГД", "0.5")),
         {{"28-ГД", "", 0.5, 10}}},
        {"28-ПДРК counts full days", Period(Vl("28-ПДРК")), {{"28-ПДРК", "", 1, 20}}},
        {"a rate share outside the long-service families",
         Period(Vl("ВОДОЛАЗ", "0.5")),
         {{"ВОДОЛАЗ", "", 0.5, 10}}},
        {"both codes of the main line, sorted ignoring case",
         Period(Out("27-б", "P1") + Vl("27-А", "0.5")),
         {{"27-А,27-б", "P1", 0.5, 10}}},
        {"a line at another position splits off before the main period",
         Period(Out("27-1", "P1"), {Out("27-2", "P2")}),
         {{"27-2", "P2", 0, 20}, {"27-1", "P1", 0, 20}}},
        {"a split-off line by position takes its long-service code along",
         Period(Out("27-1", "P1"), {Out("27-2", "P2") + Vl("28-ГД", "0.25")}),
         {{"27-2,28-ГД", "P2", 0.25, 5}, {"27-1", "P1", 0, 20}}},
        {"a listed code at the same position is dropped, empty entries are not joined",
         Period(Out("27-1", "P1"), {Out("27-1", "P1")}),
         {{"27-1", "P1", 0, 20}}},
        {"a listed code is kept while the period has no position",
         Period(Out("27-1"), {Out("27-1", "P2")}),
         {{"27-1,27-1", "P2", 0, 20}}},
        {"ГДХР beside ГД splits off",
         Period(Vl("28-ГД", "0.5"), {Vl("28-ГДХР", "0.25")}),
         {{"28-ГДХР", "", 0.25, 5}, {"28-ГД", "", 0.5, 10}}},
        {"ГД beside ГДХР splits off",
         Period(Vl("28-ГДХР", "0.5"), {Vl("28-ГД", "0.25")}),
         {{"28-ГД", "", 0.25, 5}, {"28-ГДХР", "", 0.5, 10}}},
        {"СМ beside СМХР splits off",
         Period(Vl("28-СМХР", "0.5"), {Vl("28-СМ", "0.25")}),
         {{"28-СМ", "", 0.25, 5}, {"28-СМХР", "", 0.5, 10}}},
        {"СМХР beside СМ splits off",
         Period(Vl("28-СМ", "0.5"), {Vl("28-СМХР")}),
         {{"28-СМХР", "", 0, 0}, {"28-СМ", "", 0.5, 10}}},
        {"a pair split-off takes an unlisted conditions code along",
         Period(Vl("28-ГД", "0.5"), {Out("27-1") + Vl("28-ГДХР", "0.25")}),
         {{"27-1,28-ГДХР", "", 0.25, 5}, {"28-ГД", "", 0.5, 10}}},
        {"a pair split-off drops a conditions code listed at the period's position",
         Period(Out("27-1", "P1") + Vl("28-ГД", "0.5"),
                {Out("27-1", "P1") + Vl("28-ГДХР", "0.25")}),
         {{"28-ГДХР", "P1", 0.25, 5}, {"27-1,28-ГД", "P1", 0.5, 10}}},
        {"a pair split-off keeps the position it gave to the period",
         Period(Out("27-1") + Vl("28-ГД", "0.5"), {Out("27-2", "P2") + Vl("28-ГДХР", "0.25")}),
         {{"27-2,28-ГДХР", "P2", 0.25, 5}, {"27-1,28-ГД", "P2", 0.5, 10}}},
        {"a listed long-service code adds its rate share",
         Period(Vl("28-ГД", "0.5"), {Vl("28-ГД", "0.25")}),
         {{"28-ГД,28-ГД", "", 0.75, 15}}},
        {"an unlisted long-service code replaces the rate share",
         Period(Vl("28-ПД", "0.5"), {Vl("28-СМ", "0.25")}),
         {{"28-ПД,28-СМ", "", 0.25, 5}}},
        {"first period: no code on the main line, so the line is merged untested",
         Period("", {Vl("28-ГД", "0.5")}),
         {{"28-ГД", "", 0, 0}}},
        {"a main line without features still takes its additional lines",
         Period("", {Out("27-1", "p1")}),
         {{"27-1", "P1", 0, 20}}},
        {"only empty entries: no period", Period("", {Mark("ДЕТИ")}), {}},
        {"no codes at all: no period", Period(Tag("ПрофессияДолжность", "слесарь")), {}},
        {"a period without its end date is skipped whole",
         Tag("ПериодРаботы", Tag("ОсновнаяСтрока", Tag("ДатаНачалаПериода", "01.01.2010") +
                                                       Tag("ОсобенностиУчета", Out("27-1")))),
         {}},
        {"periods of later elements and nested ones are not read",
         Period(Out("27-1")) + Tag("Прочее", Period(Out("27-2"))),
         {{"27-1", "", 0, 20}}},
    };
    for (const auto& c : cases) {
        // Every case is wrapped in Record, so each reads one record of the fixed person.
        SCOPED_TRACE(c.name);
        ReadResult r = ReadRecord(Record(c.periods));
        ExpectPeriods(r.person, c.expected);
    }
}

TEST(IsPeriods, CodeListSeenFlagSpansTheRecord) {
    // The same second period, once after a period whose additional line met a
    // non-empty code list (the flag is set) and once after one without
    // additional lines (the flag stays clear).
    const std::string second = Period("", {Vl("28-ГД", "0.5")}, "01.02.2010", "20.02.2010");
    {
        SCOPED_TRACE("flag set by an earlier period");
        // The first period's additional line is an empty ОсобенностиУчета, which the test title
        // counts as setting the record-wide flag. The second period's line then gets its 0.5
        // share, 10 days.
        ReadResult r = ReadRecord(Record(Period(Out("27-1"), {""}) + second));
        ExpectPeriods(r.person, {{"27-1", "", 0, 20}, {"28-ГД", "", 0.5, 10}});
    }
    {
        SCOPED_TRACE("flag still clear");
        // With no additional line earlier, the second period's line is merged untested and counts
        // rate 0 and 0 days.
        ReadResult r = ReadRecord(Record(Period(Out("27-1")) + second));
        ExpectPeriods(r.person, {{"27-1", "", 0, 20}, {"28-ГД", "", 0, 0}});
    }
}

TEST(IsPeriods, MainPeriodFields) {
    // The period runs 05.03.2010 to 14.03.2010, 10 days, with empty ВсеМесяцы and ВсеДни of 12
    // under ВыработкаКалендарная.
    ReadResult r = ReadRecord(
        Record(Period(Out("27-1", "p1") + Tag("ПрофессияДолжность", "машинист крана") +
                          Tag("ИсчисляемыйСтаж", Tag("ВыработкаКалендарная",
                                                     Tag("ВсеМесяцы", "") + Tag("ВсеДни", "12"))),
                      {Out("27-2", "p2")}, "05.03.2010", "14.03.2010")));
    ASSERT_EQ(r.person.periods.size(), 2u);
    const WorkPeriod& split = r.person.periods[0];
    const WorkPeriod& main = r.person.periods[1];
    EXPECT_EQ(split.start, MakeDate(2010, 3, 5));
    EXPECT_EQ(split.end, MakeDate(2010, 3, 14));
    // The split-off line keeps the dates but gets none of the calendar worked time, which stays
    // with the main period.
    EXPECT_EQ(split.workedMonths, 0);
    EXPECT_EQ(split.workedDays, 0);
    EXPECT_EQ(main.start, MakeDate(2010, 3, 5));
    EXPECT_EQ(main.end, MakeDate(2010, 3, 14));
    EXPECT_EQ(main.workedMonths, 0);  // present but empty: "0"
    EXPECT_EQ(main.workedDays, 12);
    // 27-1 has no rate share, yet counts all 10 days.
    EXPECT_DOUBLE_EQ(main.weightedDays, 10);
    // A freshly read period starts neither counted in staffing nor matched.
    EXPECT_FALSE(main.countedInStaffing);
    EXPECT_FALSE(main.matched);
}

// --- Marks, unpaid leave and periods without codes -----------------------------

TEST(IsPeriods, AdditionalInformation) {
    struct Case {
        const char* name;
        std::string record;
        std::optional<AdditionalInfoWarning> expected;  // texts only; none: no warning
    };
    // Argument order follows the warning's fields: children, maternity, seasonal, unpaid leave,
    // penal, periods without codes.
    auto info = [](std::string children, std::string maternity, std::string seasonal,
                   std::string otpusk, std::string penal, std::string noCode) {
        AdditionalInfoWarning w;
        w.children = children;
        w.maternity = maternity;
        w.seasonal = seasonal;
        w.unpaidLeave = otpusk;
        w.penal = penal;
        w.periodsWithoutCode = noCode;
        return std::optional<AdditionalInfoWarning>(w);
    };
    // Placed before ВсеПериодыРаботы through Record's before argument.
    auto leave = [](const std::string& content) { return Tag("АдминистративныйОтпуск", content); };
    // One coded period, so the record yields a period and the warning has something to attach to.
    const std::string coded = Period(Out("27-1"));
    // Unpaid leave reads "1г. 2м. 3д.", and without years it begins with a space, " 2м. 3д.".
    // Zeros and empty values give no warning. Each uncoded period is listed as "start - end " with
    // a trailing space, but only when a coded period exists.
    const std::vector<Case> cases = {
        {"nothing to report", Record(coded), std::nullopt},
        {"marks of the main line", Record(Period(Out("27-1") + Mark("ДЕКРЕТ") + IsBasis("УИК104"))),
         info("", "ДЕКРЕТ", "", "", "УИК104", "")},
        {"marks of a merged line", Record(Period(Out("27-1"), {Mark("ДЕТИ") + IsBasis("СЕЗОН")})),
         info("ДЕТИ", "", "СЕЗОН", "", "", "")},
        {"УИК on a line, УИК104 not", Record(Period(Out("27-1"), {IsBasis("УИК104")})),
         std::nullopt},
        {"УИК of a line", Record(Period(Out("27-1"), {IsBasis("УИК")})),
         info("", "", "", "", "УИК", "")},
        {"УИК104 of a later main line replaces УИК",
         Record(Period(Out("27-1"), {IsBasis("УИК")}) +
                Period(Out("27-1") + IsBasis("УИК104"), {}, "01.02.2010", "20.02.2010")),
         info("", "", "", "", "УИК104", "")},
        {"УИК104 of the main line is not replaced by a line",
         Record(Period(Out("27-1") + IsBasis("УИК104"), {IsBasis("УИК")})),
         info("", "", "", "", "УИК104", "")},
        {"marks of a split-off line do not reach the person",
         Record(Period(Out("27-1", "P1"), {Out("27-2", "P2") + Mark("ДЕТИ")})), std::nullopt},
        {"marks of a line before the code list was seen",
         Record(Period("", {Mark("ДЕКРЕТ"), Out("27-1")})), info("", "ДЕКРЕТ", "", "", "", "")},
        {"a period without codes",
         Record(coded + Period("", {}, "01.02.2010", "28.02.2010") +
                Period("", {}, "01.03.2010", "31.03.2010")),
         info("", "", "", "", "", "01.02.2010 - 28.02.2010 01.03.2010 - 31.03.2010 ")},
        {"only periods without codes: no period, no warning",
         Record(Period(Mark("ДЕТИ"), {}, "01.02.2010", "28.02.2010")), std::nullopt},
        {"a period of empty entries is not a period without codes",
         Record(coded + Period("", {""}, "01.02.2010", "28.02.2010")), std::nullopt},
        {"unpaid leave of years, months and days",
         Record(coded, leave(Tag("ВсеГоды", "1") + Tag("ВсеМесяцы", "2") + Tag("ВсеДни", "3"))),
         info("", "", "", "1г. 2м. 3д.", "", "")},
        {"unpaid leave of months and days",
         Record(coded, leave(Tag("ВсеМесяцы", "2") + Tag("ВсеДни", "3"))),
         info("", "", "", " 2м. 3д.", "", "")},
        {"unpaid leave of days", Record(coded, leave(Tag("ВсеДни", "5"))),
         info("", "", "", " 5д.", "", "")},
        {"unpaid leave of zero and empty values",
         Record(coded, leave(Tag("ВсеГоды", "0") + Tag("ВсеМесяцы", ""))), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadResult r = ReadRecord(c.record);
        if (!c.expected) {
            // No warning expected means none at all, not an empty one.
            EXPECT_TRUE(r.dopInfo.empty());
            continue;
        }
        ASSERT_EQ(r.dopInfo.size(), 1u);
        const AdditionalInfoWarning& w = r.dopInfo[0];
        EXPECT_EQ(w.children, c.expected->children);
        EXPECT_EQ(w.maternity, c.expected->maternity);
        EXPECT_EQ(w.seasonal, c.expected->seasonal);
        EXPECT_EQ(w.unpaidLeave, c.expected->unpaidLeave);
        EXPECT_EQ(w.penal, c.expected->penal);
        EXPECT_EQ(w.periodsWithoutCode, c.expected->periodsWithoutCode);
        // Identity comes from the person ReadRecord sets up; the number in the pack is text here,
        // while HoursWarning holds it as a number.
        EXPECT_EQ(w.packLabel, "7");
        EXPECT_EQ(w.numberInPack, "3");
        EXPECT_EQ(w.insuranceNumber, "123-456-789 01");
        EXPECT_EQ(w.shortName, "ПЕТРОВ П.П.");
    }
}

TEST(IsPeriods, Hours28PdrkOfMainAndAdditionalLines) {
    // 120 hours 30 minutes, attached through Vl's extra.
    const std::string hours = Tag("ВыработкаВчасах", Tag("Часы", "120") + Tag("Минуты", "30"));
    // January has a 28-ПДРК main line with a merged 28-ПДРК line carrying hours. February has a
    // 28-ПДРК line split off at P2 with an empty ВыработкаВчасах. March has hours under ЛЕТ.
    ReadResult r = ReadRecord(
        Record(Period(Vl("28-ПДРК"), {Vl("28-ПДРК", "", hours)}) +
               Period(Out("27-1", "P1"),
                      {Out("27-2", "P2") + Vl("28-ПДРК", "", Tag("ВыработкаВчасах", ""))},
                      "01.02.2010", "28.02.2010") +
               Period(Out("27-1") + Vl("ЛЕТ", "", hours), {}, "01.03.2010", "31.03.2010")));

    // Main line, merged line, split-off line; "ВыработкаВчасах" under another
    // long-service code is not read.
    ASSERT_TRUE(r.warning28.has_value());
    EXPECT_EQ(r.warning28->shortName, "ПЕТРОВ П.П.");
    EXPECT_EQ(r.warning28->packLabel, "7");
    EXPECT_EQ(r.warning28->numberInPack, 3);
    ASSERT_EQ(r.warning28->periods.size(), 3u);
    const auto& items = r.warning28->periods;
    // The main line carries no ВыработкаВчасах, so its item reads "0" hours and "0" minutes.
    EXPECT_EQ(items[0].hours, "0");
    EXPECT_EQ(items[0].minutes, "0");
    EXPECT_EQ(items[1].hours, "120");
    EXPECT_EQ(items[1].minutes, "30");
    EXPECT_EQ(items[0].start, MakeDate(2010, 1, 1));
    // The merged line's item shares the main period's dates.
    EXPECT_EQ(items[1].start, items[0].start);
    EXPECT_EQ(items[1].end, MakeDate(2010, 1, 20));
    // The split-off February item has an empty ВыработкаВчасах, read as "0".
    EXPECT_EQ(items[2].hours, "0");
    EXPECT_EQ(items[2].end, MakeDate(2010, 2, 28));

    // A 28-ПДРК line carries rate share 1 whatever "ДоляСтавки" says.
    ExpectPeriods(r.person, {{"28-ПДРК,28-ПДРК", "", 2, 40},
                             {"27-2,28-ПДРК", "P2", 1, 28},
                             {"27-1", "P1", 0, 28},
                             {"27-1,ЛЕТ", "", 0, 31}});
}

TEST(IsPeriods, NoHoursWarningWithoutSuchLine) {
    // 28-ПД is not 28-ПДРК, so even with a rate share no hours item is made.
    ReadResult r = ReadRecord(Record(Period(Vl("28-ПД", "1"))));
    EXPECT_FALSE(r.warning28.has_value());
}

// --- Values that do not convert ------------------------------------------------

TEST(IsPeriods, ValuesThatDoNotConvert) {
    struct Case {
        const char* name;
        std::string periods;
        std::string element;
        std::string value;
    };
    // Rejected forms: 31.02 is no date; "1.2.10" is not two-digit day and month with a four-digit
    // year; "0,5" uses a comma; ".25" has no leading digit; "три" and "1.5" are not whole numbers.
    const std::vector<Case> cases = {
        {"start date", Period(Out("27-1"), {}, "31.02.2010"), "ДатаНачалаПериода", "31.02.2010"},
        {"end date", Period(Out("27-1"), {}, "01.02.2010", "1.2.10"), "ДатаКонцаПериода", "1.2.10"},
        {"date of a split-off line", Period("", {Out("27-1", "P1"), Out("27-2", "P2")}, "x"),
         "ДатаНачалаПериода", "x"},
        {"date of a 28-ПДРК item", Period(Vl("28-ПДРК"), {}, "01.01.2010", "32.01.2010"),
         "ДатаКонцаПериода", "32.01.2010"},
        {"rate share with a decimal comma", Period(Vl("28-ГД", "0,5")), "ДоляСтавки", "0,5"},
        {"rate share of a line", Period(Vl("28-ГД", "0.5"), {Vl("28-ГД", ".25")}), "ДоляСтавки",
         ".25"},
        {"calendar months",
         Period(Out("27-1") +
                Tag("ИсчисляемыйСтаж", Tag("ВыработкаКалендарная", Tag("ВсеМесяцы", "три")))),
         "ВсеМесяцы", "три"},
        {"calendar days",
         Period(Out("27-1") +
                Tag("ИсчисляемыйСтаж", Tag("ВыработкаКалендарная", Tag("ВсеДни", "1.5")))),
         "ВсеДни", "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadRecord(Record(c.periods));
            // Reached only when no RunFailure was thrown. Other exception types escape the loop
            // and fail the test.
            ADD_FAILURE() << "no failure";
        } catch (const RunFailure& failure) {
            std::string message = failure.what();
            // The message must quote the file, the number in the pack, the element in «» and the
            // value in double quotes.
            for (const std::string& part : {std::string("mem.xml"), std::string("НомерВпачке 3"),
                                            "«" + c.element + "»", "\"" + c.value + "\""}) {
                EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks " << part;
            }
        }
    }
}

TEST(IsPeriods, DatesAreConvertedOnlyWhereSomethingIsMade) {
    // No period below yields a work period or a 28-ПДРК item, so their dates
    // are never converted.
    ReadResult r = ReadRecord(Record(
        Tag("ПериодРаботы", Tag("ОсновнаяСтрока", Tag("ДатаНачалаПериода", "nonsense") +
                                                      Tag("ОсобенностиУчета", Vl("28-ПДРК")))) +
        Period("", {}, "bad", "worse") + Period("", {Mark("ДЕТИ")}, "bad", "worse")));
    EXPECT_TRUE(r.person.periods.empty());
    EXPECT_FALSE(r.warning28.has_value());
}

TEST(IsPeriods, OnlyTheFirstAllPeriodsElementIsRead) {
    // before comes first, so the ВсеПериодыРаботы holding 27-2 precedes the one Record writes with
    // 27-1, and only 27-2 is expected.
    ReadResult r =
        ReadRecord(Record(Period(Out("27-1")), Tag("ВсеПериодыРаботы", Period(Out("27-2")))));
    ExpectPeriods(r.person, {{"27-2", "", 0, 20}});
}

}  // namespace
}  // namespace veltran
