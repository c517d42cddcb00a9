// The named lists of a List: beneficiaries unique per insurance number,
// archived workers and periods, rate shares, repeated periods, unreadable
// periods and the time actually worked.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "input/list_reader.h"
#include "input/list_reader_steps.h"
#include "records/failure.h"
#include "support/test_support.h"

namespace veltran {
namespace {

using test::TempDir;
using test::WriteFile;

// Tests how the named lists of an enterprise's List become beneficiaries and their work periods.
// Most tests go through NamedListTest, which builds the XML as text with small string helpers,
// writes it to a temporary file and runs ReadEnterprises for 2010. A few tests call
// ReadOneNamedList and ReadWorkerPeriods directly on a parsed document instead. The expectations
// cover beneficiaries merged across subdivisions by insurance number, periods joined by dates,
// code and basis with their rates added, archived workers and periods, unreadable periods reported
// as messages, and bad counts ending the run with a RunFailure.
const std::string kRegNum = "087-001-000001";
// The insurance number as the reader stores it, with a space as the 12th character;
// "123-456-789-01" in the XML reads as this value.
const std::string kNumber = "123-456-789 01";

// Starts with a space so attributes can be chained right after an element name; the value is
// pasted in as is, with no escaping.
std::string Attr(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + value + "\"";
}

// Always writes a start and an end tag, so an element without content is "<name></name>" with
// empty text, never self-closing. The "empty rate" and "empty months" cases rely on this.
std::string El(const std::string& name, const std::string& attrs = {},
               const std::string& content = {}) {
    return "<" + name + attrs + ">" + content + "</" + name + ">";
}

// The two date attributes of a period, written as DD.MM.YYYY like every date these tests expect to
// be readable.
std::string Dates(const std::string& start, const std::string& end) {
    return Attr("ДатаНач", start) + Attr("ДатаКон", end);
}

// One "ПериодРаботы" with the basis "27-1", and what else `content` adds.
std::string Period(const std::string& attrs, const std::string& content = {}) {
    return El("ПериодРаботы", attrs, content);
}

// One basis code; a period may hold several, which the reader sorts and joins with commas, as
// PeriodFieldsAndRateShares shows.
std::string Basis(const std::string& code) {
    return El("ОснованиеЛьготы", {}, code);
}

// The insurance number always comes first, then `attrs` (names, comment), and `periods` is pasted
// in as the worker's content.
std::string Worker(const std::string& number, const std::string& attrs,
                   const std::string& periods) {
    return El("Работник", Attr("СтраховойНомер", number) + attrs, periods);
}

// Names in mixed case; the tests expect them upper-cased on the beneficiary.
const std::string kIvanov =
    Attr("Фамилия", "Иванов") + Attr("Имя", "Иван") + Attr("Отчество", "Иванович");

std::string NamedList(const std::string& workers) {
    return El("ПоименныйСписок", {}, workers);
}

std::string Subdivision(const std::string& content) {
    return El("Подразделение", {}, content);
}

// The exact Error text for an unreadable period of kIvanov: upper-cased surname, first name and
// patronymic, then the insurance number in parentheses.
const std::string kUnreadable =
    "Ошибка заполнения одного из полей в периоде работы льготника из поименного списка к "
    "Перечню. ИВАНОВ ИВАН ИВАНОВИЧ (123-456-789 01)";

// Each Read rewrites the same file and replaces the enterprise list, so tests may call it in a
// loop; a reference it returned dangles after the next Read.
class NamedListTest : public testing::Test {
protected:
    // Reads one enterprise whose List holds these subdivisions.
    Enterprise& Read(const std::string& subdivisions) {
        path_ = dir_.Path() / "perech.xml";
        // The enterprise element carries kRegNum so the reader matches it to the one enterprise
        // created below.
        WriteFile(path_, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                             El("ФайлПФР", {},
                                El("Перечень", Attr("Тип", "ИСХОДНЫЙ"),
                                   El("Предприятие", Attr("РегНомер", kRegNum), subdivisions))));
        // Drops the enterprise of an earlier Read, which is why earlier references must not be
        // kept.
        enterprises_.clear();
        auto enterprise = std::make_unique<Enterprise>();
        enterprise->registrationNumber = kRegNum;
        enterprise->listFile = path_.string();
        enterprises_.push_back(std::move(enterprise));
        // 2010 is the year of reading; all periods here lie in it.
        ReadEnterprises(enterprises_, 2010);
        return *enterprises_.front();
    }

    // One subdivision with one named list of these workers.
    Enterprise& ReadWorkers(const std::string& workers) {
        return Read(Subdivision(NamedList(workers)));
    }

    // The only period of the only beneficiary.
    const WorkPeriod& OnlyPeriod(const Enterprise& enterprise) {
        // Returned when the shape is wrong so callers' checks run on default values instead of
        // indexing out of range; ADD_FAILURE marks the test failed and lets it go on.
        static const WorkPeriod none;
        if (enterprise.beneficiaries.size() != 1 ||
            enterprise.beneficiaries[0]->periods.size() != 1) {
            ADD_FAILURE() << "expected one beneficiary with one period";
            return none;
        }
        return enterprise.beneficiaries[0]->periods[0];
    }

    TempDir dir_;
    std::filesystem::path path_;
    EnterpriseList enterprises_;
};

// --- Beneficiaries ----------------------------------------------------------

TEST_F(NamedListTest, WorkerInTwoSubdivisionsIsOneBeneficiary) {
    const std::string january = Period(Dates("01.01.2010", "31.01.2010"), Basis("27-1"));
    const std::string march = Period(Dates("01.03.2010", "31.03.2010"), Basis("27-1"));
    // The first and third workers write the number with a hyphen and with a space in 12th place;
    // both read as kNumber and merge into one beneficiary, whose names come from the first
    // appearance ("Петров" is dropped). The middle worker becomes the second beneficiary, in the
    // order numbers are first met.
    Enterprise& enterprise =
        Read(Subdivision(NamedList(Worker("123-456-789-01", kIvanov, january))) +
             Subdivision(NamedList(Worker("987-654-321 00", {}, "") +
                                   Worker("123-456-789 01", Attr("Фамилия", "Петров"), march))));

    ASSERT_EQ(enterprise.beneficiaries.size(), 2u);
    const Person& ivanov = *enterprise.beneficiaries[0];
    EXPECT_EQ(ivanov.insuranceNumber, kNumber);
    EXPECT_EQ(ivanov.surname, "ИВАНОВ");
    EXPECT_EQ(ivanov.firstName, "ИВАН");
    EXPECT_EQ(ivanov.patronymic, "ИВАНОВИЧ");
    // The List reading sets neither field: they keep their defaults "" and 0.
    EXPECT_EQ(ivanov.packLabel, "");
    EXPECT_EQ(ivanov.numberInPack, 0);
    ASSERT_EQ(ivanov.periods.size(), 2u);
    // Periods are appended in reading order: January from the first subdivision, March from the
    // second.
    EXPECT_EQ(ivanov.periods[1].start, MakeDate(2010, 3, 1));

    // Absent names stay empty; a worker without periods is still listed.
    const Person& other = *enterprise.beneficiaries[1];
    EXPECT_EQ(other.insuranceNumber, "987-654-321 00");
    EXPECT_EQ(other.surname, "");
    EXPECT_EQ(other.patronymic, "");
    EXPECT_TRUE(other.periods.empty());
}

TEST_F(NamedListTest, TwelfthCharacterIsCountedInCharacters) {
    // Cyrillic letters take two bytes each: the 12th character, not byte, goes.
    Enterprise& enterprise = ReadWorkers(Worker("АБВ-ГДЕ-ЖЗИ-КЛ", {}, ""));
    ASSERT_EQ(enterprise.beneficiaries.size(), 1u);
    // "АБВ-ГДЕ-ЖЗИ-КЛ" has its 12th character at the last hyphen (3 letters, hyphen, 3, hyphen, 3,
    // hyphen); that hyphen becomes a space. Counting bytes would land inside a two-byte letter.
    EXPECT_EQ(enterprise.beneficiaries[0]->insuranceNumber, "АБВ-ГДЕ-ЖЗИ КЛ");
}

TEST_F(NamedListTest, ArchivedWorkersAndPeriods) {
    const std::string first = Period(Dates("01.01.2010", "31.01.2010"), Basis("27-1"));
    const std::string second = Period(Dates("01.02.2010", "28.02.2010"), Basis("27-1"));
    struct Case {
        const char* name;
        std::optional<std::string> firstComment;
        std::optional<std::string> secondComment;
        std::size_t beneficiaries;
        std::size_t periods;
    };
    // The worker comment is matched ignoring letter case, and only an appearance that would create
    // the beneficiary is skipped with its periods: "first archived" leaves the second, nameless
    // appearance to create it with one period, while an archived second appearance still adds its
    // period.
    const std::vector<Case> cases = {
        {"no comments", std::nullopt, std::nullopt, 1, 2},
        {"first archived", "ISARCHIVE", std::nullopt, 1, 1},
        {"first archived, other letter case", "IsArchive", std::nullopt, 1, 1},
        {"second archived after an active one", std::nullopt, "isarchive", 1, 2},
        {"both archived", "isArchive", "ISARCHIVE", 0, 0},
        {"another comment", "архив", std::nullopt, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // nullopt writes no Комментарий attribute at all, which is not the same as an empty
        // comment.
        auto comment = [](const std::optional<std::string>& text) {
            return text ? Attr("Комментарий", *text) : std::string();
        };
        Enterprise& enterprise =
            Read(Subdivision(NamedList(Worker(kNumber, kIvanov + comment(c.firstComment), first))) +
                 Subdivision(NamedList(Worker(kNumber, comment(c.secondComment), second))));
        ASSERT_EQ(enterprise.beneficiaries.size(), c.beneficiaries);
        // With no beneficiary there is nothing at index 0 to check.
        if (c.beneficiaries == 0) continue;
        EXPECT_EQ(enterprise.beneficiaries[0]->periods.size(), c.periods);
        // The names are those of the appearance that created the beneficiary.
        EXPECT_EQ(enterprise.beneficiaries[0]->surname, c.periods == 2 ? "ИВАНОВ" : "");
    }
}

TEST_F(NamedListTest, OnlyTheExactArchiveWordArchivesAPeriod) {
    struct Case {
        std::string comment;
        bool read;
    };
    // On a period, unlike on a worker, letter case matters: only "isArchive" exactly leaves the
    // period out, and neither outcome adds a message.
    const std::vector<Case> cases = {
        {"isArchive", false}, {"ISARCHIVE", true}, {"IsArchive", true}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        Enterprise& enterprise = ReadWorkers(
            Worker(kNumber, kIvanov,
                   Period(Dates("01.01.2010", "31.01.2010") + Attr("Комментарий", c.comment),
                          Basis("27-1"))));
        ASSERT_EQ(enterprise.beneficiaries.size(), 1u);
        EXPECT_EQ(enterprise.beneficiaries[0]->periods.size(), c.read ? 1u : 0u);
        EXPECT_TRUE(enterprise.messages.empty());
    }
}

// --- Periods ----------------------------------------------------------------

TEST_F(NamedListTest, PeriodFieldsAndRateShares) {
    const std::string january = Dates("01.01.2010", "31.01.2010");
    struct Case {
        const char* name;
        std::string content;
        std::string basis;
        double rate;
        double days;
    };
    // weightedDays is rate times the days of the period; January has 31, so 0.5 gives 15.5 and 1.5
    // gives 46.5. No Ставка gives rate 0 and no days. With 28-ПДРК among the bases the rate is 1.0
    // whatever Ставка says, and the basis text is sorted: "27-1,28-ПДРК" though written in the
    // other order.
    const std::vector<Case> cases = {
        {"half rate", El("Ставка", {}, "0.5") + Basis("27-1"), "27-1", 0.5, 15.5},
        {"no rate: no days", Basis("27-1"), "27-1", 0, 0},
        {"28-ПДРК takes a full rate", El("Ставка", {}, "0.25") + Basis("28-ПДРК") + Basis("27-1"),
         "27-1,28-ПДРК", 1.0, 31},
        {"28-ПДРК without a rate", Basis("28-ПДРК"), "28-ПДРК", 1.0, 31},
        {"rate above one", El("Ставка", {}, "1.5") + Basis("27-1"), "27-1", 1.5, 46.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enterprise& enterprise = ReadWorkers(Worker(kNumber, kIvanov, Period(january, c.content)));
        const WorkPeriod& period = OnlyPeriod(enterprise);
        EXPECT_EQ(period.basis, c.basis);
        // Exact floating-point equality holds because every expected value here (0.5, 15.5, 46.5
        // and so on) is exact in binary.
        EXPECT_EQ(period.rate, c.rate);
        EXPECT_EQ(period.weightedDays, c.days);
        EXPECT_EQ(period.start, MakeDate(2010, 1, 1));
        EXPECT_EQ(period.end, MakeDate(2010, 1, 31));
    }
}

TEST_F(NamedListTest, CodeUpperCasedAndOnlyTheFirstTaken) {
    Enterprise& enterprise =
        ReadWorkers(Worker(kNumber, kIvanov,
                           Period(Dates("01.01.2010", "31.01.2010"),
                                  El("Профессия", {}, "слесарь-ремонтник") +
                                      El("ПозицияСписка", {}, "2010100а-17531") +
                                      El("ПозицияСписка", {}, "ignored") + Basis("27-1"))));
    const WorkPeriod& period = OnlyPeriod(enterprise);
    // Only the first ПозицияСписка is taken and its Cyrillic "а" becomes "А"; the profession is
    // not part of the code.
    EXPECT_EQ(period.positionCode, "2010100А-17531");
}

TEST_F(NamedListTest, RepeatedPeriodsAddTheirRates) {
    const std::string january = Dates("01.01.2010", "31.01.2010");
    // The rate doubles as the profession text, so joined periods differ in profession; that does
    // not keep them apart.
    auto period = [&](const std::string& rate, const std::string& bases, const std::string& code,
                      const std::string& worked = {}) {
        return Period(january, El("Ставка", {}, rate) + bases + El("ПозицияСписка", {}, code) +
                                   El("Профессия", {}, rate) + worked);
    };
    // The key of a period is its dates, its code ignoring letter case and its set of bases in any
    // order: "а1" with 27-1,27-2 and "А1" with 27-2,27-1 join, rates 0.5 + 0.75 = 1.25; "Б1" stays
    // a second period.
    Enterprise& enterprise =
        Read(Subdivision(
                 NamedList(Worker(kNumber, kIvanov,
                                  period("0.5", Basis("27-1") + Basis("27-2"), "а1",
                                         El("ФактическиОтработано", {}, El("Месяцев", {}, "1"))) +
                                      // Another code: another period.
                                      period("0.5", Basis("27-1") + Basis("27-2"), "Б1")))) +
             Subdivision(NamedList(
                 Worker(kNumber, {},
                        // The same period with its codes in another order and letter case.
                        period("0.75", Basis("27-2") + Basis("27-1"), "А1",
                               El("ФактическиОтработано", {}, El("Месяцев", {}, "5")))))));

    ASSERT_EQ(enterprise.beneficiaries.size(), 1u);
    const auto& periods = enterprise.beneficiaries[0]->periods;
    ASSERT_EQ(periods.size(), 2u);
    EXPECT_EQ(periods[0].rate, 1.25);          // no upper bound here
    EXPECT_EQ(periods[0].weightedDays, 15.5);  // still the first share's days
    // The joined period keeps the first appearance's worked months, 1, not the later 5.
    EXPECT_EQ(periods[0].workedMonths, 1);
    EXPECT_EQ(periods[1].positionCode, "Б1");
    EXPECT_EQ(periods[1].rate, 0.5);
}

TEST_F(NamedListTest, UnreadablePeriodIsReportedAndLeftOut) {
    const std::string january = Dates("01.01.2010", "31.01.2010");
    struct Case {
        const char* name;
        std::string attrs;
        std::string content;
    };
    // Each case spoils one field: a decimal comma in the rate (even where 28-ПДРК would fix the
    // rate at 1), an empty Ставка (unlike an absent one, which reads as 0), a missing date, a day
    // that does not exist (31 February) or a date in another order.
    const std::vector<Case> cases = {
        {"decimal comma in the rate", january, El("Ставка", {}, "0,5") + Basis("27-1")},
        {"decimal comma with 28-ПДРК", january, El("Ставка", {}, "0,5") + Basis("28-ПДРК")},
        {"empty rate", january, El("Ставка") + Basis("27-1")},
        {"no start", Attr("ДатаКон", "31.01.2010"), Basis("27-1")},
        {"no end", Attr("ДатаНач", "01.01.2010"), Basis("27-1")},
        {"end not a date", Dates("01.01.2010", "31.02.2010"), Basis("27-1")},
        {"start not a date", Dates("2010.01.01", "31.01.2010"), Basis("27-1")},
    };
    // A readable February period after the spoiled one, to show reading goes on within the same
    // worker.
    const std::string next = Period(Dates("01.02.2010", "28.02.2010"), Basis("27-1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enterprise& enterprise =
            ReadWorkers(Worker(kNumber, kIvanov, Period(c.attrs, c.content) + next));
        ASSERT_EQ(enterprise.messages.size(), 1u);
        EXPECT_EQ(enterprise.messages[0].level, MessageLevel::Error);
        EXPECT_EQ(enterprise.messages[0].text, kUnreadable);
        // The reading goes on with the next period.
        EXPECT_EQ(OnlyPeriod(enterprise).start, MakeDate(2010, 2, 1));
    }
}

TEST_F(NamedListTest, UnreadablePeriodNamesABeneficiaryWithoutPatronymic) {
    Enterprise& enterprise =
        ReadWorkers(Worker(kNumber, Attr("Фамилия", "Ли") + Attr("Имя", "Анна"),
                           Period(Attr("ДатаНач", "01.01.2010"))));
    ASSERT_EQ(enterprise.messages.size(), 1u);
    // With no patronymic its slot stays empty, leaving two spaces before the parenthesis.
    EXPECT_EQ(enterprise.messages[0].text,
              "Ошибка заполнения одного из полей в периоде работы льготника из поименного списка "
              "к Перечню. ЛИ АННА  (123-456-789 01)");
}

TEST_F(NamedListTest, TimeActuallyWorked) {
    struct Case {
        const char* name;
        std::string content;
        std::int32_t months;
        std::int32_t days;
    };
    // Absent and empty counts read as 0, and only the first ФактическиОтработано block counts: its
    // 2 months with no days, not the second block's 7 and 1.
    const std::vector<Case> cases = {
        {"none given", "", 0, 0},
        {"empty months, no days", El("ФактическиОтработано", {}, El("Месяцев")), 0, 0},
        {"months and days",
         El("ФактическиОтработано", {}, El("Месяцев", {}, "3") + El("Дней", {}, "10")), 3, 10},
        {"days only", El("ФактическиОтработано", {}, El("Дней", {}, "12")), 0, 12},
        {"only the first block",
         El("ФактическиОтработано", {}, El("Месяцев", {}, "2")) +
             El("ФактическиОтработано", {}, El("Месяцев", {}, "7") + El("Дней", {}, "1")),
         2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enterprise& enterprise = ReadWorkers(
            Worker(kNumber, kIvanov,
                   Period(Dates("01.01.2010", "31.01.2010"), Basis("27-1") + c.content)));
        const WorkPeriod& period = OnlyPeriod(enterprise);
        EXPECT_EQ(period.workedMonths, c.months);
        EXPECT_EQ(period.workedDays, c.days);
    }
}

// --- Direct calls -----------------------------------------------------------

TEST(NamedListCallTest, ReadOneNamedListJoinsBeneficiariesAlreadyRead) {
    // A beneficiary read before, to show a named list read later joins it instead of adding a
    // second one.
    Enterprise enterprise;
    auto earlier = std::make_unique<Person>();
    earlier->surname = "ИВАНОВ";
    earlier->insuranceNumber = kNumber;
    enterprise.beneficiaries.push_back(std::move(earlier));

    // The root is the ПоименныйСписок itself. Its first worker's hyphenated number reads as
    // kNumber and joins the earlier beneficiary, keeping "ИВАНОВ" over "Петров"; the second worker
    // is new.
    XmlDocument document =
        ParseXmlBytes(NamedList(Worker("123-456-789-01", Attr("Фамилия", "Петров"),
                                       Period(Dates("01.01.2010", "31.01.2010"), Basis("27-1"))) +
                                Worker("555-555-555 55", {}, "")));
    ReadOneNamedList(enterprise, document.Root(), "/lists/perech.xml");

    ASSERT_EQ(enterprise.beneficiaries.size(), 2u);
    EXPECT_EQ(enterprise.beneficiaries[0]->surname, "ИВАНОВ");
    EXPECT_EQ(enterprise.beneficiaries[0]->periods.size(), 1u);
    EXPECT_EQ(enterprise.beneficiaries[1]->insuranceNumber, "555-555-555 55");
}

TEST(NamedListCallTest, ReadWorkerPeriodsNamesTheFileOfAFailure) {
    Person person;
    person.insuranceNumber = kNumber;
    std::vector<Message> messages;
    // A day count that is not an integer is no reported message but ends the run with a RunFailure
    // naming the file, the insurance number, the element and the quoted value.
    XmlDocument document =
        ParseXmlBytes(Worker(kNumber, {},
                             Period(Dates("01.01.2010", "31.01.2010"),
                                    El("ФактическиОтработано", {}, El("Дней", {}, "десять")))));
    try {
        ReadWorkerPeriods(person, document.Root(), messages, "/lists/perech.xml");
        ADD_FAILURE() << "no failure";
    } catch (const RunFailure& failure) {
        const std::string message = failure.what();
        EXPECT_NE(message.find("/lists/perech.xml"), std::string::npos) << message;
        EXPECT_NE(message.find(kNumber), std::string::npos) << message;
        EXPECT_NE(message.find("Дней"), std::string::npos) << message;
        EXPECT_NE(message.find("\"десять\""), std::string::npos) << message;
    }
    // The failing period is not appended before the failure is thrown.
    EXPECT_TRUE(person.periods.empty());
}

// --- Many workers -----------------------------------------------------------

// A number listed again and again, between other workers: each period it
// brings joins the first of its key met in any of its workers before.
TEST_F(NamedListTest, ANumberListedAgainJoinsThePeriodsOfAllItsWorkersBefore) {
    // A second number between the appearances of kNumber, whose periods must not join those of
    // kNumber.
    const std::string other = "111-222-333 44";
    auto period = [](const char* start, const char* end, const char* code, const char* rate) {
        return Period(Dates(start, end),
                      El("Ставка", {}, rate) + Basis("27-1") + El("ПозицияСписка", {}, code));
    };
    const std::string january = period("01.01.2010", "31.01.2010", "X", "0.25");
    // Trace for kNumber: January X 0.25, then 0.25 again makes 0.5; February X 0.5 is new; the
    // third list adds 0.25 to February (0.75) and 0.5 to January (1.0), periods written in the
    // other order; March Y is new. The other number's January X stays 0.5.
    Enterprise& enterprise = Read(
        Subdivision(NamedList(Worker(kNumber, kIvanov, january) +
                              Worker(other, {}, period("01.01.2010", "31.01.2010", "X", "0.5")))) +
        Subdivision(NamedList(
            Worker(kNumber, {}, january + period("01.02.2010", "28.02.2010", "X", "0.5")))) +
        Subdivision(NamedList(Worker(kNumber, {},
                                     period("01.02.2010", "28.02.2010", "X", "0.25") +
                                         period("01.01.2010", "31.01.2010", "X", "0.5") +
                                         period("01.03.2010", "31.03.2010", "Y", "1")))));
    ASSERT_EQ(enterprise.beneficiaries.size(), 2u);
    const auto& periods = enterprise.beneficiaries[0]->periods;
    ASSERT_EQ(periods.size(), 3u);
    EXPECT_EQ(periods[0].rate, 1.0);
    EXPECT_EQ(periods[1].rate, 0.75);
    EXPECT_EQ(periods[2].positionCode, "Y");
    ASSERT_EQ(enterprise.beneficiaries[1]->periods.size(), 1u);
    EXPECT_EQ(enterprise.beneficiaries[1]->periods[0].rate, 0.5);
}

// Enough periods that the lookup of periods by key grows while one worker is
// read, each met again after the growth, in the same worker and in another.
TEST_F(NamedListTest, ManyPeriodsOfOneNumberEachJoinTheirFirst) {
    // Each key is the 10-character date followed by the code, so substr(10) gives the code back.
    std::vector<std::string> keys;  // dates and code of each distinct period
    std::string first;
    std::string again;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 28; day += 3) {
            char date[16];
            // %02d pads day and month, giving DD.MM.2010.
            std::snprintf(date, sizeof date, "%02d.%02d.2010", day, month);
            for (const char* code : {"А", "Б"}) {
                const std::string body = Basis("27-1") + El("ПозицияСписка", {}, code);
                first += Period(Dates(date, date), El("Ставка", {}, "0.25") + body);
                again += Period(Dates(date, date), El("Ставка", {}, "0.5") + body);
                keys.push_back(std::string(date) + code);
            }
        }
    }
    // 10 days a month × 12 months × 2 codes = 240 distinct periods; each one's rate is 0.25 from
    // `first`, 0.5 from `again` in the same worker, then 0.25 from the second list, 1.0 in all, in
    // the order first met.
    Enterprise& enterprise = Read(Subdivision(NamedList(Worker(kNumber, kIvanov, first + again))) +
                                  Subdivision(NamedList(Worker(kNumber, {}, first))));
    ASSERT_EQ(enterprise.beneficiaries.size(), 1u);
    const auto& periods = enterprise.beneficiaries[0]->periods;
    ASSERT_EQ(periods.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(periods[i].positionCode, keys[i].substr(10)) << keys[i];
        EXPECT_EQ(periods[i].rate, 1.0) << keys[i];
    }
}

TEST_F(NamedListTest, ManyWorkersAcrossSubdivisionsStayUnique) {
    constexpr int kWorkers = 3000;
    auto workers = [](const std::string& dates) {
        std::string text;
        for (int i = 0; i < kWorkers; ++i) {
            // 100000000 + i gives nine digits, split 3-3-3 with a "-00" tail that reads as " 00".
            std::string digits = std::to_string(100000000 + i);
            std::string number =
                digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6, 3) + "-00";
            text += Worker(number, {}, Period(dates, Basis("27-1")));
        }
        return text;
    };
    Enterprise& enterprise =
        Read(Subdivision(NamedList(workers(Dates("01.01.2010", "31.01.2010")))) +
             Subdivision(NamedList(workers(Dates("01.02.2010", "28.02.2010")))));
    // Both lists name the same 3000 numbers, so each stays one beneficiary with a January and a
    // February period.
    ASSERT_EQ(enterprise.beneficiaries.size(), static_cast<std::size_t>(kWorkers));
    for (const auto& person : enterprise.beneficiaries) {
        ASSERT_EQ(person->periods.size(), 2u) << person->insuranceNumber;
    }
    // The last worker, i = 2999, gives digits "100002999", in the order first met.
    EXPECT_EQ(enterprise.beneficiaries.back()->insuranceNumber, "100-002-999 00");
}

}  // namespace
}  // namespace veltran
