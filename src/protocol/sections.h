#pragma once
// Pieces shared by the sections of a protocol: numbering, captions, totals and
// the tables that span a person's cells over the rows of its periods.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/protocol_text.h"

namespace veltran {

inline constexpr std::string_view kTableOpen = R"(<table width="100%" border="1">)";
inline constexpr std::string_view kSmallTableOpen =
    R"(<table style="font-size:smaller" width="100%" border="1">)";
inline constexpr std::string_view kHeaderRow = R"(<tr style="text-align:center;font-weight:bold">)";

// Totals: the prefix names the colour and kind, the closing differs by table.
inline constexpr std::string_view kRedTotal = R"(<div style="color:red"><b>ИТОГО ОШИБОК: )";
inline constexpr std::string_view kBlueTotal =
    R"(<div style="color:blue"><b>ИТОГО ПРЕДУПРЕЖДЕНИЙ: )";
inline constexpr std::string_view kTotalEnd = "</b></div>";
inline constexpr std::string_view kTotalEndBreak = "</b></div><br/>";

// A table's total line: how it is printed and what it counts as.
struct TotalLine {
    MessageLevel level;
    std::string_view prefix;
    std::string_view closing;
};
inline constexpr TotalLine kErrorTotal{MessageLevel::Error, kRedTotal, kTotalEnd};
inline constexpr TotalLine kWarningTotal{MessageLevel::Warning, kBlueTotal, kTotalEndBreak};

// Numbers of the section in hand and of its last printed table.
struct Numbering {
    int section = 0;
    int table = 0;
};

// "Таблица N.k" + caption literal, after raising the table counter.
void WriteCaption(ProtocolText& out, Numbering& numbering, std::string_view literal);

// Prints the total line and counts it into the page's tally under `table`,
// the table's stable identifier.
void WriteTotal(ProtocolText& out, std::string_view table, const TotalLine& line,
                std::size_t count);

// A header row: the opening line, the cells as given, "</tr>".
void WriteHeaderRow(ProtocolText& out, std::string_view open,
                    std::initializer_list<std::string_view> cells);

// One person whose cells span the rows of its periods: "<tr>", the person
// cells with rowspan, then the first period's cells in the same row and each
// later period in a row of its own. A person without periods still spans one
// row: rowspan="0" would make a browser stretch it to the end of the table.
template <typename PersonCells, typename Period, typename PeriodCells>
void WriteSpannedPerson(ProtocolText& out, const std::vector<Period>& periods,
                        PersonCells personCells, PeriodCells periodCells) {
    const auto span = static_cast<std::int64_t>(std::max<std::size_t>(periods.size(), 1));
    out.Line("<tr>");
    auto spanned = [&out, span](auto&& writeValue) {
        out.Raw(R"(<td rowspan=")").Int(span).Raw(R"(">)");
        writeValue();
        out.Raw("</td>").End();
    };
    personCells(spanned);
    if (periods.empty()) {
        out.Line("</tr>");
        return;
    }
    for (std::size_t i = 0; i < periods.size(); ++i) {
        if (i > 0) out.Line("<tr>");
        periodCells(periods[i]);
        out.Line("</tr>");
    }
}

// The table of actually-worked blocks given on one side only; the same lines
// serve the errors (after 2009) and the warnings (2009 and earlier).
void WriteWorkedMissingTable(ProtocolText& out, Numbering& numbering, std::string_view caption,
                             std::string_view workedHeader, std::string_view table,
                             const FindingList<WorkedTimeMissing>& records, const TotalLine& total);

// The table of rate shares of one period on both sides; the same lines serve
// the mismatches (errors) and the named-list rates above one (warnings).
void WriteRateTable(ProtocolText& out, Numbering& numbering, std::string_view caption,
                    std::string_view table, const FindingList<RateFinding>& records,
                    const TotalLine& total);

// The sections in print order; each raises numbering.section when printed.
void WriteDayCountSection(ProtocolText& out, Numbering& numbering,
                          const ReconciliationResult& result);
void WriteMissingPositionsSection(ProtocolText& out, Numbering& numbering,
                                  const ReconciliationResult& result);
void WriteNamedListSection(ProtocolText& out, Numbering& numbering, PeriodMode periodMode,
                           const ReconciliationResult& result);
void WriteNoErrorsLine(ProtocolText& out, Numbering& numbering, PeriodMode periodMode,
                       const Enterprise& enterprise, const ReconciliationResult& result);
void WriteWarningsSection(ProtocolText& out, Numbering& numbering, const Enterprise& enterprise,
                          const ReconciliationResult& result);

}  // namespace veltran
