// The district view, end to end through veltran-cli: the summary page of a
// batch run and its results as JSON, on a small district of employers that
// each show something else, checked against the protocols the run wrote.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/hostile_util.h"

namespace veltran::test::hostile {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The summary is written into the protocol directory under this fixed name.
const std::string kSummary = "VELTRAN-2010-SUMMARY.html";
// The name is written into the IS file already escaped, so the pack is read as
// "<script>alert(1)</script> & Ко", which is what the JSON must give back. Because ReadSummary
// strips tags but does not decode entities, a summary cell equal to this string shows that the
// page escaped the name again.
const std::string kHostileName = "&lt;script&gt;alert(1)&lt;/script&gt; &amp; Ко";

// Replaces only the first occurrence; returns the text unchanged when from is absent.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Every other field keeps PersonSpec's default, so two calls with the same number and surname
// describe the same person in an IS file and in a List.
PersonSpec Person(const std::string& number, const std::string& surname) {
    return PersonSpec{}.With(&PersonSpec::number, number).With(&PersonSpec::surname, surname);
}

// Seven employers, met in the order of their files, not of their numbers:
//   087-005-000005  one person missing from the named list: 1 error
//   087-001-000001  two persons missing and a name mismatch: 3 errors
//   087-002-000002  a name of markup, 28-ПДРК hours, a second List and a
//                   subdivision without a named list: warnings only
//   087-004-000004  no List: nothing of it read, a red message and no table
//   087-003-000003  everything agrees
//   087-006-000006/1 and 087-006-000006:1  clean, both named ..._1: the later gets "-2"
// and one pack that does not load.
struct District : RunDirs {
    // The file names put the employers in an order unlike that of their numbers. The tests below
    // depend on both the file order (JSON) and the summary's own row order.
    District() {
        const PersonSpec ivanov = Person("001-001-001 01", "ИВАНОВ");
        const PersonSpec petrov = Person("002-002-002 02", "ПЕТРОВ");
        const PersonSpec sidorov = Person("003-003-003 03", "СИДОРОВ");

        WriteFile(is / "1.xml", IsFile("087-005-000005", "ООО Пятое", {ivanov, petrov}));
        WriteFile(lists / "5.xml", ListFile("087-005-000005", {ivanov}));

        // The List has only ИВАНОВА under Ivanov's number: ИВАНОВ counts as a name mismatch, and
        // Petrov and Sidorov as missing, for 3 errors.
        WriteFile(is / "2.xml", IsFile("087-001-000001", "ООО Первое", {ivanov, petrov, sidorov}));
        WriteFile(lists / "1.xml",
                  ListFile("087-001-000001", {Person("001-001-001 01", "ИВАНОВА")}));

        const PersonSpec teacher = ivanov.With(&PersonSpec::basis, "28-ПДРК");
        // Adds 540 hours and 0 minutes worked right after the rate share, inside the
        // service-length element of the IS pack.
        WriteFile(is / "3.xml",
                  Replaced(IsFile("087-002-000002", kHostileName, {teacher}),
                           "<ДоляСтавки>1</ДоляСтавки></ВыслугаЛет>",
                           "<ДоляСтавки>1</ДоляСтавки><ВыработкаВчасах><Часы>540</Часы>"
                           "<Минуты>0</Минуты></ВыработкаВчасах></ВыслугаЛет>"));
        // The subdivision text passed to ListFile, with one 28-ПДРК position.
        const std::string teachers =
            "<Подразделение><Позиция ДатаНач=\"01.01.2010\"><ОснованиеЛьготы>28-ПДРК"
            "</ОснованиеЛьготы><КоличествоШтат>1</КоличествоШтат><Профессия>ВРАЧ</Профессия>"
            "</Позиция></Подразделение>\n";
        // Two identical Lists for one number give the "second List" warning.
        WriteFile(lists / "2a.xml",
                  ListFile("087-002-000002", {teacher}, "", "ИСХОДНЫЙ", teachers));
        WriteFile(lists / "2b.xml",
                  ListFile("087-002-000002", {teacher}, "", "ИСХОДНЫЙ", teachers));

        // No List is written for 087-004-000004.
        WriteFile(is / "4.xml", IsFile("087-004-000004", "ООО Четвёртое", {ivanov}));

        WriteFile(is / "5.xml", IsFile("087-003-000003", "ООО Третье", {ivanov}));
        WriteFile(lists / "3.xml", ListFile("087-003-000003", {ivanov}));

        // '/' and ':' both map to '_' in the protocol's file name, so these two numbers meet on
        // one name.
        for (const auto& [file, number] :
             {std::pair{"6a.xml", "087-006-000006/1"}, std::pair{"6b.xml", "087-006-000006:1"}}) {
            WriteFile(is / file, IsFile(number, "ООО Шестое", {ivanov}));
            WriteFile(lists / file, ListFile(number, {ivanov}));
        }
        // The pack is cut off after its opening tags, so it does not load; it is the only entry
        // expected in skipped_files.
        WriteFile(is / "7-broken.xml", "<ФайлПФР><ПачкаСЗВ4>");
    }
};

// What a protocol prints: the sums of its "ИТОГО" lines.
struct Printed {
    long long errors = 0;
    long long warnings = 0;
};

// Decodes the protocol from Windows-1251, finds each occurrence of each label and adds up the
// integer that follows it. stoll stops at the first non-digit, so trailing markup is ignored. For
// example, "ИТОГО ОШИБОК: 2" and "ИТОГО ОШИБОК: 1" give errors 3. A protocol without a label gives
// 0.
Printed PrintedTotals(const fs::path& protocol) {
    const std::string text = FromWindows1251(ReadFile(protocol));
    Printed printed;
    for (const auto& [label, sum] : {std::pair{"ИТОГО ОШИБОК: ", &printed.errors},
                                     std::pair{"ИТОГО ПРЕДУПРЕЖДЕНИЙ: ", &printed.warnings}}) {
        const std::string needle = label;
        // Restarting the search one byte after the last match counts each occurrence once.
        for (std::size_t at = text.find(needle); at != std::string::npos;
             at = text.find(needle, at + 1)) {
            *sum += std::stoll(text.substr(at + needle.size()));
        }
    }
    return printed;
}

// One row of the summary's table: its cells without markup, and its link.
struct Row {
    std::vector<std::string> cells;
    std::string href;
    // Parses a cell as an integer. It throws on an empty cell, such as a not-checked row's counts,
    // and on an index past the row's cells.
    long long Count(std::size_t cell) const { return std::stoll(cells.at(cell)); }
};

// %XX back to bytes.
std::string Unescaped(const std::string& href) {
    std::string bytes;
    for (std::size_t i = 0; i < href.size(); ++i) {
        if (href[i] == '%' && i + 2 < href.size()) {
            bytes += static_cast<char>(std::stoi(href.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            bytes += href[i];
        }
    }
    return bytes;
}

// text is the whole decoded page, rows are the tbody rows in page order, and totals is the tfoot
// row.
struct SummaryPage {
    std::string text;  // UTF-8
    std::vector<Row> rows;
    Row totals;
};

// Expects each table tag on its own CR LF line. It tracks whether it is inside tbody or tfoot,
// starts a fresh row at each "<tr", adds one tag-stripped cell per "<td" line and commits the row
// at "</tr>". Any text after the last CR LF is not read.
SummaryPage ReadSummary(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    EXPECT_EQ(bytes.find('\n') != std::string::npos, true);
    // The first LF must directly follow the first CR, so only the first line ending is checked.
    EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1) << "lines end with CR LF";
    SummaryPage page;
    page.text = FromWindows1251(bytes);
    static const std::regex kTag("<[^>]*>");
    static const std::regex kHref("href=\"([^\"]*)\"");
    bool inBody = false, inFoot = false;
    Row row;
    std::size_t start = 0;
    for (std::size_t end; (end = page.text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        const std::string line = page.text.substr(start, end - start);
        // The comma joins two assignments: inBody is true for "<tbody>", and inFoot is its
        // opposite.
        if (line == "<tbody>" || line == "<tfoot>") inBody = line == "<tbody>", inFoot = !inBody;
        if (line == "</tbody>" || line == "</tfoot>") inBody = inFoot = false;
        if (!inBody && !inFoot) continue;
        if (line.rfind("<tr", 0) == 0) {
            row = Row{};
        } else if (line == "</tr>") {
            (inBody ? page.rows.emplace_back(row) : page.totals) = row;
        } else if (line.rfind("<td", 0) == 0) {
            // Entities stay as written, because only tags are removed.
            row.cells.push_back(std::regex_replace(line, kTag, ""));
            std::smatch m;
            // A later link in the same row replaces an earlier one.
            if (std::regex_search(line, m, kHref)) row.href = Unescaped(m[1]);
        }
    }
    return page;
}

// The summary's columns.
enum Cell { kNumber, kRegNum, kName, kInsured, kNamed, kErrors, kWarnings, kRed, kBlue, kFile };

// Splits on '\n' and drops any text after the last newline. A final newline adds no empty entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

TEST(Summary, RowsInOrderWithThePrintedTotalsAndLinksToTheProtocols) {
    const District d;
    // Seven protocols plus the summary give 8 output lines.
    const CliResult r = d.Run({"--summary"});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<std::string> out = Lines(r.out);
    ASSERT_EQ(out.size(), 8u) << r.out;
    EXPECT_EQ(out.back(), (d.protocols / kSummary).string()) << "the summary's path comes last";

    const SummaryPage page = ReadSummary(d.protocols / kSummary);
    std::vector<std::string> order;
    for (const Row& row : page.rows) order.push_back(row.cells.at(kRegNum));
    // The summary puts rows in neither file nor number order. By their counts: 3 errors, then 1
    // error, then the red message, then the warning, then the clean employers in the order met.
    EXPECT_EQ(order, (std::vector<std::string>{"087-001-000001", "087-005-000005", "087-004-000004",
                                               "087-002-000002", "087-003-000003",
                                               "087-006-000006/1", "087-006-000006:1"}));

    Row sums;
    // Ten cells of "0" that add up the rows. They are kept as strings so they can be compared
    // directly with the totals cells.
    sums.cells.assign(kFile + 1, "0");
    std::set<std::string> linked;
    for (const Row& row : page.rows) {
        SCOPED_TRACE(row.cells.at(kRegNum));
        ASSERT_EQ(row.cells.size(), kFile + 1u);
        // Subtracting the data pointer gives the row's zero-based index, and the first column
        // numbers rows from 1.
        EXPECT_EQ(row.cells.at(kNumber), std::to_string(&row - page.rows.data() + 1));
        // The link is relative and reaches the protocol of that number.
        EXPECT_EQ(row.href.find('/'), std::string::npos) << row.href;
        const fs::path protocol = d.protocols / row.href;
        ASSERT_TRUE(fs::is_regular_file(protocol)) << row.href;
        // The number cell must match what the protocol prints in bold, which ties the row to its
        // protocol.
        EXPECT_TRUE(Contains(ReadFile(protocol), ToWindows1251("Регистрационный номер: <b>" +
                                                               row.cells.at(kRegNum) + "</b>")));
        linked.insert(row.href);
        const Printed printed = PrintedTotals(protocol);
        EXPECT_EQ(row.Count(kErrors), printed.errors);
        EXPECT_EQ(row.Count(kWarnings), printed.warnings);
        for (const Cell cell : {kInsured, kNamed, kErrors, kWarnings, kRed, kBlue}) {
            sums.cells[cell] = std::to_string(std::stoll(sums.cells[cell]) + row.Count(cell));
        }
    }
    // All links differ, so the two 006 numbers reach separate files.
    EXPECT_EQ(linked.size(), page.rows.size()) << "each row its own protocol";
    // The seventh row, 087-006-000006:1, is met after the "/1" number on the same file name, so it
    // takes "-2".
    EXPECT_EQ(page.rows.at(6).href, "VELTRAN-2010-REGNO-087-006-000006_1-2.html");

    // What each employer holds on purpose.
    const std::map<std::string, std::vector<long long>> expected = {
        // insured, named, errors, warnings, red, blue
        {"087-001-000001", {3, 1, 3, 0, 0, 0}}, {"087-005-000005", {2, 1, 1, 0, 0, 0}},
        {"087-004-000004", {0, 0, 0, 0, 1, 0}}, {"087-002-000002", {1, 1, 0, 1, 0, 2}},
        {"087-003-000003", {1, 1, 0, 0, 0, 0}},
    };
    for (const Row& row : page.rows) {
        const auto it = expected.find(row.cells.at(kRegNum));
        // The two 006 employers have no entry here.
        if (it == expected.end()) continue;
        const std::vector<long long> counts = {row.Count(kInsured), row.Count(kNamed),
                                               row.Count(kErrors),  row.Count(kWarnings),
                                               row.Count(kRed),     row.Count(kBlue)};
        EXPECT_EQ(counts, it->second) << it->first;
    }

    // The totals row closes the table with the sums of the rows.
    ASSERT_EQ(page.totals.cells.size(), 8u);
    EXPECT_EQ(page.totals.cells.at(0), "Итого");
    for (const Cell cell : {kInsured, kNamed, kErrors, kWarnings, kRed, kBlue}) {
        // The 8-cell totals row has "Итого" in place of the first three columns. Each count column
        // therefore sits 2 earlier: kInsured, which is 3, is found at index 1.
        EXPECT_EQ(page.totals.cells.at(cell - 2), sums.cells.at(cell)) << cell;
    }

    // The name of markup is text.
    EXPECT_EQ(page.rows.at(3).cells.at(kName), kHostileName);
    // No raw tag from the input survives anywhere in the decoded page.
    EXPECT_FALSE(Contains(page.text, "<script")) << "markup from the input";
    // The page's style sets A4 landscape.
    EXPECT_TRUE(Contains(page.text, "@page { size: A4 landscape;"));
}

TEST(Summary, JsonGivesWhatTheSummaryAndTheProtocolsShow) {
    const District d;
    const CliResult r = d.Run({"--json", "--summary"});
    EXPECT_EQ(r.status, 1) << r.err;
    // With --json, stdout is a single JSON document instead of one path per line.
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc.at("schema_version"), 1);
    EXPECT_EQ(doc.at("exit_status"), 1);
    EXPECT_EQ(doc.at("errors_found"), true);
    const json& run = doc.at("run");
    EXPECT_EQ(run.at("year"), 2010);
    EXPECT_EQ(run.at("period_mode"), "bound");
    EXPECT_EQ(run.at("data"), "initial");
    // Without --regnum the number is null, not an empty string.
    EXPECT_TRUE(run.at("registration_number").is_null());
    EXPECT_EQ(run.at("protocol_dir"), d.protocols.string());
    EXPECT_EQ(doc.at("summary"), (d.protocols / kSummary).string());

    // The employers in the order their numbers were met.
    const json& employers = doc.at("employers");
    std::vector<std::string> order;
    for (const json& e : employers) order.push_back(e.at("registration_number"));
    // Unlike the summary rows, the JSON lists employers in file order: 1.xml through 6b.xml.
    EXPECT_EQ(order, (std::vector<std::string>{"087-005-000005", "087-001-000001", "087-002-000002",
                                               "087-004-000004", "087-003-000003",
                                               "087-006-000006/1", "087-006-000006:1"}));

    const SummaryPage page = ReadSummary(d.protocols / kSummary);
    for (const json& e : employers) {
        const std::string regNum = e.at("registration_number");
        SCOPED_TRACE(regNum);
        EXPECT_EQ(e.at("status"), "protocol");
        EXPECT_EQ(e.at("error_page"), false);
        const fs::path protocol = e.at("protocol").get<std::string>();
        ASSERT_TRUE(fs::is_regular_file(protocol));
        const Printed printed = PrintedTotals(protocol);
        EXPECT_EQ(e.at("errors"), printed.errors);
        EXPECT_EQ(e.at("warnings"), printed.warnings);
        // The tables add up to the two totals, kind by kind.
        long long tables = 0;
        // The per-table counts must add up to the protocol's errors plus warnings.
        for (const auto& [table, count] : e.at("tables").items()) tables += count.get<long long>();
        EXPECT_EQ(tables, printed.errors + printed.warnings);
        // The same numbers as the summary's row.
        const auto row = std::find_if(
            page.rows.begin(), page.rows.end(),
            [&](const Row& candidate) { return candidate.cells.at(kRegNum) == regNum; });
        ASSERT_NE(row, page.rows.end());
        // The summary's link and the JSON path must name the same file.
        EXPECT_EQ(d.protocols / row->href, protocol);
        EXPECT_EQ(e.at("insured_persons"), row->Count(kInsured));
        EXPECT_EQ(e.at("named_list_persons"), row->Count(kNamed));
        EXPECT_EQ(e.at("red_messages"), row->Count(kRed));
        EXPECT_EQ(e.at("blue_messages"), row->Count(kBlue));
    }
    // The first employer by file order is 087-005-000005, with its one person missing from the
    // named list.
    EXPECT_EQ(employers.at(0).at("tables"), json({{"persons_not_in_named_list", 1}}));
    EXPECT_EQ(employers.at(1).at("tables"),
              json({{"persons_not_in_named_list", 2}, {"name_mismatches", 1}}));
    // Its one warning is the hours table. Its two blue messages are counted apart from tables.
    EXPECT_EQ(employers.at(2).at("tables"), json({{"hours_28_pdrk", 1}}));
    EXPECT_EQ(employers.at(2).at("name"), "<script>alert(1)</script> & Ко");

    const json& skipped = doc.at("skipped_files");
    ASSERT_EQ(skipped.size(), 1u) << skipped;
    EXPECT_EQ(skipped[0].at("path"), (d.is / "7-broken.xml").string());
    EXPECT_EQ(skipped[0].at("reason"), "not_loaded");
    ASSERT_EQ(doc.at("notices").size(), 1u);
    // The one notice names the file that took "-2".
    EXPECT_TRUE(Contains(doc.at("notices")[0], "VELTRAN-2010-REGNO-087-006-000006_1-2.html"));
}

// The data sets of the repository, whose protocols hold most kinds of table.
TEST(Summary, CountsEqualThePrintedTotalsOnTheExamplesAndTheFixture) {
    // Each repository data set runs in both modes. Every printed total must equal both the JSON
    // and the summary.
    for (const fs::path& data : {ExamplesDir(), FixturesDir() / "e2e"}) {
        for (const std::string mode : {"bound", "fact"}) {
            SCOPED_TRACE(data.string() + " " + mode);
            const TempDir out;
            const CliResult r =
                RunCli({"--list-dir", (data / "lists").string(), "--is-dir", (data / "is").string(),
                        "--protocol-dir", out.Path().string(), "--year", "2010", "--mode", mode,
                        "--json", "--summary"});
            ASSERT_EQ(r.status, 1) << r.err;
            const json doc = json::parse(r.out);
            std::set<std::string> tables;
            for (const json& e : doc.at("employers")) {
                const Printed printed = PrintedTotals(e.at("protocol").get<std::string>());
                EXPECT_EQ(e.at("errors"), printed.errors) << e.at("registration_number");
                EXPECT_EQ(e.at("warnings"), printed.warnings) << e.at("registration_number");
                for (const auto& [table, count] : e.at("tables").items()) tables.insert(table);
            }
            // Keeps the check meaningful: the data must still produce at least three kinds of
            // table.
            EXPECT_GE(tables.size(), 3u) << "the data no longer show several tables";
            const SummaryPage page = ReadSummary(doc.at("summary").get<std::string>());
            EXPECT_EQ(page.rows.size(), doc.at("employers").size());
            for (const Row& row : page.rows) {
                // The links are relative to the output directory.
                const Printed printed = PrintedTotals(out.Path() / row.href);
                EXPECT_EQ(row.Count(kErrors), printed.errors) << row.href;
                EXPECT_EQ(row.Count(kWarnings), printed.warnings) << row.href;
            }
        }
    }
}

// The files of a directory by name, with their bytes.
std::map<std::string, std::string> Files(const fs::path& dir) {
    // Not recursive: only direct entries of dir, keyed by file name.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
}

TEST(Summary, WrittenOnlyWhenAskedAndTheProtocolsStayAsTheyAre) {
    const District d;
    // The protocols of a run without --summary are the baseline for the runs below.
    const CliResult plain = d.Run();
    const auto before = Files(d.protocols);
    EXPECT_EQ(before.count(kSummary), 0u);
    // One protocol for each of the seven employers.
    ASSERT_EQ(before.size(), 7u);

    const CliResult asked = d.Run({"--summary"});
    auto after = Files(d.protocols);
    // erase returns 1 only if the summary was written. What remains must match the baseline name
    // for name and byte for byte.
    EXPECT_EQ(after.erase(kSummary), 1u);
    EXPECT_TRUE(after == before) << "a protocol changed with --summary";
    // --summary only appends the summary's path to stdout and leaves the exit status as it was.
    EXPECT_EQ(asked.out, plain.out + (d.protocols / kSummary).string() + "\n");
    EXPECT_EQ(asked.status, plain.status);

    // One number: one row.
    fs::remove(d.protocols / kSummary);
    // A run for one clean number has status 0 and one row.
    const CliResult one = d.Run({"--summary", "--regnum", "087-003-000003"});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(ReadSummary(d.protocols / kSummary).rows.size(), 1u);

    // A configuration file: Summary=TRUE or --summary.
    const struct {
        std::string key;
        std::vector<std::string> extra;
        bool summary;
    } cases[] = {
        {"", {}, false},
        {"Summary=FALSE\n", {}, false},
        {"Summary=TRUE\n", {}, true},
        {"", {"--summary"}, true},
    };
    // Either Summary=TRUE in the configuration or --summary on the command line turns the summary
    // on. Without both, or with FALSE, it stays off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + (c.extra.empty() ? "" : c.extra[0]));
        const TempDir out;
        const fs::path config = out.Path() / "VeltranConfig.ini";
        WriteFile(config, "[Directories]\nPerech=" + d.lists.string() + "\nIS=" + d.is.string() +
                              "\nProtokol=" + out.Path().string() + "\n[Veltran]\nYear=2010\n" +
                              c.key);
        std::vector<std::string> args = {"--config", config.string(), "--quiet"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(fs::exists(out.Path() / kSummary), c.summary);
        // Even with --quiet, stdout names the summary exactly when it is written.
        EXPECT_EQ(Contains(r.out, kSummary), c.summary);
        auto files = Files(out.Path());
        files.erase(kSummary);
        files.erase("VeltranConfig.ini");
        // Protocols written into another directory must equal the baseline, once the summary and
        // configuration file are taken out.
        EXPECT_TRUE(files == before);
    }
}

// A run that stops on repeated insurance numbers: the employer before has its
// protocol, the one with the numbers the page, the one after none.
TEST(Summary, ARunStoppedByRepeatedNumbersShowsWhereItStopped) {
    RunDirs d;
    const PersonSpec ivanov = Person("001-001-001 01", "ИВАНОВ");
    WriteFile(d.is / "1.xml", IsFile("087-001-000001", "ООО До", {ivanov}));
    WriteFile(d.lists / "1.xml", ListFile("087-001-000001", {ivanov}));
    // The two persons share one insurance number and differ only in surname.
    WriteFile(d.is / "2.xml", IsFile("087-002-000002", "ООО Повтор",
                                     {ivanov, ivanov.With(&PersonSpec::surname, "ПЕТРОВ")}));
    WriteFile(d.lists / "2.xml", ListFile("087-002-000002", {ivanov}));
    WriteFile(d.is / "3.xml", IsFile("087-003-000003", "ООО После", {ivanov}));

    const CliResult r = d.Run({"--summary"});
    EXPECT_EQ(r.status, 1) << r.err;
    // Without --regnum, the error page's name has an empty number.
    const std::string page = "VELTRAN-2010-REGNO-.html";
    // Stdout lists only the error page and the summary, although the protocol of 087-001-000001 is
    // written before them.
    EXPECT_EQ(r.out,
              (d.protocols / page).string() + "\n" + (d.protocols / kSummary).string() + "\n");

    const SummaryPage summary = ReadSummary(d.protocols / kSummary);
    // Rows: the stopped employer, then the one not checked, then the one checked before.
    ASSERT_EQ(summary.rows.size(), 3u);
    const Row& stopped = summary.rows[0];
    EXPECT_EQ(stopped.cells.at(kRegNum), "087-002-000002");
    EXPECT_EQ(stopped.href, page);
    EXPECT_EQ(stopped.Count(kErrors), PrintedTotals(d.protocols / page).errors);
    EXPECT_EQ(stopped.Count(kErrors), 1);
    EXPECT_TRUE(Contains(stopped.cells.at(kFile),
                         "Ошибка! Несоответствие правилам ведения персонифицированного учета."));
    const Row& notChecked = summary.rows[1];
    EXPECT_EQ(notChecked.cells.at(kRegNum), "087-003-000003");
    EXPECT_EQ(notChecked.cells.at(kName), "ООО После");
    EXPECT_TRUE(notChecked.href.empty());
    // The not-checked row's counts are empty; Count would throw on them, so the text is compared
    // instead.
    EXPECT_EQ(notChecked.cells.at(kErrors), "");
    EXPECT_TRUE(Contains(notChecked.cells.at(kFile), "Не сверен"));
    const Row& before = summary.rows[2];
    EXPECT_EQ(before.cells.at(kRegNum), "087-001-000001");
    EXPECT_TRUE(fs::is_regular_file(d.protocols / before.href));
    EXPECT_TRUE(Contains(summary.text,
                         "Сверка остановлена на странице ошибки страхователя "
                         "087-002-000002"));

    // A second run, with --json only, reports statuses in the order met.
    const json doc = json::parse(d.Run({"--json"}).out);
    std::vector<std::string> statuses;
    for (const json& e : doc.at("employers")) statuses.push_back(e.at("status"));
    EXPECT_EQ(statuses, (std::vector<std::string>{"protocol", "error_page", "not_checked"}));
    const json& repeated = doc.at("employers")[1];
    EXPECT_EQ(repeated.at("error_page"), true);
    EXPECT_EQ(repeated.at("protocol"), (d.protocols / page).string());
    EXPECT_EQ(repeated.at("tables"), json({{"repeated_insurance_numbers", 1}}));
    // An employer that was not checked has a null protocol and null counts.
    EXPECT_TRUE(doc.at("employers")[2].at("protocol").is_null());
    EXPECT_TRUE(doc.at("employers")[2].at("errors").is_null());
}

TEST(Summary, NoFilesPageIsTheOneRowWithItsTitle) {
    RunDirs d;
    const CliResult r = d.Run({"--summary", "--json"});
    // Even with no files to read, the run has exit status 1.
    EXPECT_EQ(r.status, 1) << r.err;
    const json doc = json::parse(r.out);
    ASSERT_EQ(doc.at("employers").size(), 1u);
    const json& e = doc.at("employers")[0];
    EXPECT_EQ(e.at("status"), "error_page");
    EXPECT_EQ(e.at("registration_number"), "");
    EXPECT_EQ(e.at("error_page_title"),
              "Ошибка! Не было найдено ни одного файла индивидуальных сведений.");
    const SummaryPage summary = ReadSummary(d.protocols / kSummary);
    ASSERT_EQ(summary.rows.size(), 1u);
    // The summary's file column carries the same title as the JSON.
    EXPECT_TRUE(Contains(summary.rows[0].cells.at(kFile), e.at("error_page_title")));
}

TEST(Summary, JsonOfAFailedRunAndNoneForWrongUsage) {
    RunDirs d;
    const std::string missing = (d.root.Path() / "missing").string();
    const CliResult failed = RunCli({"--list-dir", d.lists.string(), "--is-dir", d.is.string(),
                                     "--protocol-dir", missing, "--year", "2010", "--json"});
    EXPECT_EQ(failed.status, 2);
    const json doc = json::parse(failed.out);
    EXPECT_EQ(doc.at("exit_status"), 2);
    // The JSON carries the failure's message, and stderr repeats it.
    EXPECT_TRUE(Contains(doc.at("error"), missing + " does not exist")) << doc;
    EXPECT_TRUE(Contains(failed.err, missing + " does not exist"));

    // Without the directories this is wrong usage: status 64 and nothing on stdout, not even JSON.
    const CliResult usage = RunCli({"--json", "--year", "2010"});
    EXPECT_EQ(usage.status, 64);
    EXPECT_EQ(usage.out, "");
}

}  // namespace
}  // namespace veltran::test::hostile
