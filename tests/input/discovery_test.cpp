/*
 * Tests how input files are found: listing a directory's xml entries, finding an enterprise by
 * registration number, gathering individual-data files into enterprises by year and data kind, and
 * attaching List files to those enterprises. Helpers build the XML texts (IsXml, ListXml), wrap
 * each discovery call with an optional progress recorder and a throwaway skipped-file list, and
 * build enterprise collections. The result of FindIndividualDataFiles is what FindListFiles is
 * then given, the order the shared-directory and failure tests follow. The last tests provoke
 * system failures through pugixml's allocator, an injected fault hook, a lowered descriptor limit
 * and a file lease, and expect a SystemFailure naming the file or directory, while a refused
 * permission only skips the file.
 */
#include "input/discovery.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <pugixml.hpp>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "input/input_faults_testing.h"
#include "input/xml_load.h"
#include "records/failure.h"
#include "records/system_error.h"
#include "support/test_support.h"

namespace veltran {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

// The reporting year most tests ask for; it equals IsXml's default period "2010", so an unchanged
// file qualifies for it.
constexpr int kYear = 2010;

// An individual-data file; each field can be changed or left out.
struct IsXml {
    // An unset optional leaves its element out of Build's text, while an empty string still writes
    // the element with no content; the tests tell these apart, as with "no year" and "empty year".
    std::optional<std::string> regNum = "063-001-000001";
    std::optional<std::string> name = "ООО Ромашка";
    bool hasPack = true;
    std::optional<std::string> correction;
    std::optional<std::string> period = "2010";
    std::optional<std::string> type = "ИСХОДНАЯ";
    // Appended as raw text after the first pack inside ОПИСЬ_СЗВ-4, so a test can add further
    // packs or even a stray second registration number there.
    std::string laterPacks;  // packs after the first one
    // Controls the single ИС_СЗВ-4-1 record; without it the file is taken by neither mode.
    bool hasRecord = true;

    // Writes everything in one fixed order: a UTF-8 declaration, the inventory with number and
    // name, the СЗВ-4 inventory holding the first pack (correction kind, period, type) and then
    // laterPacks, and last the individual record.
    std::string Build() const {
        std::string x =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ФайлПФР><ПачкаВходящихДокументов>";
        x += "<ВХОДЯЩАЯ_ОПИСЬ>";
        if (regNum) x += "<РегистрационныйНомер>" + *regNum + "</РегистрационныйНомер>";
        if (name) x += "<НаименованиеОрганизации>" + *name + "</НаименованиеОрганизации>";
        x += "</ВХОДЯЩАЯ_ОПИСЬ><ОПИСЬ_СЗВ-4>";
        if (hasPack) {
            x += "<ПачкаСЗВ4>";
            if (correction) x += "<ВидКорректировки>" + *correction + "</ВидКорректировки>";
            if (period) x += "<РасчетныйПериод>" + *period + "</РасчетныйПериод>";
            if (type) x += "<ТипСведений>" + *type + "</ТипСведений>";
            x += "</ПачкаСЗВ4>";
        }
        x += laterPacks + "</ОПИСЬ_СЗВ-4>";
        if (hasRecord) x += "<ИС_СЗВ-4-1><НомерВпачке>1</НомерВпачке></ИС_СЗВ-4-1>";
        return x + "</ПачкаВходящихДокументов></ФайлПФР>";
    }
};

// A default file that differs only in its registration number and organisation name, for the
// grouping tests.
IsXml OfNumber(std::string regNum, std::string name = "ООО Ромашка") {
    IsXml file;
    file.regNum = std::move(regNum);
    file.name = std::move(name);
    return file;
}

// List file with one "Перечень" per (number, type).
std::string ListXml(const std::vector<std::pair<std::string, std::string>>& lists) {
    // Each List becomes a direct child of the root, with no XML declaration; {{"R", "ИСХОДНЫЙ"}}
    // gives <ФайлПФР><Перечень Тип="ИСХОДНЫЙ"><Предприятие РегНомер="R"/></Перечень></ФайлПФР>.
    std::string x = "<ФайлПФР>";
    for (const auto& [regNum, type] : lists) {
        x += "<Перечень Тип=\"" + type + "\"><Предприятие РегНомер=\"" + regNum + "\"/></Перечень>";
    }
    return x + "</ФайлПФР>";
}

// Expected paths are the directory as given joined with the entry name, the form in which the
// results are compared.
std::string PathText(const fs::path& dir, const std::string& name) {
    return (dir / name).string();
}

// One progress report flattened into plain values, so a whole sequence of reports can be compared
// with == in one EXPECT_EQ.
struct ProgressCall {
    int min, max, pos;
    std::string text;
    bool operator==(const ProgressCall&) const = default;
};

// Lets gtest print a differing sequence of reports readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const ProgressCall& c) {
    return out << "(" << c.min << ", " << c.max << ", " << c.pos << ", \"" << c.text << "\")";
}

// With a null vector the callback is left empty, so discovery runs with no progress callback at
// all; otherwise every report is appended in the order it arrives.
ProgressCallback RecordInto(std::vector<ProgressCall>* calls) {
    if (!calls) return {};
    return [calls](const Progress& p) { calls->push_back({p.min, p.max, p.position, p.text}); };
}

// Runs discovery in Initial mode; skipped files go to the caller's vector when one is given, else
// into a local one thrown away on return.
std::optional<EnterpriseList> FindInitial(const std::string& regNum, const fs::path& dir, int year,
                                          std::vector<ProgressCall>* calls = nullptr,
                                          std::vector<SkippedFile>* skipped = nullptr) {
    // Lives until the call returns, which is as long as discovery holds the reference.
    std::vector<SkippedFile> ignored;
    return FindIndividualDataFiles(regNum, dir, year, DataKind::Initial, RecordInto(calls),
                                   skipped ? *skipped : ignored);
}

// Runs discovery in CorrectivePension mode; skipped files are always discarded here.
std::optional<EnterpriseList> FindKorrPens(const std::string& regNum, const fs::path& dir, int year,
                                           std::vector<ProgressCall>* calls = nullptr) {
    std::vector<SkippedFile> ignored;
    return FindIndividualDataFiles(regNum, dir, year, DataKind::CorrectivePension,
                                   RecordInto(calls), ignored);
}

// The year is fixed at 2010, the same value as kYear.
void FindLists(EnterpriseList& enterprises, const fs::path& dir,
               std::vector<ProgressCall>* calls = nullptr,
               std::vector<SkippedFile>* skipped = nullptr) {
    std::vector<SkippedFile> ignored;
    FindListFiles(enterprises, dir, 2010, RecordInto(calls), skipped ? *skipped : ignored);
}

// Enterprises carry only their registration numbers, in the given order; repeated numbers give
// separate entries.
EnterpriseList Enterprises(const std::vector<std::string>& regNums) {
    EnterpriseList list;
    for (const std::string& regNum : regNums) {
        list.push_back(std::make_unique<Enterprise>());
        list.back()->registrationNumber = regNum;
    }
    return list;
}

// --- Listing ------------------------------------------------------------------

TEST(ListXmlFiles, AnyCaseDirectoriesIncludedSortedByBytes) {
    // The extension is matched in any letter case but must be exactly ".xml", so ".xml" itself
    // counts while "x.xmlx", "xml" and "axml" do not; a directory named dir.xml is listed too, but
    // nothing inside "sub" is. Byte order puts uppercase ASCII before lowercase and the UTF-8
    // Cyrillic "Б.xml" last.
    TempDir dir;
    for (const char* name :
         {"b.XML", "a.xml", "C.Xml", "Z.xml", "Б.xml", ".xml", "x.xmlx", "x.txt", "xml", "axml"}) {
        WriteFile(dir.Path() / name, "<a/>");
    }
    fs::create_directory(dir.Path() / "dir.xml");
    fs::create_directory(dir.Path() / "sub");
    WriteFile(dir.Path() / "sub" / "inner.xml", "<a/>");

    // The leftover entry checks that the names replace the vector's contents rather than being
    // appended.
    std::vector<std::string> names{"left over"};
    EXPECT_TRUE(ListXmlFiles(dir.Path(), names));
    EXPECT_EQ(names, (std::vector<std::string>{".xml", "C.Xml", "Z.xml", "a.xml", "b.XML",
                                               "dir.xml", "Б.xml"}));
}

// A missing directory, an empty one, one with no xml entry and a plain file path all give false
// and an emptied list.
TEST(ListXmlFiles, MissingAndEmptyDirectoriesAreTheSame) {
    TempDir dir;
    WriteFile(dir.Sub("other") / "a.txt", "x");
    for (const fs::path& path : {dir.Path() / "missing", dir.Sub("empty"), dir.Path() / "other",
                                 dir.Path() / "other" / "a.txt"}) {
        std::vector<std::string> names{"left over"};
        EXPECT_FALSE(ListXmlFiles(path, names)) << path;
        EXPECT_TRUE(names.empty()) << path;
    }
}

TEST(FindEnterprise, ExactFirstMatchOnly) {
    // "063-001-000001" appears at both index 0 and index 2; the first one must be returned.
    // Matching is exact: other separators, a shorter prefix and the empty string find nothing, and
    // an empty list gives null.
    EnterpriseList list = Enterprises({"063-001-000001", "063-001-000002", "063-001-000001"});
    EXPECT_EQ(FindEnterprise("063-001-000001", list), list[0].get());
    EXPECT_EQ(FindEnterprise("063-001-000002", list), list[1].get());
    EXPECT_EQ(FindEnterprise("063 001 000001", list), nullptr);
    EXPECT_EQ(FindEnterprise("063-001-00000", list), nullptr);
    EXPECT_EQ(FindEnterprise("", list), nullptr);
    EXPECT_EQ(FindEnterprise("063-001-000001", EnterpriseList{}), nullptr);
}

// --- Individual-data files ----------------------------------------------------

// Which of the two modes takes a file, one file alone in the directory.
TEST(FindIndividualDataFiles, QualificationOfOneFile) {
    // Each case changes a default file and says which of the two modes must take it.
    struct Case {
        const char* label;
        std::function<void(IsXml&)> change;
        bool initial;   // taken by FindIndividualDataFiles
        bool korrPens;  // taken by FindCorrectivePensionFiles
    };
    // Together the cases show the rules: Initial takes type ИСХОДНАЯ with no, empty or blank
    // correction kind; CorrectivePension takes type ПЕНСИОННАЯ, a КОРРЕКТИРУЮЩАЯ pack of initial
    // data, or an ОТМЕНЯЮЩАЯ pack of pension data. Values are trimmed but compared in exact letter
    // case, the year must parse as a whole number, and only the first pack is examined.
    const std::vector<Case> cases = {
        {"initial data", [](IsXml&) {}, true, false},
        {"pension data", [](IsXml& f) { f.type = "ПЕНСИОННАЯ"; }, false, true},
        {"corrective pack of initial data", [](IsXml& f) { f.correction = "КОРРЕКТИРУЮЩАЯ"; },
         false, true},
        {"cancelling pack of pension data",
         [](IsXml& f) {
             f.correction = "ОТМЕНЯЮЩАЯ";
             f.type = "ПЕНСИОННАЯ";
         },
         false, true},
        {"cancelling pack of initial data", [](IsXml& f) { f.correction = "ОТМЕНЯЮЩАЯ"; }, false,
         false},
        {"empty correction kind", [](IsXml& f) { f.correction = ""; }, true, false},
        {"blank correction kind", [](IsXml& f) { f.correction = " \n "; }, true, false},
        {"type in other letter case", [](IsXml& f) { f.type = "исходная"; }, false, false},
        {"corrective kind in other letter case", [](IsXml& f) { f.correction = "корректирующая"; },
         false, false},
        {"type with blanks around", [](IsXml& f) { f.type = " ИСХОДНАЯ\n"; }, true, false},
        {"other year", [](IsXml& f) { f.period = "2009"; }, false, false},
        {"year with blanks around", [](IsXml& f) { f.period = " 2010 "; }, true, false},
        {"year with a sign", [](IsXml& f) { f.period = "+2010"; }, true, false},
        {"year not a whole number", [](IsXml& f) { f.period = "2010.0"; }, false, false},
        {"year not a number", [](IsXml& f) { f.period = "год"; }, false, false},
        {"empty year", [](IsXml& f) { f.period = ""; }, false, false},
        {"no year", [](IsXml& f) { f.period.reset(); }, false, false},
        {"no type", [](IsXml& f) { f.type.reset(); }, false, false},
        {"corrective pack without type",
         [](IsXml& f) {
             f.type.reset();
             f.correction = "КОРРЕКТИРУЮЩАЯ";
         },
         false, false},
        {"no pack", [](IsXml& f) { f.hasPack = false; }, false, false},
        {"no individual record", [](IsXml& f) { f.hasRecord = false; }, false, false},
        {"no registration number", [](IsXml& f) { f.regNum.reset(); }, false, false},
        {"no organisation name", [](IsXml& f) { f.name.reset(); }, false, false},
        {"first pack of another year decides",
         [](IsXml& f) {
             f.period = "2009";
             f.laterPacks =
                 "<ПачкаСЗВ4><РасчетныйПериод>2010</РасчетныйПериод>"
                 "<ТипСведений>ИСХОДНАЯ</ТипСведений></ПачкаСЗВ4>";
         },
         false, false},
        {"later pack of another year is not looked at",
         [](IsXml& f) {
             f.laterPacks =
                 "<ПачкаСЗВ4><РасчетныйПериод>2009</РасчетныйПериод>"
                 "<ВидКорректировки>КОРРЕКТИРУЮЩАЯ</ВидКорректировки></ПачкаСЗВ4>";
         },
         true, false},
    };
    // Each case gets a fresh directory holding just this file; an empty registration number means
    // files of any number are gathered.
    for (const Case& c : cases) {
        IsXml file;
        c.change(file);
        TempDir dir;
        WriteFile(dir.Path() / "is.xml", file.Build());
        std::optional<EnterpriseList> initial = FindInitial("", dir.Path(), kYear);
        std::optional<EnterpriseList> korrPens = FindKorrPens("", dir.Path(), kYear);
        // One xml entry is present, so both modes must return a collection; only its size depends
        // on the case.
        ASSERT_TRUE(initial && korrPens) << c.label;
        EXPECT_EQ(initial->size(), c.initial ? 1u : 0u) << c.label;
        EXPECT_EQ(korrPens->size(), c.korrPens ? 1u : 0u) << c.label;
    }
}

// An empty year counts as 0, a year that is not a number skips the file.
TEST(FindIndividualDataFiles, EmptyYearIsZeroButABadOneIsNot) {
    // With year 0 asked for, "" and "0" are taken, while "год" and a number too long to fit are
    // passed over rather than read as 0.
    for (const auto& [period, taken] : std::vector<std::pair<std::string, bool>>{
             {"", true}, {"0", true}, {"год", false}, {"99999999999", false}}) {
        IsXml file;
        file.period = period;
        TempDir dir;
        WriteFile(dir.Path() / "is.xml", file.Build());
        // Dereferenced directly because the single xml entry guarantees a collection.
        EXPECT_EQ(FindInitial("", dir.Path(), 0)->size(), taken ? 1u : 0u) << period;
    }
}

// Files 1 and 3 share "A" and join one enterprise named from the first file met; "a" differs only
// in letter case and still makes its own. Enterprises come in the order their first file is met,
// the files being visited in sorted name order.
TEST(FindIndividualDataFiles, WithoutRunNumberFilesAreGroupedInOrderOfFirstMeeting) {
    TempDir dir;
    WriteFile(dir.Path() / "1.xml", OfNumber("A", "Первое А").Build());
    WriteFile(dir.Path() / "2.xml", OfNumber("B", "Б").Build());
    WriteFile(dir.Path() / "3.xml", OfNumber("A", "Второе А").Build());
    WriteFile(dir.Path() / "4.xml", OfNumber("a").Build());

    std::optional<EnterpriseList> found = FindInitial("", dir.Path(), kYear);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 3u);
    const Enterprise& a = *(*found)[0];
    EXPECT_EQ(a.registrationNumber, "A");
    EXPECT_EQ(a.name, "Первое А");
    EXPECT_EQ(a.individualDataFiles, (std::vector<std::string>{PathText(dir.Path(), "1.xml"),
                                                               PathText(dir.Path(), "3.xml")}));
    EXPECT_EQ((*found)[1]->registrationNumber, "B");
    EXPECT_EQ((*found)[1]->individualDataFiles,
              std::vector<std::string>{PathText(dir.Path(), "2.xml")});
    EXPECT_EQ((*found)[2]->registrationNumber, "a");
    // Nothing else is filled by discovery.
    EXPECT_TRUE(a.listFile.empty());
    EXPECT_FALSE(a.secondListFound);
    EXPECT_TRUE(a.positions.empty() && a.beneficiaries.empty() && a.insuredPersons.empty());
    EXPECT_TRUE(a.messages.empty());
}

// With run number "A", only files whose trimmed number equals "A" are gathered: " A " qualifies,
// while "A-" and "B" do not.
TEST(FindIndividualDataFiles, WithRunNumberOnlyItsFilesMakeOneEnterprise) {
    TempDir dir;
    WriteFile(dir.Path() / "1.xml", OfNumber("B").Build());
    WriteFile(dir.Path() / "2.xml", OfNumber("A", "Первое").Build());
    WriteFile(dir.Path() / "3.xml", OfNumber(" A ", "Второе").Build());  // blanks are trimmed
    WriteFile(dir.Path() / "4.xml", OfNumber("A-").Build());

    // Every file here is initial data, so the corrective mode finds nothing even for the matching
    // number.
    std::optional<EnterpriseList> found = FindKorrPens("A", dir.Path(), kYear);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->empty());  // initial data only

    found = FindInitial("A", dir.Path(), kYear);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ((*found)[0]->registrationNumber, "A");
    EXPECT_EQ((*found)[0]->name, "Первое");
    EXPECT_EQ(
        (*found)[0]->individualDataFiles,
        (std::vector<std::string>{PathText(dir.Path(), "2.xml"), PathText(dir.Path(), "3.xml")}));

    // A run number with no files gives an empty collection, not an absent one.
    EXPECT_TRUE(FindInitial("C", dir.Path(), kYear)->empty());
}

// The second registration number, placed inside the СЗВ-4 inventory, is ignored: the file is
// placed by the first one in document order.
TEST(FindIndividualDataFiles, FirstRegistrationNumberOfTheFilePlacesIt) {
    IsXml file = OfNumber("A");
    file.laterPacks = "<РегистрационныйНомер>B</РегистрационныйНомер>";
    TempDir dir;
    WriteFile(dir.Path() / "is.xml", file.Build());
    std::optional<EnterpriseList> found = FindInitial("B", dir.Path(), kYear);
    EXPECT_TRUE(found && found->empty());
    found = FindInitial("", dir.Path(), kYear);
    ASSERT_TRUE(found && found->size() == 1u);
    EXPECT_EQ((*found)[0]->registrationNumber, "A");
}

// No collection is returned only when there is no xml entry at all, whether the directory is
// missing or empty.
TEST(FindIndividualDataFiles, NoCollectionOnlyWithoutXmlEntries) {
    TempDir dir;
    EXPECT_FALSE(FindInitial("", dir.Path() / "missing", kYear));
    EXPECT_FALSE(FindKorrPens("", dir.Sub("empty"), kYear));

    // List files only: no individual record, so an empty collection.
    WriteFile(dir.Path() / "list.xml", ListXml({{"063-001-000001", "ИСХОДНЫЙ"}}));
    std::optional<EnterpriseList> found = FindInitial("", dir.Path(), kYear);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->empty());
}

// a.xml is a directory, b.xml is cut off after 200 bytes, c.xml has a DOCTYPE, d.XML is
// windows-1251 text and e.txt is not an xml entry; only d.XML is taken, with its name decoded to
// UTF-8.
TEST(FindIndividualDataFiles, BadFilesAreSkippedAndEveryFileReported) {
    TempDir dir;
    fs::create_directory(dir.Path() / "a.xml");
    WriteFile(dir.Path() / "b.xml", IsXml().Build().substr(0, 200));
    WriteFile(dir.Path() / "c.xml", "<!DOCTYPE a><a/>");
    IsXml cp1251 = OfNumber("063-001-000001", "Ёлка");
    std::string bytes = cp1251.Build();
    // The declaration is changed before conversion so that it names the encoding the bytes are
    // then written in.
    bytes.replace(bytes.find("UTF-8"), 5, "windows-1251");
    WriteFile(dir.Path() / "d.XML", test::ToWindows1251(bytes));
    WriteFile(dir.Path() / "e.txt", IsXml().Build());

    std::vector<ProgressCall> calls;
    std::optional<EnterpriseList> found = FindInitial("", dir.Path(), kYear, &calls);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ((*found)[0]->name, "Ёлка");
    EXPECT_EQ((*found)[0]->individualDataFiles,
              std::vector<std::string>{PathText(dir.Path(), "d.XML")});
    // The first report comes once listing is done, with an empty range; then each xml entry is
    // reported before it is examined, with max the entry count 4 and pos its index. e.txt is never
    // reported.
    EXPECT_EQ(calls, (std::vector<ProgressCall>{{0, 0, 0, "Найдены xml-файлы"},
                                                {0, 4, 0, "Поиск ИС: a.xml"},
                                                {0, 4, 1, "Поиск ИС: b.xml"},
                                                {0, 4, 2, "Поиск ИС: c.xml"},
                                                {0, 4, 3, "Поиск ИС: d.XML"}}));

    // A missing directory yields no report at all, not even the first one.
    calls.clear();
    EXPECT_FALSE(FindKorrPens("", dir.Path() / "missing", kYear, &calls));
    EXPECT_TRUE(calls.empty());
}

// --- List files ---------------------------------------------------------------

TEST(FindListFiles, FirstInitialListWinsAndASecondIsNoted) {
    // R1 is listed in both files and R3 twice in b.xml alone; a repeat in the same file also sets
    // secondListFound, while the first file met stays chosen. R4 is never listed and keeps an
    // empty path.
    TempDir dir;
    WriteFile(dir.Path() / "a.xml", ListXml({{"R1", "ИСХОДНЫЙ"}, {"R2", "ИСХОДНЫЙ"}}));
    WriteFile(dir.Path() / "b.xml",
              ListXml({{"R1", "ИСХОДНЫЙ"}, {"R3", "ИСХОДНЫЙ"}, {"R3", "ИСХОДНЫЙ"}}));
    EnterpriseList list = Enterprises({"R1", "R2", "R3", "R4"});
    FindLists(list, dir.Path());
    EXPECT_EQ(list[0]->listFile, PathText(dir.Path(), "a.xml"));
    EXPECT_TRUE(list[0]->secondListFound);
    EXPECT_EQ(list[1]->listFile, PathText(dir.Path(), "a.xml"));
    EXPECT_FALSE(list[1]->secondListFound);
    EXPECT_EQ(list[2]->listFile, PathText(dir.Path(), "b.xml"));
    EXPECT_TRUE(list[2]->secondListFound);
    EXPECT_EQ(list[3]->listFile, "");
    EXPECT_FALSE(list[3]->secondListFound);
    for (const auto& enterprise : list) EXPECT_TRUE(enterprise->messages.empty());
}

// One List file against one enterprise "R".
TEST(FindListFiles, WhatOneFileDoes) {
    // chosen says whether the file becomes the enterprise's List file; blueMessages is how many
    // warnings it must add, all of one text.
    struct Case {
        const char* label;
        std::string xml;
        bool chosen;
        int blueMessages;
    };
    // A lone List element with no enclosing root, used either as the whole document or embedded in
    // a larger one.
    const std::string listR = "<Перечень Тип=\"ИСХОДНЫЙ\"><Предприятие РегНомер=\"R\"/></Перечень>";
    // The cases show the rules: only an ИСХОДНЫЙ List chooses the file, and each КОРРЕКТИРУЮЩИЙ
    // one for the enterprise adds a warning; types and numbers are trimmed but case-sensitive;
    // Lists are found at any depth below the root but not as the root; the number comes from the
    // first child element of any name; and an empty List, a comment first, or a missing number or
    // type met before a match gives up the whole file.
    const std::vector<Case> cases = {
        {"initial", ListXml({{"R", "ИСХОДНЫЙ"}}), true, 0},
        {"other number", ListXml({{"R2", "ИСХОДНЫЙ"}, {"r", "ИСХОДНЫЙ"}}), false, 0},
        {"corrective", ListXml({{"R", "КОРРЕКТИРУЮЩИЙ"}}), false, 1},
        {"corrective twice and initial",
         ListXml({{"R", "КОРРЕКТИРУЮЩИЙ"}, {"R", "ИСХОДНЫЙ"}, {"R", "КОРРЕКТИРУЮЩИЙ"}}), true, 2},
        {"type in other letter case", ListXml({{"R", "исходный"}, {"R", "Корректирующий"}}), false,
         0},
        {"blanks around the values are not part of them", ListXml({{" R ", " ИСХОДНЫЙ "}}), true,
         0},
        {"root element is not examined", listR, false, 0},
        {"individual-data file", IsXml().Build(), false, 0},
        {"number read from the first child only",
         "<Ф><Перечень Тип=\"ИСХОДНЫЙ\"><Другой РегНомер=\"X\"/><Предприятие РегНомер=\"R\"/>"
         "</Перечень></Ф>",
         false, 0},
        {"first child of any name",
         "<Ф><Перечень Тип=\"ИСХОДНЫЙ\"><Другой РегНомер=\"R\"/></Перечень></Ф>", true, 0},
        {"nested deep", "<Ф><x><y>" + listR + "</y></x></Ф>", true, 0},
        {"empty List before a matching one gives up the file",
         "<Ф><Перечень Тип=\"ИСХОДНЫЙ\"/>" + listR + "</Ф>", false, 0},
        {"comment first gives up the file",
         "<Ф><Перечень Тип=\"ИСХОДНЫЙ\"><!-- R --><Предприятие РегНомер=\"R\"/></Перечень>" +
             listR + "</Ф>",
         false, 0},
        {"no number gives up the file",
         "<Ф><Перечень Тип=\"ИСХОДНЫЙ\"><Предприятие/></Перечень>" + listR + "</Ф>", false, 0},
        {"no type gives up the file",
         "<Ф><Перечень><Предприятие РегНомер=\"Q\"/></Перечень>" + listR + "</Ф>", false, 0},
        {"a broken List after the match keeps the match",
         "<Ф>" + listR + "<Перечень Тип=\"ИСХОДНЫЙ\"/></Ф>", true, 0},
        {"not well-formed", listR.substr(0, 40), false, 0},
    };
    // Each case has a fresh directory holding the one file and a single enterprise "R".
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.Path() / "k.xml", c.xml);
        EnterpriseList list = Enterprises({"R"});
        FindLists(list, dir.Path());
        EXPECT_EQ(list[0]->listFile, c.chosen ? PathText(dir.Path(), "k.xml") : "") << c.label;
        EXPECT_FALSE(list[0]->secondListFound) << c.label;
        ASSERT_EQ(list[0]->messages.size(), static_cast<std::size_t>(c.blueMessages)) << c.label;
        // Every warning is at Warning level and names the file by its entry name, not by its full
        // path.
        for (const Message& e : list[0]->messages) {
            EXPECT_EQ(e.level, MessageLevel::Warning);
            EXPECT_EQ(e.text, "Внимание! КОРРЕКТИРУЮЩИЙ тип Перечня! k.xml");
        }
    }
}

// A broken List ends the file while the first enterprise is being looked at,
// so later enterprises see nothing of that file, and the next file still counts.
TEST(FindListFiles, BrokenListEndsTheFileForEveryLaterEnterprise) {
    // a.xml lists R1 and R2 and then a broken List; R1 keeps its match, but the break ends the
    // file before R2 is looked at, so R2 gets b.xml with one warning, and a.xml does not count as
    // its earlier List.
    TempDir dir;
    WriteFile(dir.Path() / "a.xml", "<Ф>" + ListXml({{"R1", "ИСХОДНЫЙ"}, {"R2", "ИСХОДНЫЙ"}}) +
                                        "<Перечень Тип=\"ИСХОДНЫЙ\"/></Ф>");
    WriteFile(dir.Path() / "b.xml", ListXml({{"R2", "КОРРЕКТИРУЮЩИЙ"}, {"R2", "ИСХОДНЫЙ"}}));
    EnterpriseList list = Enterprises({"R1", "R2"});
    std::vector<ProgressCall> calls;
    FindLists(list, dir.Path(), &calls);
    EXPECT_EQ(list[0]->listFile, PathText(dir.Path(), "a.xml"));
    EXPECT_EQ(list[1]->listFile, PathText(dir.Path(), "b.xml"));
    EXPECT_FALSE(list[1]->secondListFound);
    ASSERT_EQ(list[1]->messages.size(), 1u);
    EXPECT_EQ(list[1]->messages[0].text, "Внимание! КОРРЕКТИРУЮЩИЙ тип Перечня! b.xml");
    // Progress is reported once per file, not once per enterprise.
    EXPECT_EQ(calls, (std::vector<ProgressCall>{{0, 0, 0, "Найдены xml-файлы"},
                                                {0, 2, 0, "Поиск Перечня: a.xml"},
                                                {0, 2, 1, "Поиск Перечня: b.xml"}}));
}

// One directory holds an individual-data file, a directory named 2.xml and a List; all three
// entries are counted and reported in the List search, giving four reports ending at position 2 of
// 3.
TEST(FindListFiles, SharedDirectoryAndMissingDirectory) {
    TempDir dir;
    WriteFile(dir.Path() / "1.xml", OfNumber("R").Build());
    fs::create_directory(dir.Path() / "2.xml");
    WriteFile(dir.Path() / "3.xml", ListXml({{"R", "ИСХОДНЫЙ"}}));

    std::optional<EnterpriseList> found = FindInitial("", dir.Path(), kYear);
    ASSERT_TRUE(found && found->size() == 1u);
    std::vector<ProgressCall> calls;
    FindLists(*found, dir.Path(), &calls);
    EXPECT_EQ((*found)[0]->listFile, PathText(dir.Path(), "3.xml"));
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls.back(), (ProgressCall{0, 3, 2, "Поиск Перечня: 3.xml"}));

    // A missing directory reports no progress and leaves the enterprise's List path untouched.
    calls.clear();
    EnterpriseList list = Enterprises({"R"});
    FindLists(list, dir.Path() / "missing", &calls);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(list[0]->listFile.empty());
}

// A progress callback that throws on a file's report ends the run: the file
// must not drop out of it unseen, as one that cannot be examined would.
TEST(Discovery, AProgressReportThatThrowsEndsTheRunAtThatFile) {
    // The first pass refuses the individual-data report, so FindIndividualDataFiles throws; the
    // second lets that through and refuses the List report, so FindListFiles throws.
    TempDir is;
    TempDir lists;
    WriteFile(is.Path() / "a.xml", OfNumber("R").Build());
    WriteFile(lists.Path() / "l.xml", ListXml({{"R", "ИСХОДНЫЙ"}}));
    for (const std::string refused : {"Поиск ИС: a.xml", "Поиск Перечня: l.xml"}) {
        SCOPED_TRACE(refused);
        // Throws only for the one exact report text; every other report passes.
        const ProgressCallback progress = [&](const Progress& p) {
            if (p.text == refused) throw std::runtime_error("refused");
        };
        std::vector<SkippedFile> skipped;
        EXPECT_THROW(
            {
                std::optional<EnterpriseList> found = FindIndividualDataFiles(
                    "", is.Path(), kYear, DataKind::Initial, progress, skipped);
                ASSERT_TRUE(found && found->size() == 1u);
                FindListFiles(*found, lists.Path(), kYear, progress, skipped);
            },
            std::runtime_error);
    }
}

// --- Running out of memory ------------------------------------------------------

// While it lives, the XML layer's allocator refuses every block larger than
// `limit` bytes: a larger file cannot be loaded, as when memory runs out.
class XmlMemoryLimit {
public:
    // The current pugixml functions are saved so the destructor can put them back; the limit is
    // kept static because pugixml takes plain function pointers with no context.
    explicit XmlMemoryLimit(std::size_t limit)
        : allocate_(pugi::get_memory_allocation_function()),
          deallocate_(pugi::get_memory_deallocation_function()) {
        limit_ = limit;
        pugi::set_memory_management_functions(&Allocate, &Deallocate);
    }
    ~XmlMemoryLimit() { pugi::set_memory_management_functions(allocate_, deallocate_); }
    XmlMemoryLimit(const XmlMemoryLimit&) = delete;
    XmlMemoryLimit& operator=(const XmlMemoryLimit&) = delete;

private:
    // A null return is how pugixml learns that memory ran out; any block up to the limit is served
    // normally.
    static void* Allocate(std::size_t size) { return size > limit_ ? nullptr : std::malloc(size); }
    static void Deallocate(void* memory) { std::free(memory); }

    // Shared by every instance, so only one limit holds at a time; a second instance would
    // overwrite it.
    static inline std::size_t limit_ = 0;
    pugi::allocation_function allocate_;
    pugi::deallocation_function deallocate_;
};

// A file that could not be loaded for want of memory is no reason to pass it
// over: its employer would be reported without its List or its persons. The
// run ends instead, naming the file.
TEST(Discovery, RunningOutOfMemoryOnAFileEndsTheRunRatherThanPassingTheFileOver) {
    // A comment of 64 KiB of 'x' plus its markers, so a padded file is larger than a 64 << 10 byte
    // limit and its bytes cannot be held.
    const std::string padding = "<!--" + std::string(64 << 10, 'x') + "-->";
    const struct {
        const char* what;
        bool bigList;  // else a big individual-data file, when `padded`
        bool padded;
        std::size_t limit;
    } cases[] = {
        // The file's bytes find no room.
        {"individual-data file", false, true, 64 << 10},
        {"List file", true, true, 64 << 10},
        // They do, but the parser's first page of nodes does not.
        {"parser", false, false, 16 << 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir is;
        TempDir lists;
        // When padded, exactly one of the two files is made big; in the parser case neither is,
        // and the expected file is a.xml, the first one loaded.
        const bool bigIs = c.padded && !c.bigList;
        const bool bigList = c.padded && c.bigList;
        WriteFile(is.Path() / "a.xml", OfNumber("R").Build() + (bigIs ? padding : ""));
        WriteFile(lists.Path() / "l.xml", ListXml({{"R", "ИСХОДНЫЙ"}}) + (bigList ? padding : ""));
        const fs::path big = bigList ? lists.Path() / "l.xml" : is.Path() / "a.xml";
        // Installed only after the files are written, so only loading is held to the limit; the
        // destructor restores the allocator at the end of each iteration.
        const XmlMemoryLimit limit(c.limit);
        try {
            std::optional<EnterpriseList> found = FindInitial("", is.Path(), kYear);
            ASSERT_TRUE(found && found->size() == 1u);
            FindLists(*found, lists.Path());
            // Reached only when neither discovery call threw, that is when the big file was passed
            // over.
            ADD_FAILURE() << "the run went on without " << big;
        } catch (const SystemFailure& failure) {
            EXPECT_EQ(std::string(failure.what()),
                      "Файл " + big.string() + " не читается: не хватает памяти");
        }
    }
}

// Which step on which path fails with which error, for the fault hook.
struct InjectedFault {
    // The path and step the hook fails, and the error code it returns for them.
    fs::path path;
    InputStep step = InputStep::ReadFile;
    int error = 0;

    // Not an error: the file is changed as it is read, and read on.
    static constexpr int kChanged = -100;

    // The hook is a plain function, so it finds its fault through this pointer, which must be set
    // before the hook is installed.
    static inline InjectedFault* current = nullptr;
    // Returns 0, meaning no fault, for any other path or step, else the error. For kChanged it
    // moves the file's write time one second on and returns 0, so the read completes but the
    // file's time no longer matches.
    static int Hook(const fs::path& path, InputStep step) {
        if (path != current->path || step != current->step) return 0;
        if (current->error != kChanged) return current->error;
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
        return 0;
    }
};

// What the system's failures come to while the input is read: a file or
// directory the system fails to read ends the run, naming it; one that
// cannot be read for want of a right is passed over, or taken as empty, as
// it always was.
TEST(Discovery, TheSystemFailingEndsTheRunWhileAnUnreadableFileIsPassedOver) {
    // Two files with different numbers: a failing case must throw with the given text, while
    // EACCES on a.xml skips it with a detail and still takes b.xml, and EACCES on the directory
    // gives no enterprise and no throw.
    TempDir is;
    WriteFile(is.Path() / "a.xml", OfNumber("R").Build());
    WriteFile(is.Path() / "b.xml", OfNumber("S").Build());
    const fs::path a = is.Path() / "a.xml";
    const std::string dir = "Каталог " + is.Path().string() + " не читается: ";
    const std::string file = "Файл " + a.string() + " не читается: ";
    const struct {
        InjectedFault fault;
        std::string failure;  // the run's; empty when it goes on
        std::size_t enterprises;
    } cases[] = {
        {{a, InputStep::ReadFile, EIO}, file + "ошибка ввода-вывода", 0},
        {{a, InputStep::ReadFile, ETIMEDOUT}, file + "время ожидания истекло", 0},
        {{a, InputStep::ReadFile, kFileEndsEarly}, file + "файл изменился во время чтения", 0},
        {{a, InputStep::ReadFile, InjectedFault::kChanged},
         file + "файл изменился во время чтения",
         0},
        {{a, InputStep::ReadFile, EACCES}, "", 1},
        {{is.Path(), InputStep::OpenDirectory, EIO}, dir + "ошибка ввода-вывода", 0},
        {{is.Path(), InputStep::OpenDirectory, EACCES}, "", 0},
        {{is.Path(), InputStep::NextEntry, EIO}, dir + "ошибка ввода-вывода", 0},
    };
    // Each case is copied into the loop variable, so the hook's pointer refers to an object that
    // lives for the whole iteration.
    for (auto c : cases) {
        SCOPED_TRACE(c.fault.path.string() + " " + std::to_string(c.fault.error));
        InjectedFault::current = &c.fault;
        SetInputFaultHookForTesting(&InjectedFault::Hook);
        std::vector<SkippedFile> skipped;
        try {
            const std::optional<EnterpriseList> found =
                FindIndividualDataFiles("", is.Path(), kYear, DataKind::Initial, {}, skipped);
            // Reaching this means nothing was thrown, which only cases with an empty failure text
            // allow.
            EXPECT_EQ(c.failure, "") << "the run went on";
            // An absent collection, as from a directory refused by right, is counted as no
            // enterprise.
            EXPECT_EQ(found ? found->size() : 0u, c.enterprises);
            if (c.enterprises == 1) {
                ASSERT_EQ(skipped.size(), 1u);
                EXPECT_EQ(skipped[0].path, a.string());
                EXPECT_EQ(skipped[0].detail, "файл не читается: отказано в доступе");
            }
        } catch (const SystemFailure& failure) {
            EXPECT_EQ(std::string(failure.what()), c.failure);
        }
        SetInputFaultHookForTesting(nullptr);
    }
}

#ifndef _WIN32
// The same for a system out of open files: a file or directory that cannot be
// opened for that is the run's failure, not one to pass over or take as empty.
TEST(Discovery, RunningOutOfOpenFilesEndsTheRunRatherThanPassingAFileOver) {
    // One case loads a file, the other lists a directory: the two places a descriptor is opened.
    TempDir dir;
    WriteFile(dir.Path() / "a.xml", OfNumber("R").Build());
    const struct {
        const char* what;
        std::string expected;
        void (*open)(const fs::path& dir);
    } cases[] = {
        {"a file", "Файл " + (dir.Path() / "a.xml").string(),
         [](const fs::path& d) { (void)LoadXmlDocument(d / "a.xml"); }},
        {"a directory", "Каталог " + dir.Path().string(),
         [](const fs::path& d) {
             std::vector<std::string> names;
             (void)ListXmlFiles(d, names);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs in a child process so the lowered descriptor limit never touches the test process;
        // each exit code names the step that went wrong, and 0 means the expected failure was
        // thrown.
        const int status = test::InChild([&] {
            // A sanitizer checking an object's type needs a descriptor the
            // first time it meets the type: each type involved is met before.
            c.open(dir.Path());
            // Both the error text for EMFILE and a SystemFailure message are built once while
            // descriptors remain, so neither needs a new one after the limit is set.
            const std::error_code shortage(EMFILE, std::system_category());
            if (!IsSystemFailure(shortage) || SystemErrorText(shortage).empty()) _exit(14);
            if (std::string(SystemFailure::Reading("a", "b").what()).empty()) _exit(15);
            // Every descriptor the limit allows is taken: the lowest free one
            // is beyond it.
            const int lowestFree = dup(0);
            close(lowestFree);
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            // The soft limit becomes the lowest free descriptor: if descriptors 0 to 4 are open,
            // dup returns 5, it is closed again, and a limit of 5 leaves no room for the next
            // open.
            limit.rlim_cur = static_cast<rlim_t>(lowestFree);
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(10);
            try {
                c.open(dir.Path());
            } catch (const SystemFailure& failure) {
                _exit(std::string(failure.what()) ==
                              c.expected + " не читается: слишком много открытых файлов"
                          ? 0
                          : 11);
            } catch (...) {
                _exit(12);
            }
            _exit(13);  // passed over as unreadable, or taken as empty
        });
        // The child's status must show a normal exit before its code is compared.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}
#endif

#ifdef __linux__
// A file another process holds a lease on, as a file share's locks do, is
// waited for until the lease is given up, not passed over as unreadable.
TEST(Discovery, AFileUnderAnotherProcesssLeaseIsWaitedForNotPassedOver) {
    TempDir dir;
    const fs::path file = dir.Path() / "a.xml";
    WriteFile(file, OfNumber("R").Build());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child takes a write lease on the file, tells the parent over the pipe, holds it for
    // about a second and then gives it up.
    const pid_t holder = fork();
    if (holder == 0) {
        close(ready[0]);
        signal(SIGIO, SIG_IGN);  // the notice that the lease is wanted
        const int fd = open(file.c_str(), O_RDWR);
        // Without a lease no byte is written, so the parent's read sees the pipe close and the
        // test is skipped.
        if (fd < 0 || fcntl(fd, F_SETLEASE, F_WRLCK) != 0) _exit(1);
        if (write(ready[1], "x", 1) != 1) _exit(2);
        usleep(1000 * 1000);
        fcntl(fd, F_SETLEASE, F_UNLCK);
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    // Blocks until the child writes its byte or exits and the write end closes.
    const bool leased = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (!leased) {
        waitpid(holder, nullptr, 0);
        GTEST_SKIP() << "no leases on this file system";
    }
    // Opening the leased file notifies the holder and is expected to wait until the lease is given
    // up; the document must then load as usual.
    const XmlDocument document = LoadXmlDocument(file);
    EXPECT_TRUE(document.Loaded()) << document.LoadError();
    int status = 0;
    waitpid(holder, &status, 0);
    // The holder must have exited normally with 0, having released its lease.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

}  // namespace
}  // namespace veltran
