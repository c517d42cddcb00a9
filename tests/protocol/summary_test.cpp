// The summary page of a run: the order of its rows, and how a row, the stop
// of a run and the totals are printed.

#include "protocol/summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "protocol_test_util.h"
#include "support/test_support.h"

namespace veltran {
namespace {

using Status = EmployerOutcome::Status;

// Builds an outcome whose protocol file name is derived from the registration number. A table is
// added for errors or warnings only when its count is positive, so zero leaves the tally's table
// list empty; red and blue message counts are set directly.
EmployerOutcome Employer(std::string regNum, std::int64_t errors, std::int64_t warnings,
                         std::int64_t red = 0, std::int64_t blue = 0,
                         Status status = Status::Protocol) {
    EmployerOutcome e;
    e.status = status;
    e.registrationNumber = std::move(regNum);
    e.protocolFile = "VELTRAN-2010-REGNO-" + e.registrationNumber + ".html";
    if (errors > 0) e.tally.tables.push_back({"name_mismatches", MessageLevel::Error, errors});
    if (warnings > 0) e.tally.tables.push_back({"rate_above_one", MessageLevel::Warning, warnings});
    e.tally.redMessages = red;
    e.tally.blueMessages = blue;
    return e;
}

// The expected order puts error rows first by descending count, 5 before 1. Ties fall to
// registration number, so "0-one-error" precedes "D-one-error" despite D's 7 warnings. Then come
// red, error page, not checked and blue, then warnings only, then clean.
TEST(SummaryOrder, AttentionFirstWithMostErrorsThenWarningsThenClean) {
    const std::vector<EmployerOutcome> employers = {
        Employer("C-clean", 0, 0),
        Employer("B-warnings", 0, 2),
        Employer("A-blue", 0, 0, 0, 1),
        Employer("D-one-error", 1, 7),
        Employer("E-five-errors", 5, 0),
        Employer("F-red", 0, 0, 1),
        Employer("H-not-checked", 0, 0, 0, 0, Status::NotChecked),
        Employer("G-error-page", 0, 0, 0, 0, Status::ErrorPage),
        Employer("0-one-error", 1, 0),
    };
    std::vector<std::string> order;
    // SummaryOrder yields indices into the input vector, so registration numbers are looked up
    // through them for comparison.
    for (const std::size_t i : SummaryOrder(employers)) {
        order.push_back(employers[i].registrationNumber);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"E-five-errors", "0-one-error", "D-one-error",
                                               "F-red", "G-error-page", "H-not-checked", "A-blue",
                                               "B-warnings", "C-clean"}));
}

TEST(SummaryPage, RowsStopAndTotals) {
    // The name carries markup and an ampersand to test escaping. The file name has Cyrillic and a
    // space, testing that the href is percent-encoded while the link text stays as written.
    EmployerOutcome hostile = Employer("087-001-000001", 3, 1, 1, 2);
    hostile.name = "<script>alert(1)</script> & Ко";
    hostile.protocolFile = "VELTRAN-2010-REGNO-Номер 1-2.html";
    hostile.insuredPersons = 10;
    hostile.namedListPersons = 9;
    // The error-page outcome's title is printed in red under its link. The run stops there, so the
    // following not-checked outcome is counted as 1 in the stop banner.
    EmployerOutcome page = Employer("087-002-000002", 2, 0, 0, 0, Status::ErrorPage);
    page.protocolFile = "VELTRAN-2010-REGNO-.html";
    page.tally.errorPageTitle =
        "Ошибка! Несоответствие правилам ведения персонифицированного учета.";
    page.insuredPersons = 4;
    EmployerOutcome later = Employer("087-003-000003", 0, 0, 0, 0, Status::NotChecked);
    later.name = "ООО «Позже»";

    // An empty registration-number filter is printed as all found numbers.
    const SummaryRun run{2010, PeriodMode::Actual, DataKind::CorrectivePension, "", "01.02.2011"};
    const std::vector<std::string> lines =
        test::SplitCrLf(BuildSummaryText(run, {hostile, page, later}));
    auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // Output is split on CRLF and each expected string must equal a whole line.
    for (
        const std::string line : {
            "<td>&lt;script&gt;alert(1)&lt;/script&gt; &amp; Ко</td>",
            // The link reaches the file whatever the page's code page.
            R"(<td class="file"><a href="VELTRAN-2010-REGNO-%D0%9D%D0%BE%D0%BC%D0%B5%D1%80%201-2.html">VELTRAN-2010-REGNO-Номер 1-2.html</a></td>)",
            R"(<td class="file"><a href="VELTRAN-2010-REGNO-.html">VELTRAN-2010-REGNO-.html</a><br/><span class="red"><b>Ошибка! Несоответствие правилам ведения персонифицированного учета.</b></span></td>)",
            R"(<td class="file"><span class="red">Не сверен: сверка остановлена</span></td>)",
            R"(<div class="red"><b>Сверка остановлена на странице ошибки страхователя 087-002-000002: следующие за ним страхователи (1) не сверены.</b></div>)",
            "<br/>Сверка по фактическим периодам.",
            "<br/>Сверка КОРРЕКТИРУЮЩИХ и/или ПЕНСИОННЫХ сведений.",
            "<br/>Дата: 01.02.2011<br/><br/>",
            "Регистрационные номера: <b>все найденные</b><br/>",
        }) {
        EXPECT_TRUE(has(line)) << line;
    }
    // The totals row: persons 14 and 9, errors 5, warnings 1, messages 1 and 2.
    const auto foot = std::find(lines.begin(), lines.end(), "<tfoot>");
    // ASSERT ends the test here so the range below is never built from the end iterator.
    ASSERT_NE(foot, lines.end());
    // The range skips the tfoot line and the one after it, then takes eight cells. Persons are 10
    // + 4 + 0 = 14 and errors 3 + 2 = 5; the not-checked outcome adds nothing.
    const std::vector<std::string> totals(foot + 2, foot + 10);
    EXPECT_EQ(totals,
              (std::vector<std::string>{
                  R"(<td colspan="3">Итого</td>)", R"(<td class="n">14</td>)",
                  R"(<td class="n">9</td>)", R"(<td class="n red"><b>5</b></td>)",
                  R"(<td class="n blue"><b>1</b></td>)", R"(<td class="n red"><b>1</b></td>)",
                  R"(<td class="n blue"><b>2</b></td>)", "<td></td>"}));
}

TEST(SummaryPage, WrittenInWindows1251BesideTheProtocols) {
    test::TempDir dir;
    EmployerOutcome e = Employer("087-001-000001", 0, 0);
    e.name = "ТОО Әлем";
    const SummaryRun run{2010, PeriodMode::Boundary, DataKind::Initial, "087-001-000001",
                         "01.02.2011"};
    // WriteSummary returns the file name it wrote, which carries the year but no -REGNO- part.
    const std::string name = WriteSummary(dir.Path().string(), run, {e});
    EXPECT_EQ(name, "VELTRAN-2010-SUMMARY.html");
    EXPECT_EQ(name.find("-REGNO-"), std::string::npos);
    const std::string bytes = test::ReadFile(dir.Path() / name);
    // Text is written in Windows-1251 with CRLF endings. The letter that code page lacks becomes a
    // numeric character reference, while the rest of the name stays encoded bytes.
    EXPECT_NE(bytes.find(test::ToWindows1251("<td>ТОО ") + "&#1240;" +
                         test::ToWindows1251("лем</td>\r\n")),
              std::string::npos);
    // With a single registration number set in the run, the heading is singular and shows that
    // number.
    EXPECT_NE(bytes.find(test::ToWindows1251("Регистрационный номер: <b>087-001-000001</b>")),
              std::string::npos);
    // The page style asks for A4 landscape; being ASCII, it is searched without conversion.
    EXPECT_NE(bytes.find("@page { size: A4 landscape;"), std::string::npos);
}

}  // namespace
}  // namespace veltran
