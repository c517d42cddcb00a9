// Reading an enterprise's List: seasons, staffing positions, subdivisions,
// the basis text, the order of reading and the failures that end a run.

#include "input/list_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "input/list_reader_steps.h"
#include "records/failure.h"
#include "support/test_support.h"

namespace veltran {
namespace {

using test::TempDir;
using test::WriteFile;

// Tests ListReaderTest and JoinBasisCodes on whole List files: heating and navigation seasons
// bounded to the year, staffing positions joined by basis and code with their staffing days,
// subdivisions without named lists, which enterprise elements are read and in what order, and the
// failures that end a run. The fixture writes the document to a temporary file, creates one
// enterprise with kRegNum pointing at it and calls ReadEnterprises for the given year. Texts
// renders messages as "color: text" so whole message lists can be compared at once. Malformed
// values throw a RunFailure whose text names the file, the item and the value.
const std::string kRegNum = "087-001-000001";

std::string Attr(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + value + "\"";
}

std::string El(const std::string& name, const std::string& attrs = {},
               const std::string& content = {}) {
    return "<" + name + attrs + ">" + content + "</" + name + ">";
}

std::string EnterpriseElement(const std::string& body, const std::string& regNum = kRegNum) {
    return El("Предприятие", Attr("РегНомер", regNum), body);
}

std::string ListDocument(const std::string& lists) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + El("ФайлПФР", {}, lists);
}

std::string InitialList(const std::string& enterprises) {
    return El("Перечень", Attr("Тип", "ИСХОДНЫЙ"), enterprises);
}

// One "Позиция"; an absent optional leaves its element out.
struct Pos {
    std::string attrs = Attr("ДатаНач", "01.01.2010");
    std::vector<std::string> bases = {"27-1"};
    std::optional<std::string> code = "2010100А";
    std::optional<std::string> staff = "1";
    std::optional<std::string> profession = "Слесарь";
};

// Children are always written in the order bases, code, staff count, profession.
std::string Position(const Pos& p) {
    std::string content;
    for (const auto& basis : p.bases) content += El("ОснованиеЛьготы", {}, basis);
    if (p.code) content += El("ПозицияСписка", {}, *p.code);
    if (p.staff) content += El("КоличествоШтат", {}, *p.staff);
    if (p.profession) content += El("Профессия", {}, *p.profession);
    return El("Позиция", p.attrs, content);
}

std::string Subdivision(const std::string& content) {
    return El("Подразделение", {}, content);
}

// One worker with no names and no periods; added to subdivisions so they raise no warning about
// missing named lists.
const std::string kNamedList =
    El("ПоименныйСписок", {}, El("Работник", Attr("СтраховойНомер", "123-456-789 01")));

// The expected strings here use "blue" for warnings and "red" for errors.
std::vector<std::string> Texts(const Enterprise& enterprise) {
    std::vector<std::string> texts;
    for (const auto& message : enterprise.messages)
        texts.push_back(std::string(ColorOf(message.level)) + ": " + message.text);
    return texts;
}

class ListReaderTest : public testing::Test {
protected:
    // Reads `document` as the List of the one enterprise kRegNum.
    Enterprise& Read(const std::string& document, int year = 2010) {
        path_ = dir_.Path() / "perech.xml";
        WriteFile(path_, document);
        enterprises_.clear();
        auto enterprise = std::make_unique<Enterprise>();
        enterprise->registrationNumber = kRegNum;
        enterprise->listFile = path_.string();
        enterprises_.push_back(std::move(enterprise));
        ReadEnterprises(enterprises_, year);
        return *enterprises_.front();
    }

    Enterprise& ReadBody(const std::string& body, int year = 2010) {
        return Read(ListDocument(InitialList(EnterpriseElement(body))), year);
    }

    // The message of the failure that reading `document` ends with.
    std::string FailureOf(const std::string& document) {
        try {
            Read(document);
        } catch (const RunFailure& failure) {
            return failure.what();
        }
        ADD_FAILURE() << "the reading did not fail";
        return {};
    }

    TempDir dir_;
    std::filesystem::path path_;
    EnterpriseList enterprises_;
};

// --- Seasons ----------------------------------------------------------------

struct SeasonCase {
    const char* name;
    std::string attrs;
    int year;
    double days;
    std::vector<std::string> messages;
};

TEST_F(ListReaderTest, HeatingSeasonsAreBoundedToTheYearWithWarnings) {
    const std::string start = "blue: Неверно указан год начала 1-го отопительного периода! (";
    const std::string end = "blue: Неверно указан год окончания 1-го отопительного периода! (";
    // Days are end − start + 1 in the year. A start before the year moves to 1 January and an end
    // after it moves to 31 December: 01.10.2009–31.03.2010 gives 31 + 28 + 31 = 90,
    // 01.11.2010–31.03.2011 gives 30 + 31 = 61. A year other than the one read gives a warning. An
    // end in the previous year or a start in the next is warned about but not moved, so the count
    // can reach 0 or −31.
    const std::vector<SeasonCase> cases = {
        {"no dates: the whole year", "", 2010, 365, {}},
        {"no dates in a leap year", "", 2012, 366, {}},
        {"from the previous year",
         Attr("ДатаНач", "01.10.2009") + Attr("ДатаКон", "31.03.2010"),
         2010,
         90,
         {start + "2009)"}},
        {"into the next year",
         Attr("ДатаНач", "01.11.2010") + Attr("ДатаКон", "31.03.2011"),
         2010,
         61,
         {end + "2011)"}},
        {"only a start", Attr("ДатаНач", "15.10.2010"), 2010, 78, {}},
        {"only an end", Attr("ДатаКон", "31.03.2010"), 2010, 90, {}},
        {"a previous year ending on 31 December",
         Attr("ДатаНач", "01.10.2009") + Attr("ДатаКон", "31.12.2009"),
         2010,
         0,
         {start + "2009)", end + "2009)"}},
        {"a previous year ending before 1 January",
         Attr("ДатаНач", "01.10.2009") + Attr("ДатаКон", "30.11.2009"),
         2010,
         -31,
         {start + "2009)", end + "2009)"}},
        {"entirely in the next year",
         Attr("ДатаНач", "01.02.2011") + Attr("ДатаКон", "28.02.2011"),
         2010,
         -31,
         {start + "2011)", end + "2011)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enterprise& enterprise = ReadBody(El("ОтопительныйСезон", c.attrs), c.year);
        // Heating seasons never add to the navigation total.
        EXPECT_EQ(enterprise.heatingDays, c.days);
        EXPECT_EQ(enterprise.navigationDays, 0);
        EXPECT_EQ(Texts(enterprise), c.messages);
    }
}

TEST_F(ListReaderTest, NavigationPeriodsHaveTheirOwnTotalAndNumbering) {
    // Heating: 01.01–30.04 is 31 + 28 + 31 + 30 = 120, and 01.10 with no end runs to 31.12, 31 +
    // 30 + 31 = 92. Navigation: May is 31, and 01.12.2009–10.01.2010 starts at 1 January, 10 days.
    // Navigation periods are numbered on their own: the warning names the 2nd of them, not the 3rd
    // season element.
    Enterprise& enterprise = ReadBody(
        El("ОтопительныйСезон", Attr("ДатаНач", "01.01.2010") + Attr("ДатаКон", "30.04.2010")) +
        El("НавигационныйПериод", Attr("ДатаНач", "01.05.2010") + Attr("ДатаКон", "31.05.2010")) +
        El("НавигационныйПериод", Attr("ДатаНач", "01.12.2009") + Attr("ДатаКон", "10.01.2010")) +
        El("ОтопительныйСезон", Attr("ДатаНач", "01.10.2010")));
    EXPECT_EQ(enterprise.heatingDays, 120 + 92);
    EXPECT_EQ(enterprise.navigationDays, 31 + 10);
    EXPECT_EQ(Texts(enterprise),
              (std::vector<std::string>{
                  "blue: Неверно указан год начала 2-го навигационного периода! (2009)"}));
}

// --- Staffing positions -----------------------------------------------------

struct StaffingCase {
    const char* name;
    bool seasons;  // heating 01.01-30.04 (120 days), navigation 01.05-14.06 (45 days)
    Pos position;
    double days;
};

TEST_F(ListReaderTest, StaffingDaysFollowTheListPositionCode) {
    const std::string from2010 = Attr("ДатаНач", "01.01.2010");
    // Days are staff count times a span chosen by code: the heating codes give 2 × 120 = 240, the
    // navigation codes 1.5 × 45 = 67.5 and 1 × 45 even without the suffix, other codes calendar
    // days, 15.03–31.12 being 292, so 2 × 292 = 584. Without seasons the span is the whole year.
    // The start is moved to the year's first day but the end is not cut: 01.01.2010–31.03.2011 is
    // 365 + 90 = 455.
    const std::vector<StaffingCase> cases = {
        {"heating code", true, {from2010, {"27-1"}, "23200000-13786", "2"}, 240},
        {"heating code without seasons", false, {from2010, {"27-1"}, "23200000-13786", "2"}, 730},
        {"navigation code", true, {from2010, {"27-1"}, "23003010-13156", "1.5"}, 67.5},
        {"navigation code without suffix", true, {from2010, {"27-1"}, "23003010", "1"}, 45},
        {"navigation code without seasons",
         false,
         {from2010, {"27-1"}, "23003010-25410", "1"},
         365},
        {"calendar code from 15 March",
         true,
         {Attr("ДатаНач", "15.03.2010"), {"27-1"}, "2010100А", "2"},
         584},
        {"started years ago", true, {Attr("ДатаНач", "01.06.2001"), {"27-1"}, "X", "1"}, 365},
        {"ends the next year",
         true,
         {from2010 + Attr("ДатаКон", "31.03.2011"), {"27-1"}, "X", "1"},
         455},
        {"ends on the first day of the year",
         true,
         {from2010 + Attr("ДатаКон", "01.01.2010"), {"27-1"}, "X", "3"},
         3},
    };
    const std::string seasons =
        El("ОтопительныйСезон", Attr("ДатаНач", "01.01.2010") + Attr("ДатаКон", "30.04.2010")) +
        El("НавигационныйПериод", Attr("ДатаНач", "01.05.2010") + Attr("ДатаКон", "14.06.2010"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seasons after the subdivision still count: all seasons are read first.
        Enterprise& enterprise =
            ReadBody(Subdivision(kNamedList + Position(c.position)) + (c.seasons ? seasons : ""));
        ASSERT_EQ(enterprise.positions.size(), 1u);
        EXPECT_EQ(enterprise.positions[0]->staffingDays, c.days);
        EXPECT_TRUE(enterprise.messages.empty());
    }
}

TEST_F(ListReaderTest, PositionsAggregateAcrossBasisOrderAndCodeCase) {
    // Positions join on their set of bases (sorted, duplicates dropped, letter case kept) and
    // their code upper-cased: `second` joins `first`, staff 1 + 0.5, days 365 + 0.5 × 184 for July
    // to December, and the first profession stays. `otherCase` has another basis and `noCode`
    // another code, "", so each is a position of its own.
    Pos first{Attr("ДатаНач", "01.01.2010"), {"28-ГД", "28-ПДРК"}, "а12б", "1", "Слесарь"};
    Pos second{
        Attr("ДатаНач", "01.07.2010"), {"28-ПДРК", "28-ГД", "28-ПДРК"}, "А12Б", "0.5", "Токарь"};
    Pos otherCase{Attr("ДатаНач", "01.01.2010"), {"28-гд", "28-ПДРК"}, "А12Б", "1", "Маляр"};
    Pos noCode{Attr("ДатаНач", "01.01.2010"), {"28-ГД", "28-ПДРК"}, std::nullopt, "2", {}};
    Enterprise& enterprise =
        ReadBody(Subdivision(kNamedList + Position(first) + Position(otherCase)) +
                 Subdivision(kNamedList + Position(second) + Position(noCode)));

    ASSERT_EQ(enterprise.positions.size(), 3u);
    const StaffingPosition& joined = *enterprise.positions[0];
    EXPECT_EQ(joined.basis, "28-ГД,28-ПДРК");
    EXPECT_EQ(joined.positionCode, "А12Б");
    EXPECT_EQ(joined.profession, "Слесарь");
    EXPECT_EQ(joined.staffCount, 1.5);
    EXPECT_EQ(joined.staffingDays, 365 + 0.5 * 184);

    // A basis differing in letter case is another basis.
    EXPECT_EQ(enterprise.positions[1]->basis, "28-гд,28-ПДРК");
    EXPECT_EQ(enterprise.positions[1]->profession, "Маляр");

    EXPECT_EQ(enterprise.positions[2]->positionCode, "");
    EXPECT_EQ(enterprise.positions[2]->profession, "");
    EXPECT_EQ(enterprise.positions[2]->staffingDays, 730);
}

TEST_F(ListReaderTest, UnreadableStaffCountIsReportedAndLeavesThePositionOut) {
    const std::string message =
        "red: Некорректное заполнение перечня. Доли ставок в штатном расписании следует писать "
        "через точку, а не запятую. Основание льготы:";
    // `valid` has the same key as the others once bases are sorted and "x" is upper-cased, so
    // whichever is read first creates the position.
    Pos comma{Attr("ДатаНач", "01.01.2010"), {"27-1", "27-2"}, "X", "0,5", "Токарь"};
    Pos valid{Attr("ДатаНач", "01.01.2010"), {"27-2", "27-1"}, "x", "1", "Слесарь"};
    Pos missing{Attr("ДатаНач", "01.01.2010"), {"27-1", "27-2"}, "X", std::nullopt, std::nullopt};
    Pos blank{Attr("ДатаНач", "01.01.2010"), {"27-5"}, "Y", "", "Маляр"};

    Enterprise& enterprise =
        ReadBody(Subdivision(kNamedList + Position(comma) + Position(valid) + Position(missing)) +
                 Subdivision(kNamedList + Position(blank)));

    // Each message ends with the joined basis and the profession, empty when the element is
    // absent; a missing count and an empty one are reported like the comma.
    EXPECT_EQ(Texts(enterprise), (std::vector<std::string>{message + "27-1,27-2, профессия:Токарь",
                                                           message + "27-1,27-2, профессия:",
                                                           message + "27-5, профессия:Маляр"}));
    // The comma position created nothing; the valid one did; the missing count
    // added nothing but its (empty) profession.
    ASSERT_EQ(enterprise.positions.size(), 1u);
    EXPECT_EQ(enterprise.positions[0]->staffCount, 1);
    EXPECT_EQ(enterprise.positions[0]->staffingDays, 365);
    EXPECT_EQ(enterprise.positions[0]->profession, "");
}

TEST_F(ListReaderTest, PositionsEndedBeforeTheYearArePassedOver) {
    // Nothing of such a position is looked at: neither its start nor its count.
    Pos ended{Attr("ДатаКон", "31.12.2009"), {"27-1"}, "X", "0,5", "Токарь"};
    Pos endsOnFirstDay{Attr("ДатаНач", "01.06.2009") + Attr("ДатаКон", "01.01.2010"),
                       {"27-1"},
                       "X",
                       "1",
                       "Слесарь"};
    Enterprise& enterprise = ReadBody(Subdivision(kNamedList + Position(ended)));
    EXPECT_TRUE(enterprise.positions.empty());
    EXPECT_TRUE(enterprise.messages.empty());

    Enterprise& read =
        ReadBody(Subdivision(kNamedList + Position(ended) + Position(endsOnFirstDay)));
    ASSERT_EQ(read.positions.size(), 1u);
    // Start 01.06.2009 moves to 1 January, so the span is that single day, times a count of 1.
    EXPECT_EQ(read.positions[0]->staffingDays, 1);
    EXPECT_EQ(read.positions[0]->profession, "Слесарь");
}

// --- Subdivisions -----------------------------------------------------------

TEST_F(ListReaderTest, SubdivisionsWithoutNamedListsAreCounted) {
    const std::string warning = "blue: Предупреждение. Нет поименных списков в ";
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> messages;
    };
    // The warning counts subdivisions without a ПоименныйСписок out of all of them; one with only
    // a Позиция counts as without, two lists in one count once, and a count of none gives no
    // warning.
    const std::vector<Case> cases = {
        {"one of three has a list",
         Subdivision(Position({})) + Subdivision(kNamedList) + Subdivision(""),
         {warning + "2 подразделениях из 3 подразделений Перечня."}},
        {"all have lists", Subdivision(kNamedList) + Subdivision(kNamedList), {}},
        {"two lists in one subdivision", Subdivision(kNamedList + kNamedList), {}},
        {"no subdivisions", "", {}},
        // Each matching enterprise element counts its own subdivisions.
        {"per enterprise element",
         Subdivision("") + "</Предприятие>" + "<Предприятие" + Attr("РегНомер", kRegNum) + ">" +
             Subdivision(kNamedList) + Subdivision("") + Subdivision(""),
         {warning + "1 подразделениях из 1 подразделений Перечня.",
          warning + "2 подразделениях из 3 подразделений Перечня."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Texts(ReadBody(c.body)), c.messages);
    }
}

TEST_F(ListReaderTest, OnlyTheFirstNamedListOfASubdivisionIsRead) {
    const std::string second =
        El("ПоименныйСписок", {}, El("Работник", Attr("СтраховойНомер", "999-999-999 99")));
    // The second list's worker never becomes a beneficiary.
    Enterprise& enterprise = ReadBody(Subdivision(kNamedList + second));
    ASSERT_EQ(enterprise.beneficiaries.size(), 1u);
    EXPECT_EQ(enterprise.beneficiaries[0]->insuranceNumber, "123-456-789 01");
}

// --- Enterprise elements and the order of reading ---------------------------

TEST_F(ListReaderTest, EveryEnterpriseElementWithTheNumberIsRead) {
    const std::string season =
        El("ОтопительныйСезон", Attr("ДатаНач", "01.01.2010") + Attr("ДатаКон", "31.01.2010"));
    const std::string positions = Subdivision(kNamedList + Position({}));
    // Elements with kRegNum are read in every Перечень, initial or correcting: heating adds up to
    // 31 + 31 = 62 and the two positions join with staff 1 + 1 = 2. The other two elements are
    // passed over.
    const std::string document = ListDocument(
        InitialList(EnterpriseElement(season + positions)) +
        InitialList(EnterpriseElement(season + positions, "087-001-000002")) +
        El("Перечень", Attr("Тип", "КОРРЕКТИРУЮЩИЙ"), EnterpriseElement(season + positions)) +
        // A number written with other separators is another number.
        InitialList(EnterpriseElement(season + positions, "087 001 000001")));
    Enterprise& enterprise = Read(document);
    EXPECT_EQ(enterprise.heatingDays, 62);
    ASSERT_EQ(enterprise.positions.size(), 1u);
    EXPECT_EQ(enterprise.positions[0]->staffCount, 2);
}

TEST_F(ListReaderTest, MessagesComeInDocumentOrder) {
    Pos comma{Attr("ДатаНач", "01.01.2010"), {"27-1"}, "X", "0,5", "Токарь"};
    const std::string list = El("ПоименныйСписок", {},
                                El("Работник",
                                   Attr("СтраховойНомер", "123-456-789 01") +
                                       Attr("Фамилия", "Иванов") + Attr("Имя", "Иван"),
                                   El("ПериодРаботы", Attr("ДатаНач", "01.01.2010"))));
    // The order shown: the season warning comes first though written last, since seasons are read
    // first; within the subdivision the named list's unreadable period comes before the position's
    // comma, though the position is written first; the warning for the one subdivision without a
    // list (of 2) comes last.
    Enterprise& enterprise = ReadBody(Subdivision(Position(comma) + list) + Subdivision("") +
                                      El("ОтопительныйСезон", Attr("ДатаНач", "01.01.2009")));
    const std::vector<std::string> texts = Texts(enterprise);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].rfind("blue: Неверно указан год начала", 0), 0u);
    EXPECT_EQ(texts[1].rfind("red: Ошибка заполнения одного из полей", 0), 0u);
    EXPECT_EQ(texts[2].rfind("red: Некорректное заполнение перечня.", 0), 0u);
    EXPECT_EQ(texts[3].rfind("blue: Предупреждение. Нет поименных списков в 1 ", 0), 0u);
}

TEST_F(ListReaderTest, IndividualDataAreReadOnlyAfterTheList) {
    const std::string missingIs = (dir_.Path() / "missing-is.xml").string();
    WriteFile(dir_.Path() / "perech.xml",
              ListDocument(InitialList(EnterpriseElement(Subdivision(kNamedList + Position({}))))));

    EnterpriseList enterprises;
    auto withoutList = std::make_unique<Enterprise>();
    withoutList->registrationNumber = kRegNum;
    withoutList->individualDataFiles = {missingIs};
    enterprises.push_back(std::move(withoutList));
    auto withList = std::make_unique<Enterprise>();
    withList->registrationNumber = kRegNum;
    withList->listFile = (dir_.Path() / "perech.xml").string();
    withList->individualDataFiles = {missingIs};
    enterprises.push_back(std::move(withList));

    // The enterprise without a List is passed over whole, its individual data
    // included; the other reads its List and then fails on its individual data.
    try {
        ReadEnterprises(enterprises, 2010);
        ADD_FAILURE() << "the individual data were not read";
    } catch (const RunFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find(missingIs), std::string::npos) << failure.what();
    }
    EXPECT_TRUE(enterprises[0]->positions.empty());
    EXPECT_TRUE(enterprises[0]->beneficiaries.empty());
    EXPECT_EQ(enterprises[1]->positions.size(), 1u);
    EXPECT_EQ(enterprises[1]->beneficiaries.size(), 1u);
}

// Workers' nodes are freed as they are read; an enterprise element may still
// stand anywhere, even inside a worker of another, and is read after it. Its
// workers are many, so that the nodes freed would span whole pages of memory.
TEST_F(ListReaderTest, AnEnterpriseInsideAWorkerIsReadAfterThatWorker) {
    // Numbers "100-000-N 00", with N three digits for every count used here, each worker with 20
    // one-day January periods.
    auto workers = [](int first, int count) {
        std::string list;
        for (int n = first; n < first + count; ++n) {
            std::string periods;
            for (int day = 1; day <= 20; ++day) {
                const std::string date = (day < 10 ? "0" : "") + std::to_string(day) + ".01.2010";
                periods += El("ПериодРаботы", Attr("ДатаНач", date) + Attr("ДатаКон", date),
                              El("ОснованиеЛьготы", {}, "27-1"));
            }
            list += El("Работник", Attr("СтраховойНомер", "100-000-" + std::to_string(n) + " 00"),
                       periods);
        }
        return list;
    };
    const std::string inner =
        EnterpriseElement(Subdivision(El("ПоименныйСписок", {}, workers(300, 200))));
    const std::string outerWorker = El("Работник", Attr("СтраховойНомер", "100-000-001 00"), inner);
    // The outer list's first worker holds the inner enterprise element instead of periods; it
    // comes first, then the outer 500–699 (indexes 1–200), then the inner 300–499 (201–400), 1 +
    // 200 + 200 = 401 in all.
    const Enterprise& enterprise =
        ReadBody(Subdivision(El("ПоименныйСписок", {}, outerWorker + workers(500, 200))));

    ASSERT_EQ(enterprise.beneficiaries.size(), 401u);
    EXPECT_EQ(enterprise.beneficiaries[0]->insuranceNumber, "100-000-001 00");
    EXPECT_EQ(enterprise.beneficiaries[1]->insuranceNumber, "100-000-500 00");
    EXPECT_EQ(enterprise.beneficiaries[201]->insuranceNumber, "100-000-300 00");
    EXPECT_EQ(enterprise.beneficiaries[400]->periods.size(), 20u);
}

// --- Failures ---------------------------------------------------------------

TEST_F(ListReaderTest, FailuresNameTheFileTheItemAndTheValue) {
    struct Case {
        const char* name;
        std::string document;
        std::vector<std::string> named;
    };
    auto body = [](const std::string& b) {
        return ListDocument(InitialList(EnterpriseElement(b)));
    };
    auto worker = [](const std::string& attrs, const std::string& periods = {}) {
        return Subdivision(El("ПоименныйСписок", {}, El("Работник", attrs, periods)));
    };
    const std::string number = Attr("СтраховойНомер", "123-456-789 01");
    auto worked = [&](const std::string& content) {
        return worker(number, El("ПериодРаботы",
                                 Attr("ДатаНач", "01.01.2010") + Attr("ДатаКон", "31.01.2010"),
                                 El("ФактическиОтработано", {}, content)));
    };
    // Items are named with their element name and number among their like, counted from 1
    // ("Позиция №2"), then the attribute or child and the value in double quotes; a missing value
    // has no value to quote. Enterprise elements are counted across the whole document, the second
    // Перечень's one being №2. A document that does not load, one with a DOCTYPE included, gives
    // "не загружается".
    const std::vector<Case> cases = {
        {"season start not a date",
         body(El("ОтопительныйСезон", Attr("ДатаНач", "31.02.2010"))),
         {"ОтопительныйСезон №1", "ДатаНач", "\"31.02.2010\""}},
        {"navigation end not a date",
         body(El("НавигационныйПериод") + El("НавигационныйПериод", Attr("ДатаКон", "2010-12-31"))),
         {"НавигационныйПериод №2", "ДатаКон", "\"2010-12-31\""}},
        {"position start not a date",
         body(Subdivision(Position({}) + Position({Attr("ДатаНач", "1.1.10")}))),
         {"Подразделение №1", "Позиция №2", "ДатаНач", "\"1.1.10\""}},
        {"position end not a date",
         body(Subdivision("") + Subdivision(Position({Attr("ДатаКон", "32.01.2010")}))),
         {"Подразделение №2", "Позиция №1", "ДатаКон", "\"32.01.2010\""}},
        {"position without a start",
         body(Subdivision(Position({Attr("ДатаКон", "31.12.2010")}))),
         {"Позиция №1", "ДатаНач"}},
        {"enterprise without a number",
         ListDocument(InitialList(EnterpriseElement("")) + El("Перечень", {}, El("Предприятие"))),
         {"Предприятие №2", "РегНомер"}},
        {"worker without an insurance number",
         body(worker(Attr("Фамилия", "Иванов"))),
         {"Работник №1", "СтраховойНомер"}},
        {"insurance number too short",
         body(worker(Attr("СтраховойНомер", "123-456-789"))),
         {"Работник №1", "СтраховойНомер", "\"123-456-789\""}},
        {"months not an integer",
         body(worked(El("Месяцев", {}, "три"))),
         {"Работник №1", "ПериодРаботы №1", "Месяцев", "\"три\""}},
        {"days not an integer",
         body(worked(El("Дней", {}, "1.5"))),
         {"ПериодРаботы №1", "Дней", "\"1.5\""}},
        {"not well-formed", "<ФайлПФР><Перечень>", {"не загружается"}},
        {"a DOCTYPE", "<!DOCTYPE a><ФайлПФР/>", {"не загружается"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = FailureOf(c.document);
        // Every failure also names the List file.
        EXPECT_NE(message.find(path_.string()), std::string::npos) << message;
        for (const auto& part : c.named) {
            EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;
        }
    }
}

TEST_F(ListReaderTest, ListFileThatIsGoneEndsTheRun) {
    EnterpriseList enterprises;
    auto enterprise = std::make_unique<Enterprise>();
    enterprise->registrationNumber = kRegNum;
    enterprise->listFile = (dir_.Path() / "gone.xml").string();
    enterprises.push_back(std::move(enterprise));
    try {
        ReadEnterprises(enterprises, 2010);
        ADD_FAILURE() << "no failure";
    } catch (const RunFailure& failure) {
        // A List file that cannot be opened ends the run, with its name in the message.
        EXPECT_NE(std::string(failure.what()).find("gone.xml"), std::string::npos);
    }
}

TEST_F(ListReaderTest, WhatWasReadBeforeAFailureStays) {
    // Month 13 makes the second position's start unreadable.
    Pos bad{Attr("ДатаНач", "01.13.2010")};
    EXPECT_THROW(ReadBody(El("ОтопительныйСезон", Attr("ДатаНач", "01.01.2009")) +
                          Subdivision(kNamedList + Position({}) + Position(bad))),
                 RunFailure);
    // Read threw, so the enterprise is taken from the fixture's list: the season warning, the
    // first position and the beneficiary read before the failure are kept.
    const Enterprise& enterprise = *enterprises_.front();
    EXPECT_EQ(enterprise.messages.size(), 1u);
    EXPECT_EQ(enterprise.positions.size(), 1u);
    EXPECT_EQ(enterprise.beneficiaries.size(), 1u);
}

// --- Basis text -------------------------------------------------------------

TEST(JoinBasisCodesTest, DistinctCodesSortedIgnoringLetterCase) {
    struct Case {
        std::vector<std::string> codes;
        std::string joined;
    };
    // Codes are made distinct and sorted ignoring letter case ("б" before "В", "a" before "B"),
    // codes equal when case is ignored keep code-point order ("A" before "a"), and empty codes
    // count as one empty entry, which sorts first: ",27-1". No codes give "".
    const std::vector<Case> cases = {
        {{}, ""},
        {{"27-1"}, "27-1"},
        {{"28-ПДРК", "28-ГД", "28-ПДРК"}, "28-ГД,28-ПДРК"},
        {{"В", "б"}, "б,В"},
        {{"a", "B"}, "a,B"},
        {{"a", "A"}, "A,a"},  // same letters: code point order
        {{"27-1", "", "27-1", ""}, ",27-1"},
    };
    for (const auto& c : cases) {
        std::string content;
        for (const auto& code : c.codes) content += El("ОснованиеЛьготы", {}, code);
        // Other children are no part of the basis.
        content += El("ПозицияСписка", {}, "Z");
        // The root is the Позиция, whose ОснованиеЛьготы children alone make the text.
        XmlDocument document = ParseXmlBytes(El("Позиция", {}, content));
        EXPECT_EQ(JoinBasisCodes(document.Root()), c.joined) << c.joined;
    }
}

}  // namespace
}  // namespace veltran
