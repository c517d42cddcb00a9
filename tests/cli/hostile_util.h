#pragma once
// Helpers of the hostile-input tests: the command-line tool run end to end on
// small files built in a temporary directory, a listing of a directory tree,
// and builders of individual-data and List files.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace veltran::test::hostile {

struct CliResult {
    int status = -1;  // exit status; -1 when the tool did not exit (a crash)
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// `prefix` is shell text put before the command ("ulimit -f 4;", "timeout 60").
inline CliResult RunCli(const std::vector<std::string>& args, const std::string& prefix = {}) {
    TempDir io;
    std::string cmd = prefix + " " + Quote(VELTRAN_CLI_PATH);
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote((io.Path() / "out").string()) + " 2>" + Quote((io.Path() / "err").string());
    const int raw = std::system(cmd.c_str());
    CliResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(io.Path() / "out");
    r.err = ReadFile(io.Path() / "err");
    return r;
}

// The usual layout of a run: lists/, is/ and protocols/ under one directory.
struct RunDirs {
    TempDir root;
    std::filesystem::path lists = root.Sub("lists");
    std::filesystem::path is = root.Sub("is");
    std::filesystem::path protocols = root.Sub("protocols");

    // A batch run over every registration number, boundary periods, 2010.
    CliResult Run(const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> args = {"--list-dir", lists.string(),   "--is-dir",
                                         is.string(),  "--protocol-dir", protocols.string(),
                                         "--year",     "2010",           "--quiet"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args);
    }

    // The bytes of every protocol written, one after the other.
    std::string AllProtocols() const {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(protocols)) {
            if (entry.is_regular_file()) all += ReadFile(entry.path());
        }
        return all;
    }
};

// Every path below `dir`, relative to it ("protocols/x.html").
inline std::set<std::string> Tree(const std::filesystem::path& dir) {
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        paths.insert(entry.path().lexically_relative(dir).string());
    }
    return paths;
}

struct PersonSpec {
    std::string number = "001-001-001 01";
    std::string surname = "ИВАНОВ";
    std::string firstName = "ИВАН";
    std::string patronymic = "ИВАНОВИЧ";
    std::string basis = "28-ГД";  // long-service basis of the work period
    std::string code;             // list position code, none when empty
    std::string profession = "ВРАЧ";

    // One field changed, for building a person in place.
    PersonSpec With(std::string PersonSpec::*field, std::string value) const {
        PersonSpec copy = *this;
        copy.*field = std::move(value);
        return copy;
    }
};

// An initial individual-data pack of 2010 in UTF-8, one record per person,
// each with one work period over the whole year. `extra` goes inside the root
// element, after the pack.
inline std::string IsFile(const std::string& regNum, const std::string& orgName,
                          const std::vector<PersonSpec>& persons, const std::string& extra = {}) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ФайлПФР>\n<ПачкаСЗВ4>\n";
    x += "<СоставительПачки><НаименованиеОрганизации>" + orgName +
         "</НаименованиеОрганизации><РегистрационныйНомер>" + regNum +
         "</РегистрационныйНомер></СоставительПачки>\n";
    x += "<НомерПачки><Основной>00001</Основной></НомерПачки>\n";
    x += "<ТипСведений>ИСХОДНАЯ</ТипСведений><РасчетныйПериод>2010</РасчетныйПериод>\n";
    int n = 0;
    for (const PersonSpec& p : persons) {
        x += "<ИС_СЗВ-4-1><НомерВпачке>" + std::to_string(++n) + "</НомерВпачке>";
        x += "<СтраховойНомер>" + p.number + "</СтраховойНомер>";
        x += "<ФИО><Фамилия>" + p.surname + "</Фамилия><Имя>" + p.firstName + "</Имя><Отчество>" +
             p.patronymic + "</Отчество></ФИО>";
        x += "<РасчетныйПериод>2010</РасчетныйПериод><ВсеПериодыРаботы><ПериодРаботы>"
             "<ОсновнаяСтрока><ДатаНачалаПериода>01.01.2010</ДатаНачалаПериода>"
             "<ДатаКонцаПериода>31.12.2010</ДатаКонцаПериода><ОсобенностиУчета>";
        if (!p.code.empty()) {
            x += "<ОсобыеУсловияТруда><ОснованиеОУТ>27-1</ОснованиеОУТ><ПозицияСписка>" + p.code +
                 "</ПозицияСписка></ОсобыеУсловияТруда>";
        }
        x += "<ВыслугаЛет><ОснованиеВЛ>" + p.basis +
             "</ОснованиеВЛ><ДоляСтавки>1</ДоляСтавки></ВыслугаЛет>";
        x += "<ПрофессияДолжность>" + p.profession + "</ПрофессияДолжность>";
        x += "</ОсобенностиУчета></ОсновнаяСтрока></ПериодРаботы></ВсеПериодыРаботы></"
             "ИС_СЗВ-4-1>\n";
    }
    x += "</ПачкаСЗВ4>\n" + extra + "</ФайлПФР>\n";
    return x;
}

// An initial List of 2010 in UTF-8: one subdivision with a named list of the
// persons (one period each over the whole year) and one staffing position.
// `positionCode` is the position's list code; `enterpriseExtra` goes inside
// "Предприятие" before the subdivision.
inline std::string ListFile(const std::string& regNum, const std::vector<PersonSpec>& persons,
                            const std::string& positionCode = "",
                            const std::string& type = "ИСХОДНЫЙ",
                            const std::string& enterpriseExtra = {}) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ПереченьЛьготныхПрофессий>\n";
    x += "<Перечень Тип=\"" + type + "\"><Предприятие РегНомер=\"" + regNum + "\">\n" +
         enterpriseExtra + "<Подразделение><ПоименныйСписок>\n";
    for (const PersonSpec& p : persons) {
        x += "<Работник СтраховойНомер=\"" + p.number + "\" Фамилия=\"" + p.surname + "\" Имя=\"" +
             p.firstName + "\" Отчество=\"" + p.patronymic + "\">";
        x += "<ПериодРаботы ДатаНач=\"01.01.2010\" ДатаКон=\"31.12.2010\"><Профессия>" +
             p.profession + "</Профессия><ОснованиеЛьготы>" + p.basis + "</ОснованиеЛьготы>";
        if (!p.code.empty()) x += "<ПозицияСписка>" + p.code + "</ПозицияСписка>";
        x += "<Ставка>1</Ставка></ПериодРаботы></Работник>\n";
    }
    x += "</ПоименныйСписок>\n";
    x += "<Позиция ДатаНач=\"01.01.2010\"><ОснованиеЛьготы>28-ГД</ОснованиеЛьготы>";
    if (!positionCode.empty()) x += "<ПозицияСписка>" + positionCode + "</ПозицияСписка>";
    x += "<КоличествоШтат>5</КоличествоШтат><Профессия>ВРАЧ</Профессия></Позиция>\n";
    x += "</Подразделение></Предприятие></Перечень>\n</ПереченьЛьготныхПрофессий>\n";
    return x;
}

inline bool Contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

}  // namespace veltran::test::hostile
