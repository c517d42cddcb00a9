// Initial and corrective/pension runs on the same data: what a run of
// corrective and pension data takes, reconciles and writes differently.

#include "run/run.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "records/failure.h"
#include "support/test_support.h"

namespace veltran::test {
namespace {

// A pack of one insured person, 27-1 for the whole year 2010.
std::string Pack(const std::string& regNum, const std::string& type, const std::string& korr) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Файл><Опись>"
           "<НомерПачки><Основной>1</Основной></НомерПачки>"
           "<НаименованиеОрганизации>ООО Тест</НаименованиеОрганизации>"
           "<РегистрационныйНомер>" +
           regNum + "</РегистрационныйНомер><ПачкаСЗВ4><ТипСведений>" + type + "</ТипСведений>" +
           (korr.empty() ? "" : "<ВидКорректировки>" + korr + "</ВидКорректировки>") +
           "<РасчетныйПериод>2010</РасчетныйПериод></ПачкаСЗВ4></Опись>"
           "<ИС_СЗВ-4-1><РасчетныйПериод>2010</РасчетныйПериод><НомерВпачке>1</НомерВпачке>"
           "<СтраховойНомер>100-000-000 01</СтраховойНомер>"
           "<ФИО><Фамилия>Иванов</Фамилия><Имя>Иван</Имя></ФИО>"
           "<ВсеПериодыРаботы><ПериодРаботы><ОсновнаяСтрока>"
           "<ДатаНачалаПериода>01.01.2010</ДатаНачалаПериода>"
           "<ДатаКонцаПериода>31.12.2010</ДатаКонцаПериода><ОсобенностиУчета>"
           "<ОсобыеУсловияТруда><ОснованиеОУТ>27-1</ОснованиеОУТ></ОсобыеУсловияТруда>"
           "</ОсобенностиУчета></ОсновнаяСтрока></ПериодРаботы></ВсеПериодыРаботы></ИС_СЗВ-4-1>"
           "</Файл>\n";
}

// A List whose one staffing position is too small for the insured person and
// whose named list holds, besides him, a worker the packs do not have.
std::string List(const std::string& regNum) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Файл><Перечень Тип=\"ИСХОДНЫЙ\">"
           "<Предприятие РегНомер=\"" +
           regNum +
           "\"><Подразделение><ПоименныйСписок>"
           "<Работник СтраховойНомер=\"100-000-000 01\" Фамилия=\"Иванов\" Имя=\"Иван\">"
           "<ПериодРаботы ДатаНач=\"01.01.2010\" ДатаКон=\"31.12.2010\">"
           "<ОснованиеЛьготы>27-1</ОснованиеЛьготы></ПериодРаботы></Работник>"
           "<Работник СтраховойНомер=\"100-000-000 02\" Фамилия=\"Петров\" Имя=\"Пётр\"/>"
           "</ПоименныйСписок><Позиция ДатаНач=\"01.01.2010\"><ОснованиеЛьготы>27-1"
           "</ОснованиеЛьготы><КоличествоШтат>0.5</КоличествоШтат></Позиция>"
           "</Подразделение></Предприятие></Перечень></Файл>\n";
}

struct Outcome {
    std::vector<std::string> files;
    bool errorsFound = false;
};

Outcome RunDriver(bool korrPens, const TempDir& dir, const std::filesystem::path& isDir) {
    RunRequest request;
    request.protocolDir = dir.Sub(korrPens ? "korr" : "ordinary").string();
    request.listDir = (dir.Path() / "lists").string();
    request.individualDataDir = isDir.string();
    request.year = 2010;
    request.periodMode = PeriodMode::Boundary;
    request.data = korrPens ? DataKind::CorrectivePension : DataKind::Initial;
    const RunResult result = Run(request);
    return {result.protocolFiles, result.errorsFound};
}

std::string Protocol(const TempDir& dir, bool korrPens, const std::string& name) {
    return ReadFile(dir.Path() / (korrPens ? "korr" : "ordinary") / name);
}

bool Has(const std::string& protocol, const std::string& utf8) {
    return protocol.find(ToWindows1251(utf8)) != std::string::npos;
}

// Every front end reports a failed run by this text: running out of memory
// has no message a user could read, and a file's failure keeps its own.
TEST(RunFailures, AreReportedByTheirMessageAndRunningOutOfMemoryInWords) {
    EXPECT_EQ(FailureMessage(std::bad_alloc()), "не хватает памяти");
    EXPECT_EQ(FailureMessage(RunFailure("Файл a.xml: нет элемента «ФИО»")),
              "Файл a.xml: нет элемента «ФИО»");
}

TEST(RunDrivers, DifferInWhatTheyTakeReconcileAndWrite) {
    TempDir dir;
    const auto is = dir.Sub("is"), lists = dir.Sub("lists");
    WriteFile(is / "a.xml", Pack("111-111-111111", "ИСХОДНАЯ", ""));
    WriteFile(is / "b.xml", Pack("222-222-222222", "ПЕНСИОННАЯ", ""));
    WriteFile(is / "c.xml", Pack("333-333-333333", "ИСХОДНАЯ", "КОРРЕКТИРУЮЩАЯ"));
    for (const char* regNum : {"111-111-111111", "222-222-222222", "333-333-333333"}) {
        WriteFile(lists / (std::string(regNum) + ".xml"), List(regNum));
    }

    const struct {
        bool korrPens;
        std::vector<std::string> files;
        const char* parameterLine;
        bool dayCountSection;
        bool beneficiariesMissingInIs;
        bool errorsFound;
    } cases[] = {
        {false,
         {"VELTRAN-2010-REGNO-111-111-111111.html"},
         "<br/>Сверка ИСХОДНЫХ сведений.",
         true,
         true,
         true},
        {true,
         {"VELTRAN-2010-REGNO-222-222-222222.html", "VELTRAN-2010-REGNO-333-333-333333.html"},
         "<br/>Сверка КОРРЕКТИРУЮЩИХ и/или ПЕНСИОННЫХ сведений.",
         false,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.korrPens ? "corrective/pension" : "ordinary");
        Outcome o = RunDriver(c.korrPens, dir, is);
        EXPECT_EQ(o.files, c.files);
        EXPECT_EQ(o.errorsFound, c.errorsFound);
        for (const auto& name : o.files) {
            const std::string protocol = Protocol(dir, c.korrPens, name);
            EXPECT_TRUE(Has(protocol, c.parameterLine));
            EXPECT_EQ(Has(protocol, "Сверка на количество дней занятости"), c.dayCountSection);
            EXPECT_EQ(Has(protocol,
                          "ЗЛ, указанные в поименном списке к Перечню, но отсутствующие "
                          "в ИС"),
                      c.beneficiariesMissingInIs);
            // In both modes the insured person is on the named list.
            EXPECT_FALSE(Has(protocol, "ЗЛ, указанные в ИС, но отсутствующие"));
        }
    }
}

TEST(RunDrivers, ErrorPagesDifferInThePeriodAndParameterLines) {
    TempDir dir;
    const auto empty = dir.Sub("empty");
    dir.Sub("lists");
    for (bool korrPens : {false, true}) {
        Outcome o = RunDriver(korrPens, dir, empty);
        ASSERT_EQ(o.files, std::vector<std::string>{"VELTRAN-2010-REGNO-.html"});
        EXPECT_TRUE(o.errorsFound);
        const std::string page = Protocol(dir, korrPens, o.files[0]);
        EXPECT_EQ(Has(page, "Отчетный период: <b>2010</b><br/>\r\n"), !korrPens);
        EXPECT_EQ(Has(page, "Отчетный период: <b>2010</b><br/><br/>\r\n"), korrPens);
        EXPECT_TRUE(Has(page, korrPens ? "<br/>Сверка КОРРЕКТИРУЮЩИХ и/или ПЕНСИОННЫХ сведений."
                                       : "<br/>Сверка ИСХОДНЫХ сведений."));
    }
}

}  // namespace
}  // namespace veltran::test
