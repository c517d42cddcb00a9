/*
 * Checks the body sections that WriteSections puts into a ProtocolText for a period mode, an
 * enterprise and a reconciliation result. Each test fills a few finding lists, splits the UTF-8
 * output into CR LF lines, and compares them with expected lines built from Row, SpannedCells,
 * PeriodCells and the table helpers. Outline keeps only headings and captions, which shows that
 * sections and tables are numbered by what is actually printed. Other tests check that tables of
 * the other period mode are left out, when the no-errors line appears, and that the totals in
 * ProtocolText::Tally agree with the printed totals in kind, number and order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "protocol/protocol_text.h"
#include "protocol_test_util.h"

namespace veltran {
namespace {

using test::ExpectLines;
using test::SplitCrLf;
using Lines = std::vector<std::string>;

// Opens each bold, centred header row; every table here has one or two such rows.
const std::string kHead = R"(<tr style="text-align:center;font-weight:bold">)";
const std::string kTable = R"(<table width="100%" border="1">)";
// The smaller-font table, used by the boundary and actual-period tables.
const std::string kSmallTable = R"(<table style="font-size:smaller" width="100%" border="1">)";

Lines Concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Cells are put in the order given and are not escaped here, so callers pass them as they are
// printed.
Lines Row(std::initializer_list<std::string> cells) {
    Lines row = {"<tr>"};
    for (const auto& c : cells) row.push_back("<td>" + c + "</td>");
    row.push_back("</tr>");
    return row;
}

// An enterprise whose inputs were all found, so that the no-errors line can
// appear; without individual-data files it never does.
Enterprise CompleteEnterprise() {
    // Only the inputs are set, and all other fields keep their defaults, so no message or second
    // List file keeps the no-errors line away.
    Enterprise p;
    p.registrationNumber = "087-001-000001";
    p.listFile = "perech.xml";
    p.individualDataFiles = {"a.xml"};
    return p;
}

// The default enterprise has no individual-data files, so the no-errors line can only appear when
// a test passes CompleteEnterprise.
Lines Sections(PeriodMode periodMode, const ReconciliationResult& result,
               const Enterprise& enterprise = Enterprise{}) {
    ProtocolText out;
    WriteSections(out, periodMode, enterprise, result);
    return SplitCrLf(out.Utf8());
}

// Only the headings, captions and no-errors line: the numbering of a protocol.
Lines Outline(const Lines& lines) {
    Lines outline;
    for (const auto& l : lines) {
        // rfind with position 0 only tests for a prefix: lines that start with "<h3" or with
        // "Таблица".
        if (l.rfind("<h3", 0) == 0 || l.rfind("Таблица", 0) == 0) outline.push_back(l);
    }
    return outline;
}

// Every date falls in 2010, and only dates, basis and code are set, which is all the person tables
// print of a period.
std::unique_ptr<WorkPeriod> Period(int m1, int d1, int m2, int d2, std::string basis,
                                   std::string code) {
    auto p = std::make_unique<WorkPeriod>();
    p->start = MakeDate(2010, m1, d1);
    p->end = MakeDate(2010, m2, d2);
    p->basis = std::move(basis);
    p->positionCode = std::move(code);
    return p;
}

TEST(DayCountSection, PrintsEveryPositionWithItsNumbers) {
    ReconciliationResult r;
    // The numbers print in another order than given: rate 1.5, List days 240, count 3,
    // individual-data days 245.5, then the excess 5.5, which is 245.5 − 240. Basis and code share
    // one cell as "27-1 (1010100а-1753а)".
    r.dayCountErrors.push_back({"27-1", "1010100а-1753а", 240, 245.5, 5.5, 1.5, 3});
    // The ampersand in the basis is escaped to &amp; in the printed cell.
    r.dayCountErrors.push_back({"27-ПД&", "", 100, 101, 1, 1, 1});
    ExpectLines(
        Sections(PeriodMode::Boundary, r),
        Concat({{
                    R"(<h3 style="text-align:center">1. Сверка на количество дней занятости</h3>)",
                    "Таблица 1.1 <b>Превышение количества рабочих дней в ИС по отношению к "
                    "количеству рабочих дней позиций Перечня</b><br/>",
                    kTable,
                    kHead,
                    R"(<td rowspan="2">Основание льготы</td>)",
                    R"(<td colspan="2">В позиции Перечня</td>)",
                    R"(<td colspan="2">В ИС</td>)",
                    R"(<td rowspan="2">ОШИБКА</td>)",
                    "</tr>",
                    kHead,
                    "<td>Количество ставок</td>",
                    "<td>Дней</td>",
                    "<td>Количество ИС</td>",
                    "<td>Дней</td>",
                    "</tr>",
                },
                Row({"27-1 (1010100а-1753а)", "1.5", "240", "3", "245.5", "5.5"}),
                // Without a list position code: the basis alone.
                Row({"27-ПД&amp;", "1", "100", "1", "101", "1"}),
                {
                    "</table>",
                    R"(<div style ="color:red"><b>ИТОГО ОШИБОК: 2</b></div>)",
                    "<br/>",
                }}));
}

TEST(MissingPositionsSection, IsNumberedAfterThePrintedSections) {
    ReconciliationResult r;
    // The pack label "PACK<1>" is printed escaped in the first cell.
    r.missingPositions.push_back({"PACK<1>", 12, "111-222-333 44", "ИВАНОВ И.И.", "27-1", "X1"});
    r.missingPositions.push_back({"PACK-1", 13, "111-222-333 45", "ПЕТРОВ П.", "27-2", ""});
    ExpectLines(
        Sections(PeriodMode::Boundary, r),
        Concat({{
                    R"(<h3 style="text-align:center">1. Сверка на наличие позиций в Перечне</h3>)",
                    "Таблица 1.1<b> Позиции, отсутствующие в Перечне</b><br/>",
                    kTable,
                    kHead,
                    R"(<td rowspan="2">Пачка</td>)",
                    R"(<td style="font-size:smaller" width="30px" rowspan="2">№ в пачке</td>)",
                    R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
                    R"(<td rowspan="2">Ф.И.О.</td>)",
                    R"(<td colspan="2">Особые условия труда</td>)",
                    "</tr>",
                    kHead,
                    "<td>Основание льготы</td>",
                    "<td>Код позиции списка</td>",
                    "</tr>",
                },
                Row({"PACK&lt;1&gt;", "12", "111-222-333 44", "ИВАНОВ И.И.", "27-1", "X1"}),
                Row({"PACK-1", "13", "111-222-333 45", "ПЕТРОВ П.", "27-2", ""}),
                {
                    "</table>",
                    R"(<div style = "color: red;"><b>ИТОГО ОШИБОК: 2</b></div>)",
                    "<br/>",
                }}));

    // A day-count error prints its section first, so the missing-positions section moves to number
    // 2 and its table becomes 2.1.
    r.dayCountErrors.push_back({"27-1", "", 1, 2, 1, 1, 1});
    ExpectLines(Outline(Sections(PeriodMode::Boundary, r)),
                {R"(<h3 style="text-align:center">1. Сверка на количество дней занятости</h3>)",
                 "Таблица 1.1 <b>Превышение количества рабочих дней в ИС по отношению к "
                 "количеству рабочих дней позиций Перечня</b><br/>",
                 R"(<h3 style="text-align:center">2. Сверка на наличие позиций в Перечне</h3>)",
                 "Таблица 2.1<b> Позиции, отсутствующие в Перечне</b><br/>"});
}

// The second header row, shared by both person tables: period start and end, then the basis and
// code of the work conditions.
Lines PersonTableHeader2() {
    return {kHead,
            "<td>Начало</td>",
            "<td>Конец</td>",
            "<td>Основание льготы</td>",
            "<td>Код позиции списка</td>",
            "</tr>"};
}

// Each value gets a rowspan of span, so a person's own cells stand beside all of that person's
// period rows.
Lines SpannedCells(int span, std::initializer_list<std::string> values) {
    Lines cells;
    for (const auto& v : values) {
        cells.push_back(R"(<td rowspan=")" + std::to_string(span) + R"(">)" + v + "</td>");
    }
    return cells;
}

Lines PeriodCells(const std::string& start, const std::string& end, const std::string& basis,
                  const std::string& code) {
    // Cells of one period row, in print order: start, end, basis and code.
    return {"<td>" + start + "</td>", "<td>" + end + "</td>", "<td>" + basis + "</td>",
            "<td>" + code + "</td>"};
}

TEST(PersonTables, PersonCellsSpanTheirPeriodsAndAtLeastOneRow) {
    std::vector<std::unique_ptr<WorkPeriod>> periods;
    periods.push_back(Period(1, 1, 3, 31, "27-1", "1010100А-1753А"));
    periods.push_back(Period(4, 1, 6, 30, "27-2", ""));
    periods.push_back(Period(7, 1, 12, 31, "28-ПДРК", "X"));

    ReconciliationResult r;
    // Three periods give a span of 3. The first period shares the person's row, and each later one
    // opens its own row.
    UnmatchedPerson three{"PACK-1", "<script>alert(1)</script> & Co", 5, "111-222-333 44", {}};
    for (const auto& p : periods) three.periods.push_back(p.get());
    // A person with no periods still gets a span of 1 and a row with no period cells.
    UnmatchedPerson none{"PACK-1", "ПЕТРОВ П.", 6, "111-222-333 45", {}};
    r.personsNotInNamedList = {three, none};
    // The records hold raw pointers into periods. That vector is declared before r and so outlives
    // it.
    UnmatchedPerson listed{"", "СИДОРОВ С.С.", 0, "111-222-333 46", {periods[1].get()}};
    // The same person can appear in both tables; the beneficiary table has no pack or number
    // columns.
    r.personsNotInIndividualData = {listed, none};

    ExpectLines(
        Sections(PeriodMode::Actual, r),
        Concat({
            {R"(<h3 style="text-align:center">1. Сверка ИС и поименного списка к Перечню</h3>)",
             "Таблица 1.1<b> ЗЛ, указанные в ИС, но отсутствующие в поименном списке к "
             "Перечню</b><br/>",
             kTable, kHead, R"(<td rowspan="2">Пачка</td>)",
             R"(<td style="font-size:smaller" rowspan="2">№ в пачке</td>)",
             R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
             R"(<td rowspan="2">Ф.И.О.</td>)", R"(<td colspan="2">Период</td>)",
             R"(<td colspan="2">Особые условия труда</td>)", "</tr>"},
            PersonTableHeader2(),
            {"<tr>"},
            SpannedCells(3, {"PACK-1", "5", "111-222-333 44",
                             "&lt;script&gt;alert(1)&lt;/script&gt; &amp; Co"}),
            PeriodCells("01.01.2010", "31.03.2010", "27-1", "1010100А-1753А"),
            {"</tr>", "<tr>"},
            PeriodCells("01.04.2010", "30.06.2010", "27-2", ""),
            {"</tr>", "<tr>"},
            PeriodCells("01.07.2010", "31.12.2010", "28-ПДРК", "X"),
            {"</tr>", "<tr>"},
            SpannedCells(1, {"PACK-1", "6", "111-222-333 45", "ПЕТРОВ П."}),
            {"</tr>", "</table>", R"(<div style="color:red"><b>ИТОГО ОШИБОК: 2</b></div>)",
             "<br/><br/>"},
            {"Таблица 1.2<b> ЗЛ, указанные в поименном списке к Перечню, но отсутствующие в "
             "ИС</b><br/>",
             kTable, kHead, R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
             R"(<td rowspan="2">Ф.И.О.</td>)", R"(<td colspan="2">Период</td>)",
             R"(<td colspan="2">Особые условия труда</td>)", "</tr>"},
            PersonTableHeader2(),
            {"<tr>"},
            SpannedCells(1, {"111-222-333 46", "СИДОРОВ С.С."}),
            PeriodCells("01.04.2010", "30.06.2010", "27-2", ""),
            {"</tr>", "<tr>"},
            SpannedCells(1, {"111-222-333 45", "ПЕТРОВ П."}),
            {"</tr>", "</table>", R"(<div style="color:red;"><b>ИТОГО ОШИБОК: 2</b></div>)",
             "<br/><br/>"},
        }));

    // Alone, the beneficiary table takes the first number.
    r.personsNotInNamedList.clear();
    ExpectLines(Outline(Sections(PeriodMode::Actual, r)),
                {R"(<h3 style="text-align:center">1. Сверка ИС и поименного списка к Перечню</h3>)",
                 "Таблица 1.1<b> ЗЛ, указанные в поименном списке к Перечню, но отсутствующие в "
                 "ИС</b><br/>"});
}

TEST(NameMismatchTable, PrintsBothSidesNames) {
    ReconciliationResult r;
    // The fields are not in print order. The sixth field prints as the List surname, the seventh
    // as the individual-data patronymic, the eighth as the List patronymic and the last as the
    // List first name.
    r.nameMismatches.push_back(
        {"PACK-1", "111-222-333 44", 5, "ИВАНОВ", "ИВАН", "ПЕТРОВ", "", "ИВАНОВИЧ", "ПЁТР"});
    ExpectLines(
        Sections(PeriodMode::Boundary, r),
        Concat({{R"(<h3 style="text-align:center">1. Сверка ИС и поименного списка к Перечню</h3>)",
                 "Таблица 1.1<b> ЗЛ с несовпадением ФИО</b><br/>", kTable, kHead,
                 R"(<td rowspan="2">Пачка</td>)",
                 R"(<td style="font-size:smaller" rowspan="2">№ в пачке</td>)",
                 R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
                 R"(<td colspan="3">ИС</td>)", R"(<td colspan="3">СПИСОК</td>)", "</tr>", kHead,
                 "<td>Фамилия</td>", "<td>Имя</td>", "<td>Отчество</td>", "<td>Фамилия</td>",
                 "<td>Имя</td>", "<td>Отчество</td>", "</tr>"},
                Row({"PACK-1", "5", "111-222-333 44", "ИВАНОВ", "ИВАН", "", "ПЕТРОВ", "ПЁТР",
                     "ИВАНОВИЧ"}),
                {"</table>", R"(<div style="color:red"><b>ИТОГО ОШИБОК: 1</b></div>)",
                 "<br/><br/>"}}));
}

// One finding in each of the four period collections.
ReconciliationResult PeriodFindings() {
    // Fills the basis-code and boundary lists with one finding each and the two actual-period
    // lists with two each. The chosen rates and worked times show how zero and non-zero values are
    // formatted.
    ReconciliationResult r;
    // The individual-data side prints basis "27-1" and code "A", the List side "27-2" and "B". The
    // two dates share one cell, separated by a blank.
    r.basisCodeMismatches.push_back({"PACK-1", "111-222-333 44", 5, "ИВАНОВ И.И.", "27-1", "B", "A",
                                     "27-2", MakeDate(2010, 1, 1), MakeDate(2010, 3, 31)});
    // In print order the fourth field is the individual-data start, the seventh its end, the
    // eighth the List start and the sixth the List end, with an empty spacer cell between the two
    // sides.
    r.boundaryMismatches.push_back({"PACK-1", "ИВАНОВ И.И.", 5, "01.01.2010", "111-222-333 44",
                                    "30.06.2010", "31.03.2010", "01.02.2010", "27-1", "A"});
    // Rate 0.5 prints as is. Two months and zero days print as "2 мес. " with the zero days left
    // out.
    r.actualPeriodsNotInNamedList.push_back({"PACK-1", "ИВАНОВ И.И.", 5, "01.01.2010",
                                             "111-222-333 44", "31.03.2010", "27-1", "A", 0.5, "2",
                                             "0"});
    r.actualPeriodsNotInNamedList.push_back({"PACK-1", "ИВАНОВ И.И.", 5, "01.04.2010",
                                             "111-222-333 44", "30.04.2010", "27-1", "A", 0, "0",
                                             "0"});
    // Zero months and 15 days print only as "15 дн.".
    r.actualPeriodsNotInIndividualData.push_back({"", "ИВАНОВ И.И.", 0, "01.05.2010",
                                                  "111-222-333 44", "31.05.2010", "27-1", "", 1,
                                                  "0", "15"});
    // Three months and 12 days print as "3 мес. 12 дн.", and rate 1.25 prints in full.
    r.actualPeriodsNotInIndividualData.push_back({"", "ИВАНОВ И.И.", 0, "01.06.2010",
                                                  "111-222-333 44", "30.06.2010", "27-1", "", 1.25,
                                                  "3", "12"});
    return r;
}

const std::string kNamedListHeading =
    R"(<h3 style="text-align:center">1. Сверка ИС и поименного списка к Перечню</h3>)";

// The basis-code table under a given caption number; its total is always 1 because PeriodFindings
// has one such finding.
Lines BasisCodeTable(const std::string& number) {
    return Concat(
        {{"Таблица " + number +
              "<b> ЗЛ с несовпадением основания льготы и/или кодом позиции списка</b><br/>",
          kTable, kHead, R"(<td rowspan="2">Пачка</td>)",
          R"(<td style="font-size:smaller" rowspan="2">№ в пачке</td>)",
          R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
          R"(<td rowspan="2">ФИО</td>)", R"(<td rowspan="2">Период</td>)",
          R"(<td colspan="2">ИС</td>)", R"(<td colspan="2">СПИСОК</td>)", "</tr>", kHead,
          "<td>Основание льготы</td>", "<td>Код позиции</td>", "<td>Основание льготы</td>",
          "<td>Код позиции</td>", "</tr>"},
         Row({"PACK-1", "5", "111-222-333 44", "ИВАНОВ И.И.", "01.01.2010 31.03.2010", "27-1", "A",
              "27-2", "B"}),
         {"</table>", R"(<div style="color:red"><b>ИТОГО ОШИБОК: 1</b></div>)", "<br/><br/>"}});
}

// PeriodFindings also fills the actual-period lists, yet boundary mode prints only the basis table
// and the boundary table.
TEST(PeriodTables, BoundModePrintsBasisAndBoundaryTables) {
    ExpectLines(Sections(PeriodMode::Boundary, PeriodFindings()),
                Concat({{kNamedListHeading},
                        BasisCodeTable("1.1"),
                        {"Таблица 1.2<b> Несовпадения периодов работы по граничным датам</b><br/>",
                         kSmallTable,
                         kHead,
                         R"(<td rowspan="2">Пачка</td>)",
                         R"(<td style="font-size:smaller" rowspan="2">№ в пачке</td>)",
                         R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
                         R"(<td rowspan="2">ФИО</td>)",
                         R"(<td colspan="2">Особые условия труда</td>)",
                         R"(<td colspan="2">ИС</td>)",
                         R"(<td width="5px" rowspan="2"></td>)",
                         R"(<td colspan="2">СПИСОК</td>)",
                         "</tr>",
                         kHead,
                         "<td >Основание льготы</td>",
                         "<td>Код позиции</td>",
                         "<td>Начало</td>",
                         "<td>Конец</td>",
                         "<td>Начало</td>",
                         "<td>Конец</td>",
                         "</tr>"},
                        Row({"PACK-1", "5", "111-222-333 44", "ИВАНОВ И.И.", "27-1", "A",
                             "01.01.2010", "31.03.2010", "", "01.02.2010", "30.06.2010"}),
                        {"</table>", R"(<div style="color:red"><b>ИТОГО ОШИБОК: 1</b></div>)",
                         "<br/><br/>"}}));
}

// Actual mode prints the basis table and then the two actual-period tables, and leaves the
// boundary finding out.
TEST(PeriodTables, FactModePrintsBasisAndActualPeriodTables) {
    ExpectLines(
        Sections(PeriodMode::Actual, PeriodFindings()),
        Concat(
            {{kNamedListHeading},
             BasisCodeTable("1.1"),
             {"Таблица 1.2<b> Периоды работы, указанные в ИС, но отсутствующие в поименном "
              "списке к Перечню</b><br/>",
              kSmallTable, kHead, R"(<td rowspan="2">Пачка</td>)",
              R"(<td style="font-size:smaller" rowspan="2">№ в пачке</td>)",
              R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
              R"(<td rowspan="2">ФИО</td>)", R"(<td colspan="2">Особые условия труда</td>)",
              R"(<td colspan="4">Период в ИС</td>)", "</tr>", kHead, "<td >Основание льготы</td>",
              "<td>Код позиции</td>", "<td>Начало</td>", "<td>Конец</td>", "<td>Ставка</td>",
              "<td>Факт. отработано</td>", "</tr>"},
             // Rate 0 and no worked time give empty cells.
             Row({"PACK-1", "5", "111-222-333 44", "ИВАНОВ И.И.", "27-1", "A", "01.01.2010",
                  "31.03.2010", "0.5", "2 мес. "}),
             Row({"PACK-1", "5", "111-222-333 44", "ИВАНОВ И.И.", "27-1", "A", "01.04.2010",
                  "30.04.2010", "", ""}),
             {"</table>", R"(<div style="color:red"><b>ИТОГО ОШИБОК: 2</b></div>)", "<br/><br/>"},
             {"Таблица 1.3<b> Периоды работы, указанные в поименном списке к Перечню, но "
              "отсутствующие в ИС</b><br/>",
              kSmallTable, kHead, R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
              R"(<td rowspan="2">ФИО</td>)", R"(<td colspan="2">Особые условия труда</td>)",
              R"(<td colspan="4">Период в Перечне</td>)", "</tr>", kHead,
              "<td>Основание льготы</td>", "<td>Код позиции</td>", "<td>Начало</td>",
              "<td>Конец</td>", "<td>Ставка</td>", "<td>Факт. отработано</td>", "</tr>"},
             Row({"111-222-333 44", "ИВАНОВ И.И.", "27-1", "", "01.05.2010", "31.05.2010", "1",
                  "15 дн."}),
             Row({"111-222-333 44", "ИВАНОВ И.И.", "27-1", "", "01.06.2010", "30.06.2010", "1.25",
                  "3 мес. 12 дн."}),
             {"</table>", R"(<div style="color:red"><b>ИТОГО ОШИБОК: 2</b></div>)",
              "<br/><br/>"}}));
}

TEST(PeriodTables, FindingsOfTheOtherModeAloneLeaveTheSectionOut) {
    ReconciliationResult r;
    r.boundaryMismatches = PeriodFindings().boundaryMismatches;
    // Boundary findings alone print nothing in actual mode, not even the section heading.
    EXPECT_TRUE(Sections(PeriodMode::Actual, r).empty());
    // Not errors in this mode, so the enterprise has none.
    ExpectLines(Sections(PeriodMode::Actual, r, CompleteEnterprise()), {"<h3>Ошибок нет</h3>"});

    ReconciliationResult f;
    f.actualPeriodsNotInIndividualData = PeriodFindings().actualPeriodsNotInIndividualData;
    // The other way round as well: actual-period findings alone print nothing in boundary mode.
    EXPECT_TRUE(Sections(PeriodMode::Boundary, f).empty());
}

// The second header row opens with a plain "<tr>", not kHead. The total line is passed in because
// errors print it in red and warnings in blue.
Lines WorkedMissingTable(const std::string& caption, const std::string& workedHeader,
                         const std::string& total) {
    return Concat(
        {{caption, kTable, kHead, R"(<td rowspan="2" width="100px">Страховое свидетельство</td>)",
          R"(<td rowspan="2">ФИО</td>)", R"(<td colspan="2">Особые условия труда</td>)",
          R"(<td rowspan="2">Период</td>)", workedHeader, "</tr>", "<tr>",
          "<td>Основание льготы</td>", "<td>Код позиции</td>", "</tr>"},
         Row({"111-222-333 44", "ИВАНОВ И.И.", "27-1", "A", "01.01.2010-31.03.2010",
              "3 мес., 0 дн."}),
         {"</table>", total}});
}

WorkedTimeMissing WorkedMissing() {
    return {"111-222-333 44", "ИВАНОВ И.И.", "27-1", "A", "3 мес., 0 дн.", "01.01.2010-31.03.2010"};
}

// The total of each of these tables is followed directly by the next caption, with no "<br/>" line
// in between.
TEST(RateAndWorkedTables, PrintedWithoutTrailingBreaks) {
    ReconciliationResult r;
    // The fourth field is the individual-data rate, 0.5, and the last is the List rate, 0.25.
    r.rateMismatches.push_back({"PACK-1", "ИВАНОВ И.И.", 5, "0.5", "111-222-333 44", "0.25"});
    r.workedTimeMismatches.push_back(
        {"111-222-333 44", "ИВАНОВ И.И.", "27-1", "A", "2 мес., 30 дн.", "3 мес., 0 дн."});
    r.workedMissingInIndividualDataErrors.push_back(WorkedMissing());
    r.workedMissingInNamedListErrors.push_back(WorkedMissing());
    const std::string red1 = R"(<div style="color:red"><b>ИТОГО ОШИБОК: 1</b></div>)";
    ExpectLines(
        Sections(PeriodMode::Boundary, r),
        Concat(
            {{kNamedListHeading, "Таблица 1.1<b> Несовпадение доли ставки</b><br/>", kTable, kHead,
              "<td>Пачка</td>", R"(<td style="font-size:smaller">№ в пачке</td>)",
              R"(<td width="100px">Страховое свидетельство</td>)", "<td>ФИО</td>",
              "<td>Ставка в ИС</td>", "<td>Ставка в СПИСКЕ</td>", "</tr>"},
             Row({"PACK-1", "5", "111-222-333 44", "ИВАНОВ И.И.", "0.5", "0.25"}),
             {"</table>", red1},
             {"Таблица 1.2<b> Несовпадение фактически отработанного времени</b><br/>", kTable,
              kHead, R"(<td rowspan="2" width="100px">Страховое свидетельство</td>)",
              R"(<td rowspan="2">ФИО</td>)", R"(<td colspan="2">Особые условия труда</td>)",
              R"(<td rowspan="2">Фактически отработано в ИС</td>)",
              R"(<td rowspan="2">Фактически отработано в СПИСКЕ</td>)", "</tr>", "<tr>",
              "<td>Основание льготы</td>", "<td>Код позиции</td>", "</tr>"},
             Row({"111-222-333 44", "ИВАНОВ И.И.", "27-1", "A", "3 мес., 0 дн.", "2 мес., 30 дн."}),
             {"</table>", red1},
             WorkedMissingTable(
                 "Таблица 1.3<b> Отсутствие блока фактически отработанного времени в ИС</b><br/>",
                 R"(<td rowspan="2">Фактически отработано в СПИСКЕ</td>)", red1),
             WorkedMissingTable("Таблица 1.4<b> Отсутствие блока фактически отработанного "
                                "времени в СПИСКЕ</b><br/>",
                                R"(<td rowspan="2">Фактически отработано в ИС</td>)", red1)}));
}

TEST(WarningsSection, PrintsEveryWarningTableInBlue) {
    Enterprise p;  // no individual-data files: no no-errors line
    // Two periods give the person's cells a span of 2. The person with no periods still gets one
    // row and counts toward the total.
    HoursWarning two{"PACK-1", "ИВАНОВ И.И.", 5, "111-222-333 44", {}};
    two.periods.push_back({MakeDate(2010, 1, 1), MakeDate(2010, 3, 31), "120", "30"});
    // Hours are printed escaped, as "&lt;8&gt;".
    two.periods.push_back({MakeDate(2010, 1, 1), MakeDate(2010, 3, 31), "<8>", "0"});
    HoursWarning none{"PACK-1", "ПЕТРОВ П.", 6, "111-222-333 45", {}};
    p.hoursWarnings = {two, none};
    // Printed in another order than given. The last field, the insurance number, goes third, and
    // the seventh field comes before the period. The period is the only cell with a width.
    p.additionalInfoWarnings.push_back({"PACK-1", "5", "ИВАНОВ И.И.", "ДЕТИ", "", "СЕЗОН",
                                        "1г. 2м. 3д.", "УИК104", "01.01.2010 - 31.01.2010 ",
                                        "111-222-333 44"});
    ReconciliationResult r;
    r.rateAboveOneWarnings.push_back({"PACK-1", "ИВАНОВ И.И.", 5, "1", "111-222-333 44", "1.5"});
    r.workedMissingInIndividualDataWarnings.push_back(WorkedMissing());
    r.workedMissingInNamedListWarnings.push_back(WorkedMissing());
    // The first three warning totals end with "<br/>" on the same line; the two worked-time
    // warning totals do not.
    const std::string blue = R"(<div style="color:blue"><b>ИТОГО ПРЕДУПРЕЖДЕНИЙ: )";
    ExpectLines(
        Sections(PeriodMode::Boundary, r, p),
        Concat({
            {R"(<h3 style="text-align:center">1. Список предупреждений</h3>)",
             "Таблица 1.1<b> В поименном списке ставка больше единицы</b><br/>", kTable, kHead,
             "<td>Пачка</td>", R"(<td style="font-size:smaller">№ в пачке</td>)",
             R"(<td width="100px">Страховое свидетельство</td>)", "<td>ФИО</td>",
             "<td>Ставка в ИС</td>", "<td>Ставка в СПИСКЕ</td>", "</tr>"},
            Row({"PACK-1", "5", "111-222-333 44", "ИВАНОВ И.И.", "1", "1.5"}),
            {"</table>", blue + "1</b></div><br/>"},
            {"Таблица 1.2<b> Количество часов по льготе 28-ПДРК</b><br/>", kTable, kHead,
             "<td>Пачка</td>", R"(<td style="font-size:smaller">№ в пачке</td>)",
             R"(<td width="100px">Страховое свидетельство</td>)", "<td>ФИО</td>",
             "<td>Дата начала периода</td>", "<td>Дата конца периода</td>", "<td>Часы</td>",
             "</tr>", "<tr>"},
            SpannedCells(2, {"PACK-1", "5", "111-222-333 44", "ИВАНОВ И.И."}),
            {"<td>01.01.2010</td>", "<td>31.03.2010</td>", "<td>120</td>", "</tr>", "<tr>",
             "<td>01.01.2010</td>", "<td>31.03.2010</td>", "<td>&lt;8&gt;</td>", "</tr>", "<tr>"},
            SpannedCells(1, {"PACK-1", "6", "111-222-333 45", "ПЕТРОВ П."}),
            // Persons are counted, not periods.
            {"</tr>", "</table>", blue + "2</b></div><br/>"},
            {"Таблица 1.3<b> Наличие в ИС дополнительной информации</b><br/>",
             kTable,
             kHead,
             R"(<td rowspan="2">Пачка</td>)",
             R"(<td style="font-size:smaller" rowspan="2">№ в пачке</td>)",
             R"(<td rowspan="2" width="100px">Страховое свидетельство</td>)",
             R"(<td rowspan="2">ФИО</td>)",
             R"(<td colspan="6">с ИС ф.СЗВ-4-1 содержаться наряду с СТС</td>)",
             "</tr>",
             kHead,
             "<td>Дети</td>",
             "<td>Декрет</td>",
             "<td>Отпуск б/с</td>",
             "<td>Период с ОТС</td>",
             "<td>Сезон</td>",
             "<td>УИК</td>",
             "</tr>",
             "<tr>",
             "<td>PACK-1</td>",
             "<td>5</td>",
             "<td>111-222-333 44</td>",
             "<td>ИВАНОВ И.И.</td>",
             "<td>ДЕТИ</td>",
             "<td></td>",
             "<td>1г. 2м. 3д.</td>",
             R"(<td width="160px">01.01.2010 - 31.01.2010 </td>)",
             "<td>СЕЗОН</td>",
             "<td>УИК104</td>",
             "</tr>",
             "</table>",
             blue + "1</b></div><br/>"},
            WorkedMissingTable(
                "Таблица 1.4<b> Отсутствие блока фактически отработанного времени в ИС</b><br/>",
                R"(<td rowspan="2">Фактически отработано в СПИСКЕ</td>)", blue + "1</b></div>"),
            WorkedMissingTable("Таблица 1.5<b> Отсутствие блока фактически отработанного времени "
                               "в СПИСКЕ</b><br/>",
                               R"(<td rowspan="2">Фактически отработано в ИС</td>)",
                               blue + "1</b></div>"),
        }));
}

TEST(SectionNumbering, NoErrorsLineAndWarningsAfterIt) {
    const std::string warnings1 = R"(<h3 style="text-align:center">1. Список предупреждений</h3>)";
    const std::string rateCaption1 =
        "Таблица 1.1<b> В поименном списке ставка больше единицы</b><br/>";

    // Nothing found: only the no-errors line.
    ExpectLines(Sections(PeriodMode::Boundary, ReconciliationResult{}, CompleteEnterprise()),
                {"<h3>Ошибок нет</h3>"});

    // A warning only: the no-errors line, then warnings numbered 1.
    ReconciliationResult rate;
    // In actual mode with only a warning, the no-errors line comes first. It takes no number, so
    // the warnings section is still 1.
    rate.rateAboveOneWarnings.push_back({"P", "F", 1, "1", "S", "1.5"});
    ExpectLines(Outline(Sections(PeriodMode::Actual, rate, CompleteEnterprise())),
                {"<h3>Ошибок нет</h3>", warnings1, rateCaption1});

    // Errors in the first and the named-list sections, then a 28-ПДРК warning.
    ReconciliationResult errors;
    errors.dayCountErrors.push_back({"27-1", "", 1, 2, 1, 1, 1});
    errors.nameMismatches.push_back({"P", "S", 1, "A", "B", "C", "D", "E", "F"});
    Enterprise withHours = CompleteEnterprise();
    // A hours warning with no periods is enough to print the 28-ПДРК table.
    withHours.hoursWarnings.push_back({"P", "F", 1, "S", {}});
    // Errors in two sections put the warnings at number 3. Because errors exist, there is no
    // no-errors line.
    ExpectLines(Outline(Sections(PeriodMode::Boundary, errors, withHours)),
                {R"(<h3 style="text-align:center">1. Сверка на количество дней занятости</h3>)",
                 "Таблица 1.1 <b>Превышение количества рабочих дней в ИС по отношению к "
                 "количеству рабочих дней позиций Перечня</b><br/>",
                 R"(<h3 style="text-align:center">2. Сверка ИС и поименного списка к Перечню</h3>)",
                 "Таблица 2.1<b> ЗЛ с несовпадением ФИО</b><br/>",
                 R"(<h3 style="text-align:center">3. Список предупреждений</h3>)",
                 "Таблица 3.1<b> Количество часов по льготе 28-ПДРК</b><br/>"});
}

TEST(SectionNumbering, NoNoErrorsLineWhenTheInputsAreInDoubt) {
    struct Case {
        const char* label;
        void (*spoil)(Enterprise&);
    };
    // Each case spoils one condition of CompleteEnterprise. Any one of them keeps the no-errors
    // line out, while the warnings still print as section 1.
    const Case cases[] = {
        {"second List file", [](Enterprise& p) { p.secondListFound = true; }},
        {"blue message",
         [](Enterprise& p) {
             p.messages.push_back({MessageLevel::Warning, "Предупреждение."});
         }},
        {"no List file", [](Enterprise& p) { p.listFile.clear(); }},
        {"no individual data", [](Enterprise& p) { p.individualDataFiles.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Enterprise p = CompleteEnterprise();
        c.spoil(p);
        ReconciliationResult rate;
        rate.rateAboveOneWarnings.push_back({"P", "F", 1, "1", "S", "1.5"});
        ExpectLines(Outline(Sections(PeriodMode::Boundary, rate, p)),
                    {R"(<h3 style="text-align:center">1. Список предупреждений</h3>)",
                     "Таблица 1.1<b> В поименном списке ставка больше единицы</b><br/>"});
    }
}

// Every table filled with its own number of records, so that a total counted
// under the wrong table or kind shows.
TEST(TableTotals, EachPrintedTotalIsCountedUnderItsTable) {
    ReconciliationResult r;
    Enterprise p = CompleteEnterprise();
    // resize adds default records; only the counts matter. The sizes run from 1 to 18, all
    // different, so a total counted under the wrong table shows as a wrong number.
    r.dayCountErrors.resize(1);
    r.missingPositions.resize(2);
    r.personsNotInNamedList.resize(3);
    r.personsNotInIndividualData.resize(4);
    r.nameMismatches.resize(5);
    r.basisCodeMismatches.resize(6);
    r.boundaryMismatches.resize(7);
    r.actualPeriodsNotInNamedList.resize(8);
    r.actualPeriodsNotInIndividualData.resize(9);
    r.rateMismatches.resize(10);
    r.workedTimeMismatches.resize(11);
    r.workedMissingInIndividualDataErrors.resize(12);
    r.workedMissingInNamedListErrors.resize(13);
    r.rateAboveOneWarnings.resize(14);
    // Two periods each: the table counts persons.
    p.hoursWarnings.resize(15);
    // Each of the 15 persons has two periods, yet the table's total is 15.
    for (HoursWarning& w : p.hoursWarnings) w.periods.resize(2);
    p.additionalInfoWarnings.resize(16);
    r.workedMissingInIndividualDataWarnings.resize(17);
    r.workedMissingInNamedListWarnings.resize(18);

    using Total = std::tuple<std::string, MessageLevel, std::int64_t>;
    const auto E = MessageLevel::Error, W = MessageLevel::Warning;
    const std::vector<Total> before = {{"day_count", E, 1},
                                       {"missing_positions", E, 2},
                                       {"persons_not_in_named_list", E, 3},
                                       {"persons_not_in_individual_data", E, 4},
                                       {"name_mismatches", E, 5},
                                       {"basis_code_mismatches", E, 6}};
    const std::vector<Total> after = {{"rate_mismatches", E, 10},
                                      {"worked_time_mismatches", E, 11},
                                      {"worked_time_missing_in_individual_data", E, 12},
                                      {"worked_time_missing_in_named_list", E, 13},
                                      {"rate_above_one", W, 14},
                                      {"hours_28_pdrk", W, 15},
                                      {"additional_info", W, 16},
                                      {"worked_time_missing_in_individual_data_warning", W, 17},
                                      {"worked_time_missing_in_named_list_warning", W, 18}};
    // Boundary mode adds only the boundary table (7), actual mode only the two actual-period
    // tables (8 and 9), and Neither none of them. The basis-code table (6) is counted in every
    // mode.
    const struct {
        PeriodMode mode;
        std::vector<Total> periodTables;
    } cases[] = {
        {PeriodMode::Boundary, {{"boundary_mismatches", E, 7}}},
        {PeriodMode::Actual,
         {{"actual_periods_not_in_named_list", E, 8},
          {"actual_periods_not_in_individual_data", E, 9}}},
        {PeriodMode::Neither, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ProtocolText out;
        WriteSections(out, c.mode, p, r);
        std::vector<Total> expected = before;
        expected.insert(expected.end(), c.periodTables.begin(), c.periodTables.end());
        expected.insert(expected.end(), after.begin(), after.end());
        std::vector<Total> counted;
        // The tally lists tables in the order they were printed.
        for (const TableTotal& t : out.Tally().tables)
            counted.emplace_back(t.table, t.level, t.count);
        EXPECT_EQ(counted, expected);

        // The same kinds and numbers, in the same order, as the printed lines.
        std::vector<std::pair<MessageLevel, std::int64_t>> printed, tallied;
        // Each printed total line gives a kind and a number. std::stoll reads the digits after the
        // label and stops at the "</b>" that follows, so "ИТОГО ОШИБОК: 12</b>" yields 12.
        for (const std::string& line : SplitCrLf(out.Utf8())) {
            for (const auto& [label, level] :
                 {std::pair{"ИТОГО ОШИБОК: ", E}, std::pair{"ИТОГО ПРЕДУПРЕЖДЕНИЙ: ", W}}) {
                const std::size_t at = line.find(label);
                if (at == std::string::npos) continue;
                printed.emplace_back(level,
                                     std::stoll(line.substr(at + std::string(label).size())));
            }
        }
        for (const Total& t : counted) tallied.emplace_back(std::get<1>(t), std::get<2>(t));
        // Comparing in order means the printed totals must follow the same sequence of kinds and
        // numbers as the tally.
        EXPECT_EQ(printed, tallied);
    }
}

}  // namespace
}  // namespace veltran
