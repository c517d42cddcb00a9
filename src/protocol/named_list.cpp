/*
 * Writes the HTML section of a protocol that compares the individual data with the named list of
 * the List: a numbered heading, then one table for each kind of discrepancy held in a
 * ReconciliationResult. WriteNamedListSection is the only entry point. It decides whether the
 * section appears at all, advances the shared Numbering, and calls the table writers in a fixed
 * order, choosing the boundary or the actual-period tables by PeriodMode. Each table writer in
 * this file returns on an empty list before writing its caption. Otherwise it writes a two-row
 * header, one body row per finding, and a total taken from the list's size.
 */
#include "protocol/sections.h"

// The section comparing the individual data with the named list of the List:
// person tables, period tables, rate share and actually-worked tables.

namespace veltran {
namespace {

// The second header row shared by both person tables. Its four cells fill the two "Период" columns
// and the two "Особые условия труда" columns, in the same order as the four cells
// WriteUnmatchedPersonPeriod writes for each period.
constexpr std::string_view kPeriodHeader2[] = {"<td>Начало</td>", "<td>Конец</td>",
                                               "<td>Основание льготы</td>",
                                               "<td>Код позиции списка</td>"};

// Writes the four period cells in header order: start, end, basis, position code. `period` is
// dereferenced without a check, so WriteSpannedPerson must hand it a valid pointer.
void WriteUnmatchedPersonPeriod(ProtocolText& out, const WorkPeriod* period) {
    out.DateCell(period->start);
    out.DateCell(period->end);
    out.Cell(period->basis);
    out.Cell(period->positionCode);
}

// Each person's identifying cells go through `spanned`, which WriteSpannedPerson supplies, and
// each of the person's periods goes through WriteUnmatchedPersonPeriod. Column count: four rowspan
// cells plus 2 + 2 spanned ones make eight, matching 4 person cells + 4 period cells per row.
void WritePersonsNotInNamedList(ProtocolText& out, Numbering& numbering,
                                const std::vector<UnmatchedPerson>& records) {
    // Returning before WriteCaption means an empty table consumes no caption number, so the
    // numbers stay consecutive over the tables actually written.
    if (records.empty()) return;
    WriteCaption(out, numbering,
                 "<b> ЗЛ, указанные в ИС, но отсутствующие в поименном списке к Перечню</b><br/>");
    out.Line(kTableOpen);
    WriteHeaderRow(out, kHeaderRow,
                   {R"(<td rowspan="2">Пачка</td>)",
                    R"(<td style="font-size:smaller" rowspan="2">№ в пачке</td>)",
                    R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
                    R"(<td rowspan="2">Ф.И.О.</td>)", R"(<td colspan="2">Период</td>)",
                    R"(<td colspan="2">Особые условия труда</td>)"});
    WriteHeaderRow(out, kHeaderRow,
                   {kPeriodHeader2[0], kPeriodHeader2[1], kPeriodHeader2[2], kPeriodHeader2[3]});
    for (const UnmatchedPerson& r : records) {
        WriteSpannedPerson(
            out, r.periods,
            [&](auto&& spanned) {
                spanned([&] { out.Value(r.packLabel); });
                spanned([&] { out.Int(r.numberInPack); });
                spanned([&] { out.Value(r.insuranceNumber); });
                spanned([&] { out.Value(r.shortName); });
            },
            [&](const WorkPeriod* p) { WriteUnmatchedPersonPeriod(out, p); });
    }
    out.Line("</table>");
    WriteTotal(out, "persons_not_in_named_list", kErrorTotal, records.size());
    out.Line("<br/><br/>");
}

// Same layout as the table above, but without the pack columns, since these persons come from the
// list: 2 + 2 + 2 = six columns.
void WritePersonsNotInIndividualData(ProtocolText& out, Numbering& numbering,
                                     const std::vector<UnmatchedPerson>& records) {
    if (records.empty()) return;
    WriteCaption(out, numbering,
                 "<b> ЗЛ, указанные в поименном списке к Перечню, но отсутствующие в ИС</b><br/>");
    out.Line(kTableOpen);
    WriteHeaderRow(out, kHeaderRow,
                   {R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
                    R"(<td rowspan="2">Ф.И.О.</td>)", R"(<td colspan="2">Период</td>)",
                    R"(<td colspan="2">Особые условия труда</td>)"});
    WriteHeaderRow(out, kHeaderRow,
                   {kPeriodHeader2[0], kPeriodHeader2[1], kPeriodHeader2[2], kPeriodHeader2[3]});
    for (const UnmatchedPerson& r : records) {
        WriteSpannedPerson(
            out, r.periods,
            [&](auto&& spanned) {
                spanned([&] { out.Value(r.insuranceNumber); });
                spanned([&] { out.Value(r.shortName); });
            },
            [&](const WorkPeriod* p) { WriteUnmatchedPersonPeriod(out, p); });
    }
    out.Line("</table>");
    // Spells out the total's level, opening markup and kTotalEnd in place, instead of passing
    // kErrorTotal like the other tables.
    WriteTotal(out, "persons_not_in_individual_data",
               {MessageLevel::Error, R"(<div style="color:red;"><b>ИТОГО ОШИБОК: )", kTotalEnd},
               records.size());
    out.Line("<br/><br/>");
}

// Nine columns: three rowspan cells, then three name parts from the individual data and three from
// the list, side by side so a differing part lines up with its counterpart.
void WriteNameMismatches(ProtocolText& out, Numbering& numbering,
                         const std::vector<NameMismatch>& records) {
    if (records.empty()) return;
    WriteCaption(out, numbering, "<b> ЗЛ с несовпадением ФИО</b><br/>");
    out.Line(kTableOpen);
    WriteHeaderRow(out, kHeaderRow,
                   {R"(<td rowspan="2">Пачка</td>)",
                    R"(<td style="font-size:smaller" rowspan="2">№ в пачке</td>)",
                    R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
                    R"(<td colspan="3">ИС</td>)", R"(<td colspan="3">СПИСОК</td>)"});
    WriteHeaderRow(out, kHeaderRow,
                   {"<td>Фамилия</td>", "<td>Имя</td>", "<td>Отчество</td>", "<td>Фамилия</td>",
                    "<td>Имя</td>", "<td>Отчество</td>"});
    for (const NameMismatch& r : records) {
        out.Line("<tr>");
        out.Cell(r.packLabel);
        out.IntCell(r.numberInPack);
        out.Cell(r.insuranceNumber);
        out.Cell(r.individualSurname);
        out.Cell(r.individualFirstName);
        out.Cell(r.individualPatronymic);
        out.Cell(r.listSurname);
        out.Cell(r.listFirstName);
        out.Cell(r.listPatronymic);
        out.Line("</tr>");
    }
    out.Line("</table>");
    WriteTotal(out, "name_mismatches", kErrorTotal, records.size());
    out.Line("<br/><br/>");
}

// Nine columns. The single "Период" cell holds both dates in one cell, separated by a space, so
// the five rowspan cells plus 2 + 2 match the nine cells of each row.
void WriteBasisCodeMismatches(ProtocolText& out, Numbering& numbering,
                              const FindingList<BasisCodeMismatch>& records) {
    if (records.empty()) return;
    WriteCaption(out, numbering,
                 "<b> ЗЛ с несовпадением основания льготы и/или кодом позиции списка</b><br/>");
    out.Line(kTableOpen);
    WriteHeaderRow(out, kHeaderRow,
                   {R"(<td rowspan="2">Пачка</td>)",
                    R"(<td style="font-size:smaller" rowspan="2">№ в пачке</td>)",
                    R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
                    R"(<td rowspan="2">ФИО</td>)", R"(<td rowspan="2">Период</td>)",
                    R"(<td colspan="2">ИС</td>)", R"(<td colspan="2">СПИСОК</td>)"});
    WriteHeaderRow(out, kHeaderRow,
                   {"<td>Основание льготы</td>", "<td>Код позиции</td>",
                    "<td>Основание льготы</td>", "<td>Код позиции</td>"});
    // FindingList is walked through ForEach rather than a range-for.
    records.ForEach([&](const BasisCodeMismatch& r) {
        out.Line("<tr>");
        out.Cell(r.packLabel);
        out.IntCell(r.numberInPack);
        out.Cell(r.insuranceNumber);
        out.Cell(r.shortName);
        out.Raw("<td>").DateText(r.start).Raw(" ").DateText(r.end).Raw("</td>").End();
        out.Cell(r.individualBasis);
        out.Cell(r.individualPositionCode);
        out.Cell(r.listBasis);
        out.Cell(r.listPositionCode);
        out.Line("</tr>");
    });
    out.Line("</table>");
    WriteTotal(out, "basis_code_mismatches", kErrorTotal, records.size());
    out.Line("<br/><br/>");
}

// Eleven columns: 4 rowspan + 2 (conditions) + 2 (individual data) + 1 narrow blank spacer + 2
// (list). The second header row fills only the six spanned columns.
void WriteBoundaryMismatches(ProtocolText& out, Numbering& numbering,
                             const std::vector<BoundaryMismatch>& records) {
    if (records.empty()) return;
    WriteCaption(out, numbering, "<b> Несовпадения периодов работы по граничным датам</b><br/>");
    out.Line(kSmallTableOpen);
    WriteHeaderRow(out, kHeaderRow,
                   {R"(<td rowspan="2">Пачка</td>)",
                    R"(<td style="font-size:smaller" rowspan="2">№ в пачке</td>)",
                    R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
                    R"(<td rowspan="2">ФИО</td>)", R"(<td colspan="2">Особые условия труда</td>)",
                    R"(<td colspan="2">ИС</td>)", R"(<td width="5px" rowspan="2"></td>)",
                    R"(<td colspan="2">СПИСОК</td>)"});
    WriteHeaderRow(out, kHeaderRow,
                   {"<td >Основание льготы</td>", "<td>Код позиции</td>", "<td>Начало</td>",
                    "<td>Конец</td>", "<td>Начало</td>", "<td>Конец</td>"});
    for (const BoundaryMismatch& r : records) {
        out.Line("<tr>");
        out.Cell(r.packLabel);
        out.IntCell(r.numberInPack);
        out.Cell(r.insuranceNumber);
        out.Cell(r.shortName);
        out.Cell(r.basis);
        out.Cell(r.positionCode);
        out.Cell(r.individualStart);
        out.Cell(r.individualEnd);
        // Blank cell under the 5px spacer column of the header; without it, the list dates would
        // shift left into the wrong columns.
        out.Line("<td></td>");
        out.Cell(r.listStart);
        out.Cell(r.listEnd);
        out.Line("</tr>");
    }
    out.Line("</table>");
    WriteTotal(out, "boundary_mismatches", kErrorTotal, records.size());
    out.Line("<br/><br/>");
}

// A rate share of 0 means none was given: the cell stays empty.
void WriteRateCell(ProtocolText& out, double rate) {
    if (rate != 0) {
        out.Raw("<td>").Float(rate).Raw("</td>").End();
    } else {
        out.Line("<td></td>");
    }
}

// Each part is dropped only when its text is exactly "0". For example, months "3" and days "0"
// give "<td>3 мес. </td>", and both "0" give an empty cell. Any other text, "00" included, is
// printed as given.
void WriteWorkedCell(ProtocolText& out, const UnmatchedPeriod& r) {
    out.Raw("<td>");
    if (r.workedMonths != "0") out.Value(r.workedMonths).Raw(" мес. ");
    if (r.workedDays != "0") out.Value(r.workedDays).Raw(" дн.");
    out.Raw("</td>").End();
}

// The cells both actual-period tables give a period: its codes, dates, rate
// and worked time.
void WriteActualPeriodCells(ProtocolText& out, const UnmatchedPeriod& r) {
    out.Cell(r.basis);
    out.Cell(r.positionCode);
    out.Cell(r.start);
    out.Cell(r.end);
    WriteRateCell(out, r.rate);
    WriteWorkedCell(out, r);
}

// Ten columns: four rowspan cells, 2 conditions, and 4 period columns. The period's cells plus
// rate and worked time fill the second header row's six.
void WriteActualPeriodsNotInNamedList(ProtocolText& out, Numbering& numbering,
                                      const std::vector<UnmatchedPeriod>& records) {
    if (records.empty()) return;
    WriteCaption(out, numbering,
                 "<b> Периоды работы, указанные в ИС, но отсутствующие в поименном списке к "
                 "Перечню</b><br/>");
    out.Line(kSmallTableOpen);
    WriteHeaderRow(out, kHeaderRow,
                   {R"(<td rowspan="2">Пачка</td>)",
                    R"(<td style="font-size:smaller" rowspan="2">№ в пачке</td>)",
                    R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
                    R"(<td rowspan="2">ФИО</td>)", R"(<td colspan="2">Особые условия труда</td>)",
                    R"(<td colspan="4">Период в ИС</td>)"});
    WriteHeaderRow(out, kHeaderRow,
                   {"<td >Основание льготы</td>", "<td>Код позиции</td>", "<td>Начало</td>",
                    "<td>Конец</td>", "<td>Ставка</td>", "<td>Факт. отработано</td>"});
    for (const UnmatchedPeriod& r : records) {
        out.Line("<tr>");
        out.Cell(r.packLabel);
        out.IntCell(r.numberInPack);
        out.Cell(r.insuranceNumber);
        out.Cell(r.shortName);
        WriteActualPeriodCells(out, r);
        out.Line("</tr>");
    }
    out.Line("</table>");
    WriteTotal(out, "actual_periods_not_in_named_list", kErrorTotal, records.size());
    out.Line("<br/><br/>");
}

// Eight columns: the same period cells as the table above, but without pack and number-in-pack,
// since the rows come from the list.
void WriteActualPeriodsNotInIndividualData(ProtocolText& out, Numbering& numbering,
                                           const std::vector<UnmatchedPeriod>& records) {
    if (records.empty()) return;
    WriteCaption(out, numbering,
                 "<b> Периоды работы, указанные в поименном списке к Перечню, но отсутствующие в "
                 "ИС</b><br/>");
    out.Line(kSmallTableOpen);
    WriteHeaderRow(out, kHeaderRow,
                   {R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
                    R"(<td rowspan="2">ФИО</td>)", R"(<td colspan="2">Особые условия труда</td>)",
                    R"(<td colspan="4">Период в Перечне</td>)"});
    WriteHeaderRow(out, kHeaderRow,
                   {"<td>Основание льготы</td>", "<td>Код позиции</td>", "<td>Начало</td>",
                    "<td>Конец</td>", "<td>Ставка</td>", "<td>Факт. отработано</td>"});
    for (const UnmatchedPeriod& r : records) {
        out.Line("<tr>");
        out.Cell(r.insuranceNumber);
        out.Cell(r.shortName);
        WriteActualPeriodCells(out, r);
        out.Line("</tr>");
    }
    out.Line("</table>");
    WriteTotal(out, "actual_periods_not_in_individual_data", kErrorTotal, records.size());
    out.Line("<br/><br/>");
}

// Six columns: two rowspan cells, the two-column conditions group, and two rowspan worked-time
// cells. Only the conditions group has a second header row, which is written with a plain "<tr>"
// rather than kHeaderRow.
void WriteWorkedTimeMismatches(ProtocolText& out, Numbering& numbering,
                               const FindingList<WorkedTimeMismatch>& records) {
    if (records.empty()) return;
    WriteCaption(out, numbering, "<b> Несовпадение фактически отработанного времени</b><br/>");
    out.Line(kTableOpen);
    WriteHeaderRow(out, kHeaderRow,
                   {R"(<td rowspan="2" width="100px">Страховое свидетельство</td>)",
                    R"(<td rowspan="2">ФИО</td>)", R"(<td colspan="2">Особые условия труда</td>)",
                    R"(<td rowspan="2">Фактически отработано в ИС</td>)",
                    R"(<td rowspan="2">Фактически отработано в СПИСКЕ</td>)"});
    WriteHeaderRow(out, "<tr>", {"<td>Основание льготы</td>", "<td>Код позиции</td>"});
    records.ForEach([&](const WorkedTimeMismatch& r) {
        out.Line("<tr>");
        out.Cell(r.insuranceNumber);
        out.Cell(r.shortName);
        out.Cell(r.basis);
        out.Cell(r.positionCode);
        out.Cell(r.individualWorked);
        out.Cell(r.listWorked);
        out.Line("</tr>");
    });
    out.Line("</table>");
    WriteTotal(out, "worked_time_mismatches", kErrorTotal, records.size());
}

}  // namespace

void WriteNamedListSection(ProtocolText& out, Numbering& numbering, PeriodMode periodMode,
                           const ReconciliationResult& result) {
    // When HasNamedListErrors finds nothing for this period mode, the section writes nothing and
    // does not advance the section number.
    if (!HasNamedListErrors(result, periodMode)) return;
    // The section number is advanced before the heading that prints it. The table counter restarts
    // at zero, so the tables below, which pass numbering to WriteCaption, count again within this
    // section.
    ++numbering.section;
    numbering.table = 0;
    out.Raw(R"(<h3 style="text-align:center">)")
        .Int(numbering.section)
        .Raw(". Сверка ИС и поименного списка к Перечню</h3>")
        .End();
    WritePersonsNotInNamedList(out, numbering, result.personsNotInNamedList);
    WritePersonsNotInIndividualData(out, numbering, result.personsNotInIndividualData);
    WriteNameMismatches(out, numbering, result.nameMismatches);
    WriteBasisCodeMismatches(out, numbering, result.basisCodeMismatches);
    // Boundary mode compares periods by their dates, while Actual mode lists the periods present
    // on one side only. A result is reported through exactly one of these two groups, chosen by
    // `periodMode`.
    if (periodMode == PeriodMode::Boundary)
        WriteBoundaryMismatches(out, numbering, result.boundaryMismatches);
    if (periodMode == PeriodMode::Actual) {
        WriteActualPeriodsNotInNamedList(out, numbering, result.actualPeriodsNotInNamedList);
        WriteActualPeriodsNotInIndividualData(out, numbering,
                                              result.actualPeriodsNotInIndividualData);
    }
    // The rate and missing-worked-time tables are written by shared helpers that take the caption,
    // column header and total key as arguments. The call order here fixes the order of the tables,
    // and so their numbers.
    WriteRateTable(out, numbering, "<b> Несовпадение доли ставки</b><br/>", "rate_mismatches",
                   result.rateMismatches, kErrorTotal);
    WriteWorkedTimeMismatches(out, numbering, result.workedTimeMismatches);
    WriteWorkedMissingTable(out, numbering,
                            "<b> Отсутствие блока фактически отработанного времени в ИС</b><br/>",
                            R"(<td rowspan="2">Фактически отработано в СПИСКЕ</td>)",
                            "worked_time_missing_in_individual_data",
                            result.workedMissingInIndividualDataErrors, kErrorTotal);
    // Mirrors the call above with the two sides swapped: the worked-time column now comes from the
    // individual data, and the findings are the list's missing blocks.
    WriteWorkedMissingTable(
        out, numbering, "<b> Отсутствие блока фактически отработанного времени в СПИСКЕ</b><br/>",
        R"(<td rowspan="2">Фактически отработано в ИС</td>)", "worked_time_missing_in_named_list",
        result.workedMissingInNamedListErrors, kErrorTotal);
}

}  // namespace veltran
