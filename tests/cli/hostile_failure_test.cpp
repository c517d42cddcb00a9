// Failures that end a run, end to end through veltran-cli: exit status 2 and
// one message on stderr that names the file, the element or attribute and the
// offending value, so that the checker knows what to tell the employer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/hostile_util.h"

namespace veltran::test::hostile {
namespace {

namespace fs = std::filesystem;

const std::string kRegNum = "087-001-000001";

// `text` with the first `from` replaced; fails the test when `from` is not
// there, so that no case passes on an unchanged file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct FailureCase {
    const char* what;
    bool inList;           // the broken file is the List, else the individual data
    std::string from, to;  // the change that breaks the good file
    std::string element;   // what the message must name
    std::string value;     // the value it must quote; empty for a missing item
};

TEST(HostileFailure, EveryFailureThatEndsTheRunNamesFileElementAndValue) {
    const std::string worker = "<Работник СтраховойНомер=\"001-001-001 01\"";
    const std::string position = "<Позиция ДатаНач=\"01.01.2010\">";
    const std::string mainLine = "<ОсновнаяСтрока><ДатаНачалаПериода>01.01.2010";
    const std::vector<FailureCase> cases = {
        // The List.
        {"season date", true, "<Подразделение>",
         "<ОтопительныйСезон ДатаНач=\"31.02.2010\"/><Подразделение>", "ДатаНач", "31.02.2010"},
        {"navigation date", true, "<Подразделение>",
         "<НавигационныйПериод ДатаКон=\"2010-12-31\"/><Подразделение>", "ДатаКон", "2010-12-31"},
        {"position start", true, position, "<Позиция ДатаНач=\"1.13.2010\">", "ДатаНач",
         "1.13.2010"},
        {"position start missing", true, position, "<Позиция>", "ДатаНач", ""},
        {"position end", true, position, "<Позиция ДатаНач=\"01.01.2010\" ДатаКон=\"конец\">",
         "ДатаКон", "конец"},
        {"worked months", true, "<Ставка>1</Ставка>",
         "<Ставка>1</Ставка><ФактическиОтработано><Месяцев>3,5</Месяцев></ФактическиОтработано>",
         "Месяцев", "3,5"},
        {"worked days", true, "<Ставка>1</Ставка>",
         "<Ставка>1</Ставка><ФактическиОтработано><Дней>99999999999</Дней></ФактическиОтработано>",
         "Дней", "99999999999"},
        {"short insurance number", true, worker, "<Работник СтраховойНомер=\"001-001\"",
         "СтраховойНомер", "001-001"},
        {"insurance number missing", true, worker, "<Работник", "СтраховойНомер", ""},
        {"enterprise number missing", true, "</ПереченьЛьготныхПрофессий>",
         "<Перечень Тип=\"ИСХОДНЫЙ\"><Предприятие/></Перечень></ПереченьЛьготныхПрофессий>",
         "РегНомер", ""},
        // The individual data.
        {"number in pack", false, "<НомерВпачке>1<", "<НомерВпачке>1a<", "НомерВпачке", "1a"},
        {"period start", false, "<ДатаНачалаПериода>01.01.2010<", "<ДатаНачалаПериода>2010-01-01<",
         "ДатаНачалаПериода", "2010-01-01"},
        {"period end", false, "<ДатаКонцаПериода>31.12.2010<", "<ДатаКонцаПериода>31.12.10<",
         "ДатаКонцаПериода", "31.12.10"},
        {"rate share", false, "<ДоляСтавки>1<", "<ДоляСтавки>1,5<", "ДоляСтавки", "1,5"},
        {"calendar days", false, "</ОсобенностиУчета></ОсновнаяСтрока>",
         "<ИсчисляемыйСтаж><ОснованиеИС>ДЛСТАЖ</ОснованиеИС><ВыработкаКалендарная><ВсеДни>пять</"
         "ВсеДни></ВыработкаКалендарная></ИсчисляемыйСтаж></ОсобенностиУчета></ОсновнаяСтрока>",
         "ВсеДни", "пять"},
        {"short insurance number", false, "<СтраховойНомер>001-001-001 01<",
         "<СтраховойНомер>001 001<", "СтраховойНомер", "001 001"},
        {"insurance number missing", false, "<СтраховойНомер>001-001-001 01</СтраховойНомер>", "",
         "СтраховойНомер", ""},
        {"name missing", false, "<ФИО>", "<Имена>", "ФИО", ""},
        {"surname missing", false, "<Фамилия>ИВАНОВ</Фамилия>", "", "Фамилия", ""},
        {"first name empty", false, "<Имя>ИВАН</Имя>", "<Имя> </Имя>", "Имя", ""},
        {"pack number missing", false, "<НомерПачки>", "<НомерПачкиНет>", "НомерПачки", ""},
        {"main line missing", false, mainLine, "<Строка><ДатаНачалаПериода>01.01.2010",
         "ОсновнаяСтрока", ""},
    };

    for (const FailureCase& c : cases) {
        SCOPED_TRACE(std::string(c.inList ? "List: " : "individual data: ") + c.what);
        RunDirs dirs;
        std::string is = IsFile(kRegNum, "ООО Добро", {PersonSpec{}});
        std::string list = ListFile(kRegNum, {PersonSpec{}});
        if (c.inList) {
            list = Replaced(list, c.from, c.to);
        } else {
            is = Replaced(is, c.from, c.to);
        }
        // The main line's absence must not hide the closing tag.
        if (c.to.rfind("<Строка>", 0) == 0) is = Replaced(is, "</ОсновнаяСтрока>", "</Строка>");
        if (c.to == "<Имена>") is = Replaced(is, "</ФИО>", "</Имена>");
        if (c.to == "<НомерПачкиНет>") is = Replaced(is, "</НомерПачки>", "</НомерПачкиНет>");
        const fs::path isFile = dirs.is / "is.xml";
        const fs::path listFile = dirs.lists / "list.xml";
        WriteFile(isFile, is);
        WriteFile(listFile, list);

        CliResult r = dirs.Run();
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "") << "no protocol is reported for a failed run";
        const std::string file = (c.inList ? listFile : isFile).string();
        EXPECT_TRUE(Contains(r.err, file)) << r.err;
        EXPECT_TRUE(Contains(r.err, c.element)) << r.err;
        if (!c.value.empty()) {
            EXPECT_TRUE(Contains(r.err, "\"" + c.value + "\"")) << r.err;
        }
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

TEST(HostileFailure, ControlCharactersOfAQuotedValueAreShownNotSentToTheTerminal) {
    RunDirs dirs;
    WriteFile(dirs.is / "is.xml", IsFile(kRegNum, "ООО Добро", {PersonSpec{}}));
    // A file with C0 controls (ESC, BEL) does not load; XML allows the C1
    // controls and DEL. On many terminals U+009D...U+009C retitles the window
    // and U+009B "2J" clears the screen.
    const std::string hostile =
        "\xC2\x9D"
        "0;pwned\xC2\x9C\xC2\x9B"
        "2J\x7F";
    WriteFile(dirs.lists / "list.xml",
              Replaced(ListFile(kRegNum, {PersonSpec{}}), "<Позиция ДатаНач=\"01.01.2010\">",
                       "<Позиция ДатаНач=\"" + hostile + "\">"));
    CliResult r = dirs.Run();
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(Contains(r.err, "\"\\x9D0;pwned\\x9C\\x9B2J\\x7F\"")) << r.err;
    EXPECT_FALSE(Contains(r.err, "\xC2\x9D"));
    EXPECT_FALSE(Contains(r.err, "\xC2\x9B"));
    EXPECT_FALSE(Contains(r.err, "\x7F"));
}

TEST(HostileFailure, AProtocolFileThatCannotBeWrittenEndsTheRunNamingIt) {
    RunDirs dirs;
    WriteFile(dirs.is / "is.xml", IsFile(kRegNum, "ООО Добро", {PersonSpec{}}));
    WriteFile(dirs.lists / "list.xml", ListFile(kRegNum, {PersonSpec{}}));
    // A directory in the protocol's place stops even a process that may
    // write everywhere (tests run as root in CI).
    const fs::path blocked = dirs.protocols / ("VELTRAN-2010-REGNO-" + kRegNum + ".html");
    fs::create_directory(blocked);
    CliResult r = dirs.Run();
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(Contains(r.err, blocked.string())) << r.err;

    // The protocol directory given is a file.
    const fs::path notADir = dirs.root.Path() / "file";
    WriteFile(notADir, "x");
    CliResult file = RunCli({"--list-dir", dirs.lists.string(), "--is-dir", dirs.is.string(),
                             "--protocol-dir", notADir.string(), "--year", "2010"});
    EXPECT_EQ(file.status, 2);
    EXPECT_TRUE(Contains(file.err, notADir.string() + " is not a directory")) << file.err;
}

}  // namespace
}  // namespace veltran::test::hostile
