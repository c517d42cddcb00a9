#include "protocol/sections.h"

// The line saying that no errors were found and the warnings section: rate
// shares above one, 28-ПДРК hours, additional information in the individual
// data, actually-worked blocks missing up to the reporting year 2009.

namespace veltran {
namespace {

void WriteHours28PDRK(ProtocolText& out, Numbering& numbering,
                      const std::vector<TWarning_28PDRK>& records) {
    if (records.empty()) return;
    WriteCaption(out, numbering, "<b> Количество часов по льготе 28-ПДРК</b><br/>");
    out.Line(kTableOpen);
    WriteHeaderRow(
        out, kHeaderRow,
        {"<td>Пачка</td>", R"(<td style="font-size:smaller">№ в пачке</td>)",
         R"(<td width="100px">Страховое свидетельство</td>)", "<td>ФИО</td>",
         "<td>Дата начала периода</td>", "<td>Дата конца периода</td>", "<td>Часы</td>"});
    for (const TWarning_28PDRK& w : records) {
        WriteSpannedPerson(
            out, w.Periods,
            [&](auto&& spanned) {
                spanned([&] { out.Value(w.Pachka); });
                spanned([&] { out.Int(w.NomerVPachke); });
                spanned([&] { out.Value(w.StrahNomer); });
                spanned([&] { out.Value(w.Fio); });
            },
            [&](const TPeriod_28PDRK& p) {
                out.DateCell(p.DateBeg);
                out.DateCell(p.DateEnd);
                out.Cell(p.Chasy);
            });
    }
    out.Line("</table>");
    // Counts persons, not their periods.
    WriteTotal(out, kBlueTotal, records.size(), kTotalEndBreak);
}

void WriteDopInfo(ProtocolText& out, Numbering& numbering,
                  const std::vector<TWarning_DopInfo>& records) {
    if (records.empty()) return;
    WriteCaption(out, numbering, "<b> Наличие в ИС дополнительной информации</b><br/>");
    out.Line(kTableOpen);
    WriteHeaderRow(out, kHeaderRow,
                   {R"(<td rowspan="2">Пачка</td>)",
                    R"(<td style="font-size:smaller" rowspan="2">№ в пачке</td>)",
                    R"(<td rowspan="2" width="100px">Страховое свидетельство</td>)",
                    R"(<td rowspan="2">ФИО</td>)",
                    R"(<td colspan="6">с ИС ф.СЗВ-4-1 содержаться наряду с СТС</td>)"});
    WriteHeaderRow(out, kHeaderRow,
                   {"<td>Дети</td>", "<td>Декрет</td>", "<td>Отпуск б/с</td>",
                    "<td>Период с ОТС</td>", "<td>Сезон</td>", "<td>УИК</td>"});
    for (const TWarning_DopInfo& r : records) {
        out.Line("<tr>");
        out.Cell(r.Pachka);
        out.Cell(r.NomerVPachke);
        out.Cell(r.StrahNomer);
        out.Cell(r.Fio);
        out.Cell(r.Deti);
        out.Cell(r.Dekret);
        out.Cell(r.OtpuskBS);
        out.Raw(R"(<td width="160px">)").Value(r.PeriodsNoCode).Raw("</td>").End();
        out.Cell(r.Sezon);
        out.Cell(r.Uik);
        out.Line("</tr>");
    }
    out.Line("</table>");
    WriteTotal(out, kBlueTotal, records.size(), kTotalEndBreak);
}

}  // namespace

void WriteNoErrorsLine(ProtocolText& out, Numbering& numbering, const std::string& periodMode,
                       const TPredpr& predpr, const TVeltran& result) {
    // Messages, even blue ones, and a doubtful choice of List keep the
    // protocol from declaring the data clean.
    if (HasErrors(result, periodMode) || predpr.FilesIS.empty() || predpr.FilePerech.empty() ||
        predpr.DoublePerech || !predpr.Errors.empty()) {
        return;
    }
    out.Line("<h3>Ошибок нет</h3>");
    // The warnings that may follow start the numbering again.
    numbering.section = 0;
}

void WriteWarningsSection(ProtocolText& out, Numbering& numbering, const TPredpr& predpr,
                          const TVeltran& result) {
    if (result.RateAboveOneWarnings.empty() && result.WorkedMissingInIsWarnings.empty() &&
        result.WorkedMissingInNamedListWarnings.empty() && predpr.Warnings28PDRK.empty() &&
        predpr.WarningsDopInfo.empty()) {
        return;
    }
    ++numbering.section;
    numbering.table = 0;
    out.Raw(R"(<h3 style="text-align:center">)")
        .Int(numbering.section)
        .Raw(". Список предупреждений</h3>")
        .End();
    WriteRateTable(out, numbering, "<b> В поименном списке ставка больше единицы</b><br/>",
                   result.RateAboveOneWarnings, kBlueTotal, kTotalEndBreak);
    WriteHours28PDRK(out, numbering, predpr.Warnings28PDRK);
    WriteDopInfo(out, numbering, predpr.WarningsDopInfo);
    WriteWorkedMissingTable(out, numbering,
                            "<b> Отсутствие блока фактически отработанного времени в ИС</b><br/>",
                            R"(<td rowspan="2">Фактически отработано в СПИСКЕ</td>)",
                            result.WorkedMissingInIsWarnings, kBlueTotal);
    WriteWorkedMissingTable(
        out, numbering, "<b> Отсутствие блока фактически отработанного времени в СПИСКЕ</b><br/>",
        R"(<td rowspan="2">Фактически отработано в ИС</td>)",
        result.WorkedMissingInNamedListWarnings, kBlueTotal);
}

}  // namespace veltran
