/*
 * Builds the run's summary page as HTML and saves it in Windows-1251 beside the protocols.
 * BuildSummaryText writes the run's parameters first. It then makes one pass over the employers,
 * counting each into a group through GroupOf and summing the counts of those that were checked.
 * Next comes a table whose rows follow SummaryOrder, with a footer that shows the sums. GroupOf is
 * the one classification used both for the header counts and for the sort key, so the two agree.
 * WriteSummary names the file by year, encodes the text, saves it into the protocol directory and
 * returns the name.
 */
#include "protocol/summary.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <tuple>

#include "protocol/encoding.h"
#include "protocol/protocol_text.h"
#include "records/paths.h"
#include "records/save_file.h"
#include "veltran/version.h"

namespace veltran {
namespace {

using Status = EmployerOutcome::Status;

// Enumerators compare in declaration order, so in the sort key Attention comes first and Clean
// last.
enum class Group { Attention, Warnings, Clean };

// Any status other than Protocol, such as an error page or not checked, lands in Attention
// whatever its counts. Warnings and blue messages matter only once there are no errors and no red
// messages.
Group GroupOf(const EmployerOutcome& e) {
    if (e.status != Status::Protocol || e.tally.Errors() > 0 || e.tally.redMessages > 0) {
        return Group::Attention;
    }
    if (e.tally.Warnings() > 0 || e.tally.blueMessages > 0) return Group::Warnings;
    return Group::Clean;
}

// A file name as the path of a relative link: every byte but the unreserved
// characters of a URL percent-encoded, so the link needs no escaping and
// reaches the file whatever the page's code page.
std::string LinkTo(std::string_view file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string link;
    for (const char c : file) {
        // The cast to unsigned char makes a byte above 0x7F yield a high nibble of 8 to F rather
        // than a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            link += c;
        } else {
            // Each byte is escaped separately, so a multibyte UTF-8 character turns into several
            // escapes. For example, a space (0x20) becomes "%20" and "/" becomes "%2F".
            link += '%';
            link += kHex[byte >> 4];
            link += kHex[byte & 0xF];
        }
    }
    return link;
}

// "thead" as table-header-group repeats the head on every printed page. "tfoot" as table-row-group
// prints the totals once, after the last row, instead of on each page.
constexpr std::string_view kStyle[] = {
    R"(<style type="text/css">)",
    "@page { size: A4 landscape; margin: 10mm; }",
    "body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; }",
    "h2 { text-align: center; }",
    "table { border-collapse: collapse; width: 100%; }",
    "th, td { border: 1px solid black; padding: 2px 4px; vertical-align: top; }",
    "th { background: #eeeeee; }",
    "thead { display: table-header-group; }",
    "tfoot { display: table-row-group; }",
    "tr { page-break-inside: avoid; }",
    "td.n { text-align: right; }",
    "td.number { white-space: nowrap; }",
    "td.file { overflow-wrap: break-word; }",
    "tfoot td { font-weight: bold; }",
    ".red { color: red; }",
    ".blue { color: blue; }",
    "@media print { body { font-size: 8pt; } }",
    "</style>",
};

// A count cell: red or blue and bold when not zero.
void CountCell(ProtocolText& out, std::int64_t count, std::string_view colour = {}) {
    // Person counts are passed without a colour, so they always stay plain. A coloured count is
    // plain only when it is zero.
    if (count == 0 || colour.empty()) {
        out.Raw(R"(<td class="n">)").Int(count).Raw("</td>").End();
    } else {
        // The class becomes, for example, "n red", so the cell keeps its right alignment and also
        // takes the colour.
        out.Raw(R"(<td class="n )").Raw(colour).Raw(R"("><b>)").Int(count).Raw("</b></td>").End();
    }
}

// The sums cover only checked employers, while the three group counters cover every employer.
struct Totals {
    std::int64_t insured = 0, named = 0, errors = 0, warnings = 0, red = 0, blue = 0;
    int attention = 0, withWarnings = 0, clean = 0;
};

void WriteRow(ProtocolText& out, std::size_t number, const EmployerOutcome& e) {
    // A row not checked has no protocol to link to and no counts to show.
    const bool counted = e.status != Status::NotChecked;
    out.Line(counted ? "<tr>" : R"(<tr class="unchecked">)");
    out.IntCell(static_cast<std::int64_t>(number));
    out.Raw(R"(<td class="number">)").Value(e.registrationNumber).Raw("</td>").End();
    out.Cell(e.name);
    if (counted) {
        CountCell(out, e.insuredPersons);
        CountCell(out, e.namedListPersons);
        CountCell(out, e.tally.Errors(), "red");
        CountCell(out, e.tally.Warnings(), "blue");
        CountCell(out, e.tally.redMessages, "red");
        CountCell(out, e.tally.blueMessages, "blue");
    } else {
        // Six empty cells stand in for the six count columns written at 355–360, so the protocol
        // column still lines up.
        for (int i = 0; i < 6; ++i) out.Line("<td></td>");
    }
    out.Raw(R"(<td class="file">)");
    if (counted) {
        // The href carries the percent-encoded name and the visible text carries the escaped
        // original name.
        out.Raw(R"(<a href=")")
            .Value(LinkTo(e.protocolFile))
            .Raw(R"(">)")
            .Value(e.protocolFile)
            .Raw("</a>");
    }
    // On an error page, the page's title is shown in red under the link.
    if (e.status == Status::ErrorPage) {
        out.Raw(R"(<br/><span class="red"><b>)").Value(e.tally.errorPageTitle).Raw("</b></span>");
    }
    if (!counted) out.Raw(R"(<span class="red">Не сверен: сверка остановлена</span>)");
    out.Raw("</td>").End();
    out.Line("</tr>");
}

}  // namespace

std::string SummaryFileName(int year) {
    return "VELTRAN-" + std::to_string(year) + "-SUMMARY.html";
}

// Returns indices, so the caller reads the employers in place without reordering them.
std::vector<std::size_t> SummaryOrder(const std::vector<EmployerOutcome>& employers) {
    std::vector<std::size_t> order(employers.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto key = [&](std::size_t i) {
        const EmployerOutcome& e = employers[i];
        const Group group = GroupOf(e);
        const bool unchecked = e.status == Status::NotChecked;
        // Errors count only within the first group.
        const std::int64_t errors = group == Group::Attention ? e.tally.Errors() : 0;
        // false sorts before true, so within Attention the employers not checked come last.
        // Registration numbers compare byte by byte.
        return std::make_tuple(group, unchecked, -errors, std::string_view(e.registrationNumber));
    };
    // The sort is stable, so employers with equal keys keep their input order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    return order;
}

std::string BuildSummaryText(const SummaryRun& run, const std::vector<EmployerOutcome>& employers) {
    // The argument grows with the employer count: 10 employers give 8192 + 7000 = 15192.
    ProtocolText out(8192 + employers.size() * 700);
    // Unlike the protocols, a page in standards mode: its tables take the
    // body's font, which the printed page makes smaller.
    out.Line("<!DOCTYPE html>");
    out.Line(R"(<html lang="ru">)");
    out.Line("<head>");
    // The text is built in UTF-8, but WriteSummary encodes it to Windows-1251 before saving, so
    // this declaration matches the file.
    out.Line(R"(<meta http-equiv="Content-Type" content="text/html; charset=Windows-1251" />)");
    out.Raw("<title>Сводка сверки ИС и Перечня ЛП за ").Int(run.year).Raw(" год</title>").End();
    for (std::string_view line : kStyle) out.Line(line);
    out.Line("</head>");
    out.Line("<body>");
    out.Raw(
           R"(<div style="color:blue; font-size:smaller; text-align:right">Сводка подготовлена программой "Вельтран" версии )")
        .Raw(kVersion)
        .Raw("</div>")
        .End();
    out.Line(
        "<h2>СВОДКА<br/>сверки сведений о стаже ЗЛ на соответствующих видах работ с "
        "Перечнем</h2>");

    out.Raw("Отчетный период: <b>").Int(run.year).Raw("</b><br/>").End();
    // An empty regNum means the run covered every registration number found.
    if (run.regNum.empty()) {
        out.Line("Регистрационные номера: <b>все найденные</b><br/>");
    } else {
        out.Raw("Регистрационный номер: <b>").Value(run.regNum).Raw("</b><br/>").End();
    }
    out.Line("<br/><b>Параметры сверки:</b>");
    // At most one of these two lines is printed, and a mode other than these two prints neither.
    if (run.periodMode == PeriodMode::Boundary) out.Line("<br/>Сверка по граничным периодам.");
    if (run.periodMode == PeriodMode::Actual) out.Line("<br/>Сверка по фактическим периодам.");
    out.Line(run.data == DataKind::CorrectivePension
                 ? "<br/>Сверка КОРРЕКТИРУЮЩИХ и/или ПЕНСИОННЫХ сведений."
                 : "<br/>Сверка ИСХОДНЫХ сведений.");
    out.Raw("<br/>Дата: ").Raw(run.date).Raw("<br/><br/>").End();

    Totals totals;
    std::size_t unchecked = 0;
    // Holds the employer on whose error page the run stopped, for the message below.
    const EmployerOutcome* stoppedAt = nullptr;
    for (const EmployerOutcome& e : employers) {
        switch (GroupOf(e)) {
            case Group::Attention:
                ++totals.attention;
                break;
            case Group::Warnings:
                ++totals.withWarnings;
                break;
            case Group::Clean:
                ++totals.clean;
                break;
        }
        // With several error pages, the last one in input order wins.
        if (e.status == Status::ErrorPage) stoppedAt = &e;
        // Employers not checked are counted in their group above but add nothing to the sums.
        if (e.status == Status::NotChecked) {
            ++unchecked;
            continue;
        }
        totals.insured += e.insuredPersons;
        totals.named += e.namedListPersons;
        totals.errors += e.tally.Errors();
        totals.warnings += e.tally.Warnings();
        totals.red += e.tally.redMessages;
        totals.blue += e.tally.blueMessages;
    }
    out.Raw("Страхователей: <b>")
        .Int(static_cast<std::int64_t>(employers.size()))
        .Raw(R"(</b>; требуют внимания: <b class="red">)")
        .Int(totals.attention)
        .Raw(R"(</b>; с предупреждениями: <b class="blue">)")
        .Int(totals.withWarnings)
        .Raw("</b>; без замечаний: <b>")
        .Int(totals.clean)
        .Raw("</b>.<br/>")
        .End();
    // The stop message needs both an error page and at least one employer not checked.
    if (unchecked > 0 && stoppedAt != nullptr) {
        out.Raw(R"(<div class="red"><b>Сверка остановлена на странице ошибки страхователя )")
            .Value(stoppedAt->registrationNumber)
            .Raw(": следующие за ним страхователи (")
            .Int(static_cast<std::int64_t>(unchecked))
            .Raw(") не сверены.</b></div>")
            .End();
    }
    out.Line("<br/>");

    out.Line("<table>");
    out.Line("<thead>");
    // Soft hyphens let the long words of the head break on a printed page.
    out.Line(
        R"(<tr><th rowspan="2">№</th><th rowspan="2">Регистра&shy;ционный номер</th><th rowspan="2">Страхователь</th>)"
        R"(<th colspan="2">Застрахо&shy;ванных лиц</th><th rowspan="2">Ошибок</th><th rowspan="2">Предупре&shy;ждений</th>)"
        R"(<th colspan="2">Сообщений</th><th rowspan="2">Протокол</th></tr>)");
    out.Line(
        "<tr><th>в ИС</th><th>в поимен&shy;ных "
        "списках</th><th>крас&shy;ных</th><th>синих</th></tr>");
    out.Line("</thead>");
    out.Line("<tbody>");
    std::size_t number = 0;
    // Row numbers follow the sorted order and start at 1.
    for (const std::size_t i : SummaryOrder(employers)) WriteRow(out, ++number, employers[i]);
    out.Line("</tbody>");
    out.Line("<tfoot>");
    out.Line("<tr>");
    // colspan="3" covers the №, registration number and name columns. The six sums follow, then an
    // empty cell under the protocol column.
    out.Raw(R"(<td colspan="3">Итого</td>)").End();
    CountCell(out, totals.insured);
    CountCell(out, totals.named);
    CountCell(out, totals.errors, "red");
    CountCell(out, totals.warnings, "blue");
    CountCell(out, totals.red, "red");
    CountCell(out, totals.blue, "blue");
    out.Line("<td></td>");
    out.Line("</tr>");
    out.Line("</tfoot>");
    out.Line("</table>");
    out.Line("</body>");
    out.Line("</html>");
    return out.TakePage().text;
}

std::string WriteSummary(const std::string& protocolDir, const SummaryRun& run,
                         const std::vector<EmployerOutcome>& employers) {
    const std::string name = SummaryFileName(run.year);
    // The label is passed to SaveWholeFile with the path and the encoded bytes.
    SaveWholeFile(PathFromUtf8(protocolDir) / PathFromUtf8(name),
                  EncodeWindows1251(BuildSummaryText(run, employers)), "Файл сводки");
    return name;
}

}  // namespace veltran
