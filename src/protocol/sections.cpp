/*
 * Writes the protocol's numbered sections into a ProtocolText. WriteSections creates one Numbering
 * and passes it through five section writers in a fixed order. The section writers shown here
 * print nothing when their findings are empty, and raise numbering.section only when they print,
 * so section numbers stay consecutive over the sections that appear. Inside a section,
 * WriteCaption numbers the tables, WriteHeaderRow writes header lines, and WriteTotal prints a
 * table's count and records it in the page's tally. WriteWorkedMissingTable and WriteRateTable are
 * table bodies shared by the error and warning parts, which differ only in caption, identifier and
 * total line.
 */
#include "protocol/sections.h"

// Section order and numbering, and the first two sections: the day count and
// the positions missing from the List.

namespace veltran {

// Never resets numbering.table, so a section that starts a fresh table sequence must set it to 0
// first. The counter is raised before printing, so after a reset the first caption reads "N.1".
// For example, in section 3 after one table the next caption is "Таблица 3.2".
void WriteCaption(ProtocolText& out, Numbering& numbering, std::string_view literal) {
    ++numbering.table;
    out.Raw("Таблица ").Int(numbering.section).Raw(".").Int(numbering.table).Raw(literal).End();
}

void WriteTotal(ProtocolText& out, std::string_view table, const TotalLine& line,
                std::size_t count) {
    // The same converted value is both printed and put into the tally, so the page and the tally
    // always agree.
    const auto printed = static_cast<std::int64_t>(count);
    out.Raw(line.prefix).Int(printed).Raw(line.closing).End();
    // The level carried by the TotalLine decides whether this count goes in as errors or as
    // warnings.
    out.Tally().tables.push_back({std::string(table), line.level, printed});
}

// The caller supplies the opening line, so header rows can differ in style: compare the plain
// "<tr>" at 39 with kHeaderRow.
void WriteHeaderRow(ProtocolText& out, std::string_view open,
                    std::initializer_list<std::string_view> cells) {
    out.Line(open);
    for (std::string_view cell : cells) out.Line(cell);
    out.Line("</tr>");
}

void WriteWorkedMissingTable(ProtocolText& out, Numbering& numbering, std::string_view caption,
                             std::string_view workedHeader, std::string_view table,
                             const FindingList<WorkedTimeMissing>& records,
                             const TotalLine& total) {
    // With no records nothing is printed, not even the caption, so absent tables do not use up a
    // table number.
    if (records.empty()) return;
    WriteCaption(out, numbering, caption);
    out.Line(kTableOpen);
    // The first header row holds rowspan="2" cells and a colspan="2" group, and the second row
    // fills that group's two columns. workedHeader therefore has to carry rowspan="2" itself, or
    // the columns shift.
    WriteHeaderRow(out, kHeaderRow,
                   {R"(<td rowspan="2" width="100px">Страховое свидетельство</td>)",
                    R"(<td rowspan="2">ФИО</td>)", R"(<td colspan="2">Особые условия труда</td>)",
                    R"(<td rowspan="2">Период</td>)", workedHeader});
    WriteHeaderRow(out, "<tr>", {"<td>Основание льготы</td>", "<td>Код позиции</td>"});
    // The cell order here must match the header: number, name, basis, code, period, worked.
    records.ForEach([&](const WorkedTimeMissing& r) {
        out.Line("<tr>");
        out.Cell(r.insuranceNumber);
        out.Cell(r.shortName);
        out.Cell(r.basis);
        out.Cell(r.positionCode);
        out.Cell(r.period);
        out.Cell(r.worked);
        out.Line("</tr>");
    });
    out.Line("</table>");
    // The total counts one per record.
    WriteTotal(out, table, total, records.size());
}

void WriteRateTable(ProtocolText& out, Numbering& numbering, std::string_view caption,
                    std::string_view table, const FindingList<RateFinding>& records,
                    const TotalLine& total) {
    if (records.empty()) return;
    WriteCaption(out, numbering, caption);
    out.Line(kTableOpen);
    // This table has a single header row, so no cell here uses rowspan.
    WriteHeaderRow(out, kHeaderRow,
                   {"<td>Пачка</td>", R"(<td style="font-size:smaller">№ в пачке</td>)",
                    R"(<td width="100px">Страховое свидетельство</td>)", "<td>ФИО</td>",
                    "<td>Ставка в ИС</td>", "<td>Ставка в СПИСКЕ</td>"});
    records.ForEach([&](const RateFinding& r) {
        out.Line("<tr>");
        out.Cell(r.packLabel);
        out.IntCell(r.numberInPack);
        out.Cell(r.insuranceNumber);
        out.Cell(r.shortName);
        out.Cell(r.individualRate);
        out.Cell(r.listRate);
        out.Line("</tr>");
    });
    out.Line("</table>");
    WriteTotal(out, table, total, records.size());
}

void WriteDayCountSection(ProtocolText& out, Numbering& numbering,
                          const ReconciliationResult& result) {
    if (result.dayCountErrors.empty()) return;
    // Always the first section printed, so its number is fixed.
    ++numbering.section;
    out.Line(R"(<h3 style="text-align:center">1. Сверка на количество дней занятости</h3>)");
    // Since this caption is typed in full, numbering.table is left unchanged here.
    out.Line(
        "Таблица 1.1 <b>Превышение количества рабочих дней в ИС по отношению к количеству "
        "рабочих дней позиций Перечня</b><br/>");
    out.Line(kTableOpen);
    WriteHeaderRow(
        out, kHeaderRow,
        {R"(<td rowspan="2">Основание льготы</td>)", R"(<td colspan="2">В позиции Перечня</td>)",
         R"(<td colspan="2">В ИС</td>)", R"(<td rowspan="2">ОШИБКА</td>)"});
    WriteHeaderRow(
        out, kHeaderRow,
        {"<td>Количество ставок</td>", "<td>Дней</td>", "<td>Количество ИС</td>", "<td>Дней</td>"});
    for (const DayCountError& r : result.dayCountErrors) {
        out.Line("<tr>");
        out.Raw("<td>").Value(r.basis);
        // The code is appended only when it is non-empty. For example, basis "X" with code "7"
        // prints "X (7)", and basis "X" with no code prints just "X".
        if (!r.positionCode.empty()) out.Raw(" (").Value(r.positionCode).Raw(")");
        out.Raw("</td>").End();
        // These values go through Float, unlike the integer cells of the other tables.
        out.Raw("<td>").Float(r.staffCount).Raw("</td>").End();
        out.Raw("<td>").Float(r.staffingDays).Raw("</td>").End();
        out.Raw("<td>").Float(r.insuredCount).Raw("</td>").End();
        out.Raw("<td>").Float(r.individualDays).Raw("</td>").End();
        out.Raw("<td>").Float(r.difference).Raw("</td>").End();
        out.Line("</tr>");
    }
    out.Line("</table>");
    // The prefix is spelled inline rather than taken from kErrorTotal, but the level is still
    // Error.
    WriteTotal(out, "day_count",
               {MessageLevel::Error, R"(<div style ="color:red"><b>ИТОГО ОШИБОК: )", kTotalEnd},
               result.dayCountErrors.size());
    out.Line("<br/>");
}

void WriteMissingPositionsSection(ProtocolText& out, Numbering& numbering,
                                  const ReconciliationResult& result) {
    if (result.missingPositions.empty()) return;
    // n is 1 when the day-count section was skipped and 2 when it was printed.
    const int n = ++numbering.section;
    out.Raw(R"(<h3 style="text-align:center">)")
        .Int(n)
        .Raw(". Сверка на наличие позиций в Перечне</h3>")
        .End();
    // The caption is written directly rather than through WriteCaption, so numbering.table is not
    // raised.
    out.Raw("Таблица ").Int(n).Raw(".1<b> Позиции, отсутствующие в Перечне</b><br/>").End();
    out.Line(kTableOpen);
    WriteHeaderRow(
        out, kHeaderRow,
        {R"(<td rowspan="2">Пачка</td>)",
         R"(<td style="font-size:smaller" width="30px" rowspan="2">№ в пачке</td>)",
         R"(<td width="100px" rowspan="2">Страховое свидетельство</td>)",
         R"(<td rowspan="2">Ф.И.О.</td>)", R"(<td colspan="2">Особые условия труда</td>)"});
    WriteHeaderRow(out, kHeaderRow, {"<td>Основание льготы</td>", "<td>Код позиции списка</td>"});
    for (const MissingPosition& r : result.missingPositions) {
        out.Line("<tr>");
        out.Cell(r.packLabel);
        out.IntCell(r.numberInPack);
        out.Cell(r.insuranceNumber);
        out.Cell(r.shortName);
        out.Cell(r.basis);
        out.Cell(r.positionCode);
        out.Line("</tr>");
    }
    out.Line("</table>");
    WriteTotal(out, "missing_positions",
               {MessageLevel::Error, R"(<div style = "color: red;"><b>ИТОГО ОШИБОК: )", kTotalEnd},
               result.missingPositions.size());
    out.Line("<br/>");
}

// The order of these calls is the order of the sections, and each writer reads the numbering left
// by the ones before it.
void WriteSections(ProtocolText& out, PeriodMode periodMode, const Enterprise& enterprise,
                   const ReconciliationResult& result) {
    // One Numbering per page, so numbering starts afresh for each protocol.
    Numbering numbering;
    WriteDayCountSection(out, numbering, result);
    WriteMissingPositionsSection(out, numbering, result);
    WriteNamedListSection(out, numbering, periodMode, result);
    WriteNoErrorsLine(out, numbering, periodMode, enterprise, result);
    WriteWarningsSection(out, numbering, enterprise, result);
}

}  // namespace veltran
