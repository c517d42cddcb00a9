// Worked-time counts at the edge of 32 bits, as a hostile List or pack may
// carry them: joining periods adds them up, and that sum must not overflow
// (found by fuzzing the whole run under UndefinedBehaviorSanitizer).

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "cli/hostile_util.h"
#include "input/list_reader.h"
#include "records/records.h"

namespace veltran::test::hostile {
namespace {

TEST(HostileWorkedTime, JoiningPeriodsSaturatesInsteadOfOverflowing) {
    TempDir dir;
    const std::string regNum = "087-001-000001";
    std::string list = ListFile(regNum, {PersonSpec{}});
    const std::string period = "<ПериодРаботы ДатаНач=\"01.01.2010\" ДатаКон=\"31.12.2010\">";
    const std::string worked =
        "<ФактическиОтработано><Месяцев>2147483647</Месяцев><Дней>-2147483648</Дней>"
        "</ФактическиОтработано>";
    // Two halves of the year of the same kind, both with worked time: they join.
    list.replace(list.find(period), period.size(),
                 "<ПериодРаботы ДатаНач=\"01.01.2010\" ДатаКон=\"30.06.2010\"><ОснованиеЛьготы>"
                 "28-ГД</ОснованиеЛьготы><Ставка>1</Ставка>" +
                     worked +
                     "</ПериодРаботы><ПериодРаботы ДатаНач=\"01.07.2010\" "
                     "ДатаКон=\"31.12.2010\">" +
                     worked);
    WriteFile(dir.Path() / "list.xml", list);
    WriteFile(dir.Path() / "is.xml", IsFile(regNum, "ООО", {PersonSpec{}}));

    EnterpriseList enterprises;
    auto enterprise = std::make_unique<Enterprise>();
    enterprise->registrationNumber = regNum;
    enterprise->listFile = (dir.Path() / "list.xml").string();
    enterprise->individualDataFiles = {(dir.Path() / "is.xml").string()};
    enterprises.push_back(std::move(enterprise));
    ReadEnterprises(enterprises, 2010);

    ASSERT_EQ(enterprises[0]->beneficiaries.size(), 1u);
    veltran::Person& person = *enterprises[0]->beneficiaries[0];
    ASSERT_EQ(person.periods.size(), 2u);
    BuildPeriodsJoined(person);
    ASSERT_EQ(person.joinedPeriods.size(), 1u);
    EXPECT_EQ(person.joinedPeriods[0].workedMonths, INT_MAX);
    EXPECT_EQ(person.joinedPeriods[0].workedDays, INT_MIN);
}

}  // namespace
}  // namespace veltran::test::hostile
