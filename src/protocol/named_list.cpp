#include "protocol/sections.h"

// The section comparing the individual data with the named list of the List:
// person tables, period tables, rate share and actually-worked tables.

namespace veltran {
namespace {

bool NamedListSectionPrinted(const std::string& periodMode, const TVeltran& r) {
    if (!r.PersonsNotInNamedList.empty() || !r.PersonsNotInIs.empty() ||
        !r.NameMismatches.empty() || !r.BasisCodeMismatches.empty() || !r.RateMismatches.empty() ||
        !r.WorkedTimeMismatches.empty() || !r.WorkedMissingInIsErrors.empty() ||
        !r.WorkedMissingInNamedListErrors.empty()) {
        return true;
    }
    if (periodMode == "BOUND") return !r.BoundaryMismatches.empty();
    if (periodMode == "FACT") {
        return !r.FactPeriodsNotInNamedList.empty() || !r.FactPeriodsNotInIs.empty();
    }
    return false;
}

constexpr std::string_view kPeriodHeader2[] = {"<td>Начало</td>", "<td>Конец</td>",
                                               "<td>Основание льготы</td>",
                                               "<td>Код позиции списка</td>"};

void WriteStrahOsnKodPeriod(ProtocolText& out, const TWorkPeriod* period) {
    out.DateCell(period->DateBeg);
    out.DateCell(period->DateEnd);
    out.Cell(period->OsnLgot);
    out.Cell(period->PozSpiska);
}

void WritePersonsNotInNamedList(ProtocolText& out, Numbering& numbering,
                                const std::vector<TRezStrahOsnKod>& records) {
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
    for (const TRezStrahOsnKod& r : records) {
        WriteSpannedPerson(
            out, r.Periods,
            [&](auto&& spanned) {
                spanned([&] { out.Value(r.Pachka); });
                spanned([&] { out.Int(r.NomerVPachke); });
                spanned([&] { out.Value(r.StrahNomer); });
                spanned([&] { out.Value(r.Fio); });
            },
            [&](const TWorkPeriod* p) { WriteStrahOsnKodPeriod(out, p); });
    }
    out.Line("</table>");
    WriteTotal(out, kRedTotal, records.size(), kTotalEnd);
    out.Line("<br/><br/>");
}

void WritePersonsNotInIs(ProtocolText& out, Numbering& numbering,
                         const std::vector<TRezStrahOsnKod>& records) {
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
    for (const TRezStrahOsnKod& r : records) {
        WriteSpannedPerson(
            out, r.Periods,
            [&](auto&& spanned) {
                spanned([&] { out.Value(r.StrahNomer); });
                spanned([&] { out.Value(r.Fio); });
            },
            [&](const TWorkPeriod* p) { WriteStrahOsnKodPeriod(out, p); });
    }
    out.Line("</table>");
    WriteTotal(out, R"(<div style="color:red;"><b>ИТОГО ОШИБОК: )", records.size(), kTotalEnd);
    out.Line("<br/><br/>");
}

void WriteNameMismatches(ProtocolText& out, Numbering& numbering,
                         const std::vector<TRezFIO>& records) {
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
    for (const TRezFIO& r : records) {
        out.Line("<tr>");
        out.Cell(r.Pachka);
        out.IntCell(r.NomerVPachke);
        out.Cell(r.StrahNomer);
        out.Cell(r.FamiliaIS);
        out.Cell(r.ImyaIS);
        out.Cell(r.OtchestvoIS);
        out.Cell(r.FamiliaPerech);
        out.Cell(r.ImyaPerech);
        out.Cell(r.OtchestvoPerech);
        out.Line("</tr>");
    }
    out.Line("</table>");
    WriteTotal(out, kRedTotal, records.size(), kTotalEnd);
    out.Line("<br/><br/>");
}

void WriteBasisCodeMismatches(ProtocolText& out, Numbering& numbering,
                              const std::vector<TRezLgot_Kod>& records) {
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
    for (const TRezLgot_Kod& r : records) {
        out.Line("<tr>");
        out.Cell(r.Pachka);
        out.IntCell(r.NomerVPachke);
        out.Cell(r.StrahNomer);
        out.Cell(r.Fio);
        out.Raw("<td>").Date(r.DateBeg).Raw(" ").Date(r.DateEnd).Raw("</td>").End();
        out.Cell(r.OsnLgotIS);
        out.Cell(r.PozSpiskaIS);
        out.Cell(r.OsnLgotPerech);
        out.Cell(r.PozSpiskaPerech);
        out.Line("</tr>");
    }
    out.Line("</table>");
    WriteTotal(out, kRedTotal, records.size(), kTotalEnd);
    out.Line("<br/><br/>");
}

void WriteBoundaryMismatches(ProtocolText& out, Numbering& numbering,
                             const std::vector<TRezPeriod>& records) {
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
    for (const TRezPeriod& r : records) {
        out.Line("<tr>");
        out.Cell(r.Pachka);
        out.IntCell(r.NomerVPachke);
        out.Cell(r.StrahNomer);
        out.Cell(r.Fio);
        out.Cell(r.OsnLgot);
        out.Cell(r.PozSpiska);
        out.Cell(r.DateBegIS);
        out.Cell(r.DateEndIS);
        out.Line("<td></td>");
        out.Cell(r.DateBegPerech);
        out.Cell(r.DateEndPerech);
        out.Line("</tr>");
    }
    out.Line("</table>");
    WriteTotal(out, kRedTotal, records.size(), kTotalEnd);
    out.Line("<br/><br/>");
}

// A rate share of 0 means none was given: the cell stays empty.
void WriteRateCell(ProtocolText& out, double stavka) {
    if (stavka != 0) {
        out.Raw("<td>").Float(stavka).Raw("</td>").End();
    } else {
        out.Line("<td></td>");
    }
}

void WriteWorkedCell(ProtocolText& out, const TRezPeriodCompare& r) {
    out.Raw("<td>");
    if (r.OtrabMes != "0") out.Value(r.OtrabMes).Raw(" мес. ");
    if (r.OtrabDay != "0") out.Value(r.OtrabDay).Raw(" дн.");
    out.Raw("</td>").End();
}

// The cells both actual-period tables give a period: its codes, dates, rate
// and worked time.
void WriteActualPeriodCells(ProtocolText& out, const TRezPeriodCompare& r) {
    out.Cell(r.OsnLgot);
    out.Cell(r.PozSpiska);
    out.Cell(r.DateBeg);
    out.Cell(r.DateEnd);
    WriteRateCell(out, r.Stavka);
    WriteWorkedCell(out, r);
}

void WriteFactPeriodsNotInNamedList(ProtocolText& out, Numbering& numbering,
                                    const std::vector<TRezPeriodCompare>& records) {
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
    for (const TRezPeriodCompare& r : records) {
        out.Line("<tr>");
        out.Cell(r.Pachka);
        out.IntCell(r.NomerVPachke);
        out.Cell(r.StrahNomer);
        out.Cell(r.Fio);
        WriteActualPeriodCells(out, r);
        out.Line("</tr>");
    }
    out.Line("</table>");
    WriteTotal(out, kRedTotal, records.size(), kTotalEnd);
    out.Line("<br/><br/>");
}

void WriteFactPeriodsNotInIs(ProtocolText& out, Numbering& numbering,
                             const std::vector<TRezPeriodCompare>& records) {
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
    for (const TRezPeriodCompare& r : records) {
        out.Line("<tr>");
        out.Cell(r.StrahNomer);
        out.Cell(r.Fio);
        WriteActualPeriodCells(out, r);
        out.Line("</tr>");
    }
    out.Line("</table>");
    WriteTotal(out, kRedTotal, records.size(), kTotalEnd);
    out.Line("<br/><br/>");
}

void WriteWorkedTimeMismatches(ProtocolText& out, Numbering& numbering,
                               const std::vector<TRezOtrabotka>& records) {
    if (records.empty()) return;
    WriteCaption(out, numbering, "<b> Несовпадение фактически отработанного времени</b><br/>");
    out.Line(kTableOpen);
    WriteHeaderRow(out, kHeaderRow,
                   {R"(<td rowspan="2" width="100px">Страховое свидетельство</td>)",
                    R"(<td rowspan="2">ФИО</td>)", R"(<td colspan="2">Особые условия труда</td>)",
                    R"(<td rowspan="2">Фактически отработано в ИС</td>)",
                    R"(<td rowspan="2">Фактически отработано в СПИСКЕ</td>)"});
    WriteHeaderRow(out, "<tr>", {"<td>Основание льготы</td>", "<td>Код позиции</td>"});
    for (const TRezOtrabotka& r : records) {
        out.Line("<tr>");
        out.Cell(r.StrahNomer);
        out.Cell(r.Fio);
        out.Cell(r.OsnLgot);
        out.Cell(r.PozSpiska);
        out.Cell(r.OtrabotkaIS);
        out.Cell(r.OtrabotkaPerech);
        out.Line("</tr>");
    }
    out.Line("</table>");
    WriteTotal(out, kRedTotal, records.size(), kTotalEnd);
}

}  // namespace

void WriteNamedListSection(ProtocolText& out, Numbering& numbering, const std::string& periodMode,
                           const TVeltran& result) {
    if (!NamedListSectionPrinted(periodMode, result)) return;
    ++numbering.section;
    numbering.table = 0;
    out.Raw(R"(<h3 style="text-align:center">)")
        .Int(numbering.section)
        .Raw(". Сверка ИС и поименного списка к Перечню</h3>")
        .End();
    WritePersonsNotInNamedList(out, numbering, result.PersonsNotInNamedList);
    WritePersonsNotInIs(out, numbering, result.PersonsNotInIs);
    WriteNameMismatches(out, numbering, result.NameMismatches);
    WriteBasisCodeMismatches(out, numbering, result.BasisCodeMismatches);
    if (periodMode == "BOUND") WriteBoundaryMismatches(out, numbering, result.BoundaryMismatches);
    if (periodMode == "FACT") {
        WriteFactPeriodsNotInNamedList(out, numbering, result.FactPeriodsNotInNamedList);
        WriteFactPeriodsNotInIs(out, numbering, result.FactPeriodsNotInIs);
    }
    WriteRateTable(out, numbering, "<b> Несовпадение доли ставки</b><br/>", result.RateMismatches,
                   kRedTotal, kTotalEnd);
    WriteWorkedTimeMismatches(out, numbering, result.WorkedTimeMismatches);
    WriteWorkedMissingTable(out, numbering,
                            "<b> Отсутствие блока фактически отработанного времени в ИС</b><br/>",
                            R"(<td rowspan="2">Фактически отработано в СПИСКЕ</td>)",
                            result.WorkedMissingInIsErrors, kRedTotal);
    WriteWorkedMissingTable(
        out, numbering, "<b> Отсутствие блока фактически отработанного времени в СПИСКЕ</b><br/>",
        R"(<td rowspan="2">Фактически отработано в ИС</td>)", result.WorkedMissingInNamedListErrors,
        kRedTotal);
}

}  // namespace veltran
