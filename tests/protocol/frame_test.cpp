/*
 * Checks the frame of a protocol page and the files pages are written to. The frame is the head,
 * the parameter lines, the message block and the tail. Head and Tail give the fixed opening and
 * closing lines, and each test joins them with its own middle lines before comparing line by line
 * through SplitCrLf and ExpectLines. Tests that write files use a temporary directory and read the
 * bytes back, comparing them with text converted by test::ToWindows1251. The tests also cover how
 * a registration number becomes a file name, the date text, the short error pages, replacing an
 * existing file, and the RunFailure raised when the directory cannot be written.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "protocol/protocol.h"
#include "protocol/protocol_text.h"
#include "protocol_test_util.h"
#include "records/failure.h"
#include "support/test_support.h"

namespace veltran {
namespace {

namespace fs = std::filesystem;
using test::ExpectLines;
using test::JoinCrLf;
using test::SplitCrLf;
using Lines = std::vector<std::string>;

// Appends the parts in the order given, which is how an expected page is assembled from head,
// middle and tail.
Lines Concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The head of every page, up to the title line; `regNumText` as it appears in
// the text (escaped).
Lines Head(const std::string& regNumText, int year) {
    // regNumText goes into the title unchanged, so a caller must pass it already escaped, for
    // example "R&amp;D" for "R&D".
    return {
        "<html>",
        "<head>",
        R"(<meta http-equiv="Content-Type" content="text/html; charset=Windows-1251" />)",
        R"(<style type="text/css"> table {border-collapse: collapse;}</style>)",
        "<title>",
        "Протокол сверки ИС и Перечня ЛП для " + regNumText + " за " + std::to_string(year) +
            " год",
        R"("Вельтран" версия 3.8.3)",
        "</title>",
        "</head>",
        "<body>",
        R"(<div style="color:blue; font-size:smaller; text-align:right; width:100%"> Протокол подготовлен программой "Вельтран" версии 3.8.3</div><br/>)",
        R"(<h2 style="text-align:center">ПРОТОКОЛ<br/>сверки сведений о стаже ЗЛ на соответствующих видах работ с Перечнем</h2>)",
    };
}

// The date is placed after the label verbatim; tests pass either a fixed date or TodayText()
// itself.
Lines Tail(const std::string& today) {
    return {
        R"(<div width="100%" style="text-align:right">Проверил____________________</div>)",
        R"(<div width="100%" style="text-align:right">Дата:  )" + today + "</div>",
        "</body>",
        "</html>",
    };
}

// The bodies of the two short error pages; each sits between the parameter lines and the tail.
const std::string kNoFiles =
    "<h3>Ошибка! Не было найдено ни одного файла индивидуальных сведений.</h3>";
const std::string kNoSuitable =
    "<h3>Ошибка! Не было найдено ни одного файла индивидуальных сведений с подходящими условиями "
    "(РегНомер,Год,Тип).</h3>";

// Each character that is not a letter (Cyrillic included), digit, dash or blank becomes one
// underscore. For example "../../etc/x" has six dots and slashes before "etc", so it becomes six
// underscores, and the lone invalid byte \xFF becomes one underscore.
TEST(ProtocolFileName, KeepsLettersDigitsDashesAndBlanksOnly) {
    struct Case {
        std::string regNum;
        std::string name;
    };
    const Case cases[] = {
        {"087-001-012345", "VELTRAN-2010-REGNO-087-001-012345.html"},
        {"", "VELTRAN-2010-REGNO-.html"},
        {"087 001", "VELTRAN-2010-REGNO-087 001.html"},
        {"АБВ12", "VELTRAN-2010-REGNO-АБВ12.html"},
        {"../../etc/x", "VELTRAN-2010-REGNO-______etc_x.html"},
        {"a/b", "VELTRAN-2010-REGNO-a_b.html"},
        {"..\\..\\x", "VELTRAN-2010-REGNO-______x.html"},
        {"C:x", "VELTRAN-2010-REGNO-C_x.html"},
        {"a\nb\tc*?", "VELTRAN-2010-REGNO-a_b_c__.html"},
        {"\xFFz", "VELTRAN-2010-REGNO-_z.html"},
    };
    // The year and the number are the only inputs; an empty number still gives a name, ending in
    // "REGNO-.html".
    for (const auto& c : cases) EXPECT_EQ(ProtocolFileName(2010, c.regNum), c.name) << c.regNum;
}

TEST(TodayText, IsTheCurrentLocalDate) {
    const std::string today = TodayText();
    // Only the form is checked: ten characters with dots at positions 2 and 5. Of the values, only
    // the year is compared, against TodayLocal, so a day or month turning between the two calls
    // cannot fail the test.
    ASSERT_EQ(today.size(), 10u) << today;
    EXPECT_EQ(today[2], '.');
    EXPECT_EQ(today[5], '.');
    EXPECT_EQ(today.substr(6), std::to_string(static_cast<int>(TodayLocal().year())));
}

// The two short error pages, byte for byte as written to disk.
TEST(ErrorPages, NoFilesAndNoSuitableFilesPagesAreWrittenExactly) {
    struct Case {
        const char* label;
        bool noSuitable;
        DataKind kind;
        PeriodMode periodMode;
        std::string regNum;
        std::string name;
        Lines params;
        std::string body;
    };
    // The cases differ in the period line: the no-suitable case ends it with two breaks and the
    // first case with one, so each page keeps its own ending.
    const Case cases[] = {
        {"ordinary, BOUND",
         false,
         DataKind::Initial,
         PeriodMode::Boundary,
         "087-001-000001",
         "VELTRAN-2010-REGNO-087-001-000001.html",
         {"Регистрационный номер: <b>087-001-000001</b><br/>", "Отчетный период: <b>2010</b><br/>",
          "<br/><b>Параметры сверки:</b>", "<br/>Сверка по граничным периодам.",
          "<br/>Сверка ИСХОДНЫХ сведений."},
         kNoFiles},
        {"corrective, FACT",
         true,
         DataKind::CorrectivePension,
         PeriodMode::Actual,
         "087-001-000001",
         "VELTRAN-2010-REGNO-087-001-000001.html",
         {"Регистрационный номер: <b>087-001-000001</b><br/>",
          "Отчетный период: <b>2010</b><br/><br/>", "<br/><b>Параметры сверки:</b>",
          "<br/>Сверка по фактическим периодам.",
          "<br/>Сверка КОРРЕКТИРУЮЩИХ и/или ПЕНСИОННЫХ сведений."},
         kNoSuitable},
        // A batch run has no registration number; an unknown period mode
        // names no mode at all.
        {"batch, unknown mode",
         false,
         DataKind::Initial,
         PeriodMode::Neither,
         "",
         "VELTRAN-2010-REGNO-.html",
         {"Регистрационный номер: <b></b><br/>", "Отчетный период: <b>2010</b><br/>",
          "<br/><b>Параметры сверки:</b>", "<br/>Сверка ИСХОДНЫХ сведений."},
         kNoFiles},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        const std::string protocolDir = dir.Path().string();
        // Both writers return the bare file name, which is joined to the directory to read the
        // page back.
        const std::string name =
            c.noSuitable
                ? WriteNoSuitableFilesPage(c.kind, c.periodMode, protocolDir, c.regNum, 2010)
                : WriteNoFilesPage(c.kind, c.periodMode, protocolDir, c.regNum, 2010);
        EXPECT_EQ(name, c.name);
        const std::string bytes = test::ReadFile(dir.Path() / name);
        const Lines expected =
            Concat({Head(c.regNum, 2010), c.params, {c.body}, Tail(TodayText())});
        // ICU's converter, not the writer's table, gives the expected bytes.
        EXPECT_EQ(bytes, test::ToWindows1251(JoinCrLf(expected)));
        // The page must start with no UTF-8 byte-order mark; it is Windows-1251 from its first
        // byte.
        EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
    }
}

TEST(ErrorPages, RepeatedNumberPageListsEveryRecordEscaped) {
    RepeatedNumber first;
    first.laterPack = "PACK-2";
    first.laterNumberInPack = "7";
    first.laterSurname = "Иванов";
    first.laterFirstName = "Иван";
    first.laterPatronymic = "";
    first.insuranceNumber = "123-456-789 00";
    first.earlierPack = "PACK-1";
    first.earlierNumberInPack = "3";
    first.earlierSurname = "ИВАНОВ";
    first.earlierFirstName = "ИВАН";
    first.earlierPatronymic = "ИВАНОВИЧ";
    // The second record copies every field of the first and changes only the later surname, so the
    // two rows differ in one cell. That cell shows the escaping of <, > and &.
    RepeatedNumber second = first;
    second.laterSurname = "<i>Петров</i> & Ко";
    const ProtocolPage page =
        BuildRepeatedNumberPageText(DataKind::CorrectivePension, PeriodMode::Boundary, "R&D", 2011,
                                    {first, second}, "05.06.2012");
    const std::string& text = page.text;
    // What the summary reads of it: the heading and the printed total.
    EXPECT_EQ(page.tally.errorPageTitle,
              "Ошибка! Несоответствие правилам ведения персонифицированного учета.");
    ASSERT_EQ(page.tally.tables.size(), 1u);
    EXPECT_EQ(page.tally.tables[0].table, "repeated_insurance_numbers");
    // Two records in the one table give a total of two errors.
    EXPECT_EQ(page.tally.Errors(), 2);
    Lines body = {
        R"(<h3 style="text-align:center;color:red">Ошибка! Несоответствие правилам ведения персонифицированного учета.</h3>)",
        "Таблица 1 <b>В индивидуальных сведениях застрахованное лицо имеет страховой номер, "
        "который уже встречался у льготника.</b><br/>",
        R"(<table width="100%" border="1">)",
        R"(<tr style="text-align:center;font-weight:bold">)",
        R"(<td colspan="5">Застрахованное лицо</td>)",
        R"(<td rowspan="2">Страховой номер</td>)",
        R"(<td colspan="5">Льготник</td>)",
        "</tr>",
        R"(<tr style="text-align:center;font-weight:bold">)",
        "<td>№Пачки</td>",
        "<td>№ВПачке</td>",
        "<td>Фамилия</td>",
        "<td>Имя</td>",
        "<td>Отчество</td>",
        "<td>№Пачки</td>",
        "<td>№ВПачке</td>",
        "<td>Фамилия</td>",
        "<td>Имя</td>",
        "<td>Отчество</td>",
        "</tr>",
    };
    // Rows are expected in the order the records were given, the second surname with &lt;, &gt;
    // and &amp;.
    for (const std::string surname : {"Иванов", "&lt;i&gt;Петров&lt;/i&gt; &amp; Ко"}) {
        const Lines row = {"<tr>",
                           "<td>PACK-2</td>",
                           "<td>7</td>",
                           "<td>" + surname + "</td>",
                           "<td>Иван</td>",
                           "<td></td>",
                           "<td>123-456-789 00</td>",
                           "<td>PACK-1</td>",
                           "<td>3</td>",
                           "<td>ИВАНОВ</td>",
                           "<td>ИВАН</td>",
                           "<td>ИВАНОВИЧ</td>",
                           "</tr>"};
        body.insert(body.end(), row.begin(), row.end());
    }
    body.push_back("</table>");
    body.push_back(R"(<div style ="color:red"><b>ИТОГО ОШИБОК: 2</b></div>)");
    body.push_back("<br/>");
    // "R&D" appears escaped both here and in the title, through Head("R&amp;D").
    const Lines params = {"Регистрационный номер: <b>R&amp;D</b><br/>",
                          "Отчетный период: <b>2011</b><br/><br/>", "<br/><b>Параметры сверки:</b>",
                          "<br/>Сверка по граничным периодам.",
                          "<br/>Сверка КОРРЕКТИРУЮЩИХ и/или ПЕНСИОННЫХ сведений."};
    ExpectLines(SplitCrLf(text), Concat({Head("R&amp;D", 2011), params, body, Tail("05.06.2012")}));
}

// Has both a List file and individual-data files, so neither missing-input error appears. The two
// data files show up as the total of 2 on the page's last body line.
Enterprise SampleEnterprise() {
    Enterprise p;
    p.name = "ООО \"Ромашка\"";
    p.registrationNumber = "087-001-000001";
    p.listFile = "/list/perech.xml";
    p.individualDataFiles = {"/is/a.xml", "/is/b.xml"};
    return p;
}

TEST(ProtocolFrame, EnterpriseBlockMessagesAndTail) {
    Enterprise p = SampleEnterprise();
    // The name carries markup and an ampersand, to show that the enterprise line escapes it.
    p.name = "<script>alert(1)</script> & Сыновья";
    p.secondListFound = true;
    p.messages = {{MessageLevel::Warning, "Внимание! КОРРЕКТИРУЮЩИЙ тип Перечня! a<b>.xml"},
                  {MessageLevel::Error, "Ошибка & <ошибка>"}};
    const ProtocolPage page = BuildProtocolText(PeriodMode::Actual, DataKind::CorrectivePension, p,
                                                ReconciliationResult{}, 2010, "31.12.2010");
    const std::string& text = page.text;
    // The second List and the warning in blue, the error in red.
    EXPECT_EQ(page.tally.blueMessages, 2);
    EXPECT_EQ(page.tally.redMessages, 1);
    // With an empty result there are no table totals and no error-page heading.
    EXPECT_TRUE(page.tally.tables.empty());
    EXPECT_TRUE(page.tally.errorPageTitle.empty());
    const Lines expected = Concat({
        Head("087-001-000001", 2010),
        {
            "Страхователь: <b>&lt;script&gt;alert(1)&lt;/script&gt; &amp; Сыновья</b><br/>",
            "Регистрационный номер: <b>087-001-000001</b><br/>",
            "Отчетный период: <b>2010</b><br/>",
            "<br/><b>Параметры сверки:</b>",
            "<br/>Сверка по фактическим периодам.",
            "<br/>Сверка КОРРЕКТИРУЮЩИХ и/или ПЕНСИОННЫХ сведений.",
            R"(<br/><div style ="color:blue"><b>Предупреждение: было найдено более одного файла Перечня с указанным регистрационным номером. Сверка велась по первому найденному файлу Перечня.</b></div>)",
            R"(<br/><div style ="color:blue"><b>Внимание! КОРРЕКТИРУЮЩИЙ тип Перечня! a&lt;b&gt;.xml</b></div>)",
            R"(<br/><div style ="color:red"><b>Ошибка &amp; &lt;ошибка&gt;</b></div>)",
            // No no-errors line: a second List file was found.
            "<b>Всего пачек с ИС 2</b><br/>",
        },
        Tail("31.12.2010"),
    });
    ExpectLines(SplitCrLf(text), expected);
}

TEST(ProtocolFrame, MissingInputsAndInitialData) {
    Enterprise p = SampleEnterprise();
    // Clearing both inputs prints one red heading for each missing input. The total line then
    // reads 0.
    p.individualDataFiles.clear();
    p.listFile.clear();
    const ProtocolPage page = BuildProtocolText(PeriodMode::Boundary, DataKind::Initial, p,
                                                ReconciliationResult{}, 2009, "01.02.2010");
    const std::string& text = page.text;
    EXPECT_EQ(page.tally.redMessages, 2);
    EXPECT_EQ(page.tally.blueMessages, 0);
    const Lines expected = Concat({
        Head("087-001-000001", 2009),
        {
            "Страхователь: <b>ООО \"Ромашка\"</b><br/>",
            "Регистрационный номер: <b>087-001-000001</b><br/>",
            "Отчетный период: <b>2009</b><br/>",
            "<br/><b>Параметры сверки:</b>",
            "<br/>Сверка по граничным периодам.",
            "<br/>Сверка ИСХОДНЫХ сведений.",
            R"(<div style ="color:red"><h3>Ошибка! Не было найдено ни одного файла индивидуальных сведений.</h3></div>)",
            R"(<div style ="color:red"><h3>Ошибка! Не было найдено Перечня с указанным регистрационным номером.</h3></div>)",
            "<b>Всего пачек с ИС 0</b><br/>",
        },
        Tail("01.02.2010"),
    });
    ExpectLines(SplitCrLf(text), expected);
}

TEST(WriteProtocol, WritesWindows1251WithReferencesForOtherCharacters) {
    test::TempDir dir;
    Enterprise p = SampleEnterprise();
    // Ә has no Windows-1251 byte, so it is written as the reference &#1240; while the letters
    // around it are encoded normally.
    p.name = "ТОО Әлем";
    const std::string name = WriteProtocol(PeriodMode::Boundary, DataKind::Initial, p,
                                           ReconciliationResult{}, dir.Path().string(), 2010);
    EXPECT_EQ(name, "VELTRAN-2010-REGNO-087-001-000001.html");
    const std::string bytes = test::ReadFile(dir.Path() / name);
    EXPECT_NE(bytes.find(test::ToWindows1251("Страхователь: <b>ТОО ") + "&#1240;" +
                         test::ToWindows1251("лем</b><br/>\r\n")),
              std::string::npos);
    // With all inputs present, no messages and an empty result, the no-errors heading is printed.
    EXPECT_NE(bytes.find("<h3>" + test::ToWindows1251("Ошибок нет") + "</h3>\r\n"),
              std::string::npos);
    // The file ends with </html> and CR LF, with nothing after them.
    EXPECT_EQ(bytes.substr(bytes.size() - 9), "</html>\r\n");
}

TEST(WriteProtocol, ReplacesAFileOfTheSameName) {
    test::TempDir dir;
    const std::string name = ProtocolFileName(2010, "087-001-000001");
    // The old file of 100000 bytes is longer than the new page, so any bytes left past the page's
    // end would show as x's.
    test::WriteFile(dir.Path() / name, std::string(100000, 'x'));
    WriteNoFilesPage(DataKind::Initial, PeriodMode::Boundary, dir.Path().string(), "087-001-000001",
                     2010);
    const std::string bytes = test::ReadFile(dir.Path() / name);
    EXPECT_EQ(bytes.substr(0, 8), "<html>\r\n");
    EXPECT_EQ(bytes.find("xxxx"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 9), "</html>\r\n");
}

TEST(WriteProtocol, RegistrationNumberCannotLeaveTheProtocolDirectory) {
    test::TempDir dir;
    const fs::path protocolDir = dir.Sub("a/b");
    // Each number holds slashes or dots. After replacement they give four different names, such as
    // "______evil" and "__", so four files are expected in a/b.
    for (const std::string regNum : {"../../evil", "/tmp/evil", "..", "<x>/.."}) {
        SCOPED_TRACE(regNum);
        const std::string name = WriteNoFilesPage(DataKind::Initial, PeriodMode::Boundary,
                                                  protocolDir.string(), regNum, 2010);
        // The returned name has no directory part of its own.
        EXPECT_EQ(fs::path(name).filename().string(), name);
        EXPECT_TRUE(fs::is_regular_file(protocolDir / name));
        // The text keeps the number as it was read, escaped.
        const std::string bytes = test::ReadFile(protocolDir / name);
        // Among these numbers only "<x>/.." holds characters that HTML escaping changes.
        std::string shown = regNum == "<x>/.." ? "&lt;x&gt;/.." : regNum;
        EXPECT_NE(bytes.find("<b>" + shown + "</b>"), std::string::npos);
    }
    // Nothing outside a/b.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator{}), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "a"), fs::directory_iterator{}), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(protocolDir), fs::directory_iterator{}), 4);
}

TEST(WriteProtocol, UnwritableDirectoryEndsTheRunNamingTheFile) {
    test::TempDir dir;
    // Two ways of being unwritable: the directory does not exist, or the path names a plain file.
    const fs::path missing = dir.Path() / "no-such-dir";
    const fs::path notADir = dir.Path() / "plain-file";
    test::WriteFile(notADir, "x");
    for (const fs::path& protocolDir : {missing, notADir}) {
        SCOPED_TRACE(protocolDir.string());
        const std::string expectedPath =
            (protocolDir / "VELTRAN-2010-REGNO-087-001-000001.html").string();
        try {
            WriteProtocol(PeriodMode::Boundary, DataKind::Initial, SampleEnterprise(),
                          ReconciliationResult{}, protocolDir.string(), 2010);
            ADD_FAILURE() << "no failure";
        } catch (const RunFailure& e) {
            // The message must contain the full path of the file that could not be written.
            EXPECT_NE(std::string(e.what()).find(expectedPath), std::string::npos) << e.what();
        }
        // The repeated-number page fails the same way even with no records to list.
        EXPECT_THROW(WriteRepeatedNumberPage(DataKind::CorrectivePension, PeriodMode::Actual,
                                             protocolDir.string(), "087-001-000001", 2010, {}),
                     RunFailure);
    }
    // Writing the protocol does not create a missing directory.
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace veltran
