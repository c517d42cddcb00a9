/*
 * Writes the end of the protocol: the line saying no errors were found, and the warnings section.
 * WriteNoErrorsLine prints only when nothing casts doubt on the data, then resets the section
 * counter so that a following warnings section is numbered 1. WriteWarningsSection raises the
 * section number, restarts table numbering and passes the shared Numbering to five table writers
 * in a fixed order, each of which prints only when it has records. The rate and worked-time tables
 * reuse the writers from sections.cpp with warning totals, while the hours and additional-info
 * tables are local.
 */
#include "protocol/sections.h"

// The line saying that no errors were found and the warnings section: rate
// shares above one, 28-ПДРК hours, additional information in the individual
// data, actually-worked blocks missing up to the reporting year 2009.

namespace veltran {
namespace {

// Unlike the other warning tables, no break after the total.
constexpr TotalLine kWorkedMissingWarning{MessageLevel::Warning, kBlueTotal, kTotalEnd};

// One record per person, whose cells span the rows of its periods. For example, a person with
// three periods gets four cells with rowspan="3", then three rows of start date, end date and
// hours.
void WriteHoursWarnings(ProtocolText& out, Numbering& numbering,
                        const std::vector<HoursWarning>& records) {
    if (records.empty()) return;
    WriteCaption(out, numbering, "<b> Количество часов по льготе 28-ПДРК</b><br/>");
    out.Line(kTableOpen);
    WriteHeaderRow(
        out, kHeaderRow,
        {"<td>Пачка</td>", R"(<td style="font-size:smaller">№ в пачке</td>)",
         R"(<td width="100px">Страховое свидетельство</td>)", "<td>ФИО</td>",
         "<td>Дата начала периода</td>", "<td>Дата конца периода</td>", "<td>Часы</td>"});
    for (const HoursWarning& w : records) {
        WriteSpannedPerson(
            out, w.periods,
            [&](auto&& spanned) {
                // The order of these spanned cells must match the first four header columns.
                spanned([&] { out.Value(w.packLabel); });
                spanned([&] { out.Int(w.numberInPack); });
                spanned([&] { out.Value(w.insuranceNumber); });
                spanned([&] { out.Value(w.shortName); });
            },
            [&](const HoursPeriod& p) {
                out.DateCell(p.start);
                out.DateCell(p.end);
                out.Cell(p.hours);
            });
    }
    out.Line("</table>");
    // Counts persons, not their periods.
    WriteTotal(out, "hours_28_pdrk", kWarningTotal, records.size());
}

void WriteAdditionalInfo(ProtocolText& out, Numbering& numbering,
                         const std::vector<AdditionalInfoWarning>& records) {
    if (records.empty()) return;
    WriteCaption(out, numbering, "<b> Наличие в ИС дополнительной информации</b><br/>");
    out.Line(kTableOpen);
    // Four cells span both header rows, and a six-column group is filled by the second row at 624.
    WriteHeaderRow(out, kHeaderRow,
                   {R"(<td rowspan="2">Пачка</td>)",
                    R"(<td style="font-size:smaller" rowspan="2">№ в пачке</td>)",
                    R"(<td rowspan="2" width="100px">Страховое свидетельство</td>)",
                    R"(<td rowspan="2">ФИО</td>)",
                    R"(<td colspan="6">с ИС ф.СЗВ-4-1 содержаться наряду с СТС</td>)"});
    WriteHeaderRow(out, kHeaderRow,
                   {"<td>Дети</td>", "<td>Декрет</td>", "<td>Отпуск б/с</td>",
                    "<td>Период с ОТС</td>", "<td>Сезон</td>", "<td>УИК</td>"});
    for (const AdditionalInfoWarning& r : records) {
        out.Line("<tr>");
        out.Cell(r.packLabel);
        out.Cell(r.numberInPack);
        out.Cell(r.insuranceNumber);
        out.Cell(r.shortName);
        out.Cell(r.children);
        out.Cell(r.maternity);
        out.Cell(r.unpaidLeave);
        // This is the one cell given a fixed width, for the periods without a code.
        out.Raw(R"(<td width="160px">)").Value(r.periodsWithoutCode).Raw("</td>").End();
        out.Cell(r.seasonal);
        out.Cell(r.penal);
        out.Line("</tr>");
    }
    out.Line("</table>");
    WriteTotal(out, "additional_info", kWarningTotal, records.size());
}

}  // namespace

// Any one of these blocks the line: errors for the period mode, no individual data files, no List
// file, a second List found, or any message at all.
void WriteNoErrorsLine(ProtocolText& out, Numbering& numbering, PeriodMode periodMode,
                       const Enterprise& enterprise, const ReconciliationResult& result) {
    // Messages, even blue ones, and a doubtful choice of List keep the
    // protocol from declaring the data clean.
    if (HasErrors(result, periodMode) || enterprise.individualDataFiles.empty() ||
        enterprise.listFile.empty() || enterprise.secondListFound || !enterprise.messages.empty()) {
        return;
    }
    out.Line("<h3>Ошибок нет</h3>");
    // The warnings that may follow start the numbering again.
    numbering.section = 0;
}

void WriteWarningsSection(ProtocolText& out, Numbering& numbering, const Enterprise& enterprise,
                          const ReconciliationResult& result) {
    // When all five lists are empty, nothing is printed and the section number is not raised.
    if (result.rateAboveOneWarnings.empty() &&
        result.workedMissingInIndividualDataWarnings.empty() &&
        result.workedMissingInNamedListWarnings.empty() && enterprise.hoursWarnings.empty() &&
        enterprise.additionalInfoWarnings.empty()) {
        return;
    }
    ++numbering.section;
    // The table counter restarts so that the first warning table printed is "N.1".
    numbering.table = 0;
    out.Raw(R"(<h3 style="text-align:center">)")
        .Int(numbering.section)
        .Raw(". Список предупреждений</h3>")
        .End();
    // The order of these calls fixes the table numbers. For example, if there are no rate warnings
    // but there are hours warnings, the hours table becomes "N.1".
    WriteRateTable(out, numbering, "<b> В поименном списке ставка больше единицы</b><br/>",
                   "rate_above_one", result.rateAboveOneWarnings, kWarningTotal);
    WriteHoursWarnings(out, numbering, enterprise.hoursWarnings);
    WriteAdditionalInfo(out, numbering, enterprise.additionalInfoWarnings);
    // Both worked-time tables share the body in sections.cpp, and the header names the side that
    // does have the block.
    WriteWorkedMissingTable(out, numbering,
                            "<b> Отсутствие блока фактически отработанного времени в ИС</b><br/>",
                            R"(<td rowspan="2">Фактически отработано в СПИСКЕ</td>)",
                            "worked_time_missing_in_individual_data_warning",
                            result.workedMissingInIndividualDataWarnings, kWorkedMissingWarning);
    WriteWorkedMissingTable(
        out, numbering, "<b> Отсутствие блока фактически отработанного времени в СПИСКЕ</b><br/>",
        R"(<td rowspan="2">Фактически отработано в ИС</td>)",
        "worked_time_missing_in_named_list_warning", result.workedMissingInNamedListWarnings,
        kWorkedMissingWarning);
}

}  // namespace veltran
