// Reading what discovery kept of each file gives exactly what reading the
// files afterwards gives: the same enterprises, or the same failure, raised
// where the later reading would raise it. Each case is read both ways.

#include "input/file_contents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/hostile_util.h"
#include "input/discovery.h"
#include "input/list_reader.h"
#include "records/binary.h"
#include "records/failure.h"

namespace veltran::test::hostile {
namespace {

namespace fs = std::filesystem;

// Two registration numbers: cases that write two individual-data files under kA put both under one
// employer, while kA and kB give two employers.
const std::string kA = "087-001-000001";
const std::string kB = "087-001-000002";

// Only the first occurrence of from is replaced, and text comes back unchanged when from is
// absent. For example, Replaced("a-a", "a", "b") gives "b-a".
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t pos = text.find(from);
    if (pos != std::string::npos) text.replace(pos, from.size(), to);
    return text;
}

// Everything read into the enterprises, as text.
std::string Describe(const EnterpriseList& enterprises) {
    // Writes every field in a fixed order, so comparing two reads needs one string comparison and
    // any differing field shows up in the gtest diff.
    std::string text;
    // One printer serves both insured persons and beneficiaries, so both lists are described with
    // the same fields.
    auto person = [&text](const Person& p) {
        text += p.surname + "|" + p.firstName + "|" + p.patronymic + "|" + p.insuranceNumber + "|" +
                p.packLabel + "|" + std::to_string(p.numberInPack) + "\n";
        for (const auto& w : p.periods) {
            text += "  " + std::to_string(w.start) + "|" + std::to_string(w.end) + "|" + w.basis +
                    "|" + w.positionCode + "|" + std::to_string(w.rate) + "|" +
                    std::to_string(w.weightedDays) + "|" + std::to_string(w.workedMonths) + "|" +
                    std::to_string(w.workedDays) + "\n";
        }
    };
    for (const auto& e : enterprises) {
        // listFile is part of the line, so a read that attaches a different List to an employer
        // gives different text even when every record matches.
        text += "enterprise " + e->registrationNumber + " " + e->listFile + " " +
                std::to_string(e->heatingDays) + " " + std::to_string(e->navigationDays) + "\n";
        for (const auto& p : e->positions) {
            text += "position " + p->profession + "|" + p->basis + "|" + p->positionCode + "|" +
                    std::to_string(p->staffingDays) + "|" + std::to_string(p->staffCount) + "\n";
        }
        for (const auto& p : e->insuredPersons) person(*p);
        // Separates insured persons from beneficiaries, so a person counted on the other side
        // changes the text.
        text += "--\n";
        for (const auto& p : e->beneficiaries) person(*p);
        // Each message is prefixed by the text ColorOf gives for its level, so a changed level is
        // caught as well as a changed text.
        for (const auto& m : e->messages)
            text += std::string(ColorOf(m.level)) + " " + m.text + "\n";
        for (const auto& r : e->repeatedNumbers) {
            text += "repeated " + r.insuranceNumber + " " + r.laterPack + " " +
                    r.laterNumberInPack + " " + r.laterSurname + " " + r.earlierNumberInPack + "\n";
        }
        for (const auto& w : e->additionalInfoWarnings) {
            text += "info " + w.insuranceNumber + " " + w.unpaidLeave + w.periodsWithoutCode + "\n";
        }
        for (const auto& w : e->hoursWarnings) {
            text += "hours " + w.insuranceNumber + " " + std::to_string(w.periods.size()) + "\n";
        }
    }
    return text;
}

// Discovery and reading as a run makes them, with or without kept contents.
std::string ReadAll(const RunDirs& dirs, bool keep) {
    // When keep is false the object is still built but never passed on, so its budget only matters
    // on the kept-contents side, where 0 is given.
    FileContents contents(keep ? 0 : ContentStore::kDefaultBudget);  // 0: all of it in a file
    std::vector<SkippedFile> skipped;
    // Both sides pass the same directories, year 2010, DataKind::Initial and empty options, and
    // differ only in the contents pointer, so a difference in output comes from the kept contents
    // alone.
    std::optional<EnterpriseList> found = FindIndividualDataFiles(
        "", dirs.is, 2010, DataKind::Initial, {}, skipped, keep ? &contents : nullptr);
    // Finding nothing gives a fixed text, which the test rejects so that two empty runs cannot
    // pass as equal.
    if (!found) return "no files";
    FindListFiles(*found, dirs.lists, 2010, {}, skipped, keep ? &contents : nullptr);
    // Only reading is inside the try. A RunFailure raised during discovery would leave ReadAll and
    // fail the test, so a failure must surface here on both sides.
    try {
        ReadEnterprises(*found, 2010, keep ? &contents : nullptr);
    } catch (const RunFailure& failure) {
        // The failure's text becomes the result, so the same failure at a different place or with
        // a different message compares unequal.
        return std::string("failure: ") + failure.what();
    }
    return Describe(*found);
}

// The "Перечень" element of a List file.
std::string ListPart(const std::string& list) {
    const std::string end = "</Перечень>";
    // The trailing space keeps this from matching the root "<ПереченьЛьготныхПрофессий>". The
    // slice runs from the first "<Перечень " through the end of the first "</Перечень>", so list
    // must hold both.
    const std::size_t begin = list.find("<Перечень ");
    return list.substr(begin, list.find(end) + end.size() - begin);
}

PersonSpec Number(const std::string& number) {
    // A default PersonSpec that differs only in its number field, giving a second person beside
    // PersonSpec{} in the same file.
    return PersonSpec{}.With(&PersonSpec::number, number);
}

TEST(FileContents, KeptContentsReadAsTheFilesWould) {
    const std::string badDate = "<ДатаНачалаПериода>31.02.2010</ДатаНачалаПериода>";
    const std::string goodDate = "<ДатаНачалаПериода>01.01.2010</ДатаНачалаПериода>";
    // Each case writes its own files into fresh directories. The name is only used for
    // SCOPED_TRACE, to tell which case failed.
    const struct {
        const char* name;
        std::function<void(const RunDirs&)> write;
    } cases[] = {
        {"two employers, all well",
         [](const RunDirs& d) {
             WriteFile(d.is / "a.xml",
                       IsFile(kA, "ООО А", {PersonSpec{}, Number("002-002-002 02")}));
             WriteFile(d.is / "b.xml", IsFile(kB, "ООО Б", {PersonSpec{}}));
             WriteFile(d.lists / "a.xml", ListFile(kA, {PersonSpec{}}, "X1"));
             WriteFile(d.lists / "b.xml", ListFile(kB, {Number("003-003-003 03")}));
         }},
        {"a repeated number whose period does not read counts only as repeated",
         [&](const RunDirs& d) {
             WriteFile(d.is / "a.xml", IsFile(kA, "ООО А", {PersonSpec{}}));
             // b.xml repeats employer kA and its default person, with a start date (31.02.2010)
             // that does not convert.
             WriteFile(d.is / "b.xml",
                       Replaced(IsFile(kA, "ООО А", {PersonSpec{}}), goodDate, badDate));
             WriteFile(d.lists / "a.xml", ListFile(kA, {PersonSpec{}}));
         }},
        {"a period that does not read ends the reading",
         [&](const RunDirs& d) {
             WriteFile(d.is / "a.xml", IsFile(kA, "ООО А", {PersonSpec{}}));
             // Here the person in b.xml has a new number, so the bad date belongs to a record that
             // is read and must end the reading.
             WriteFile(d.is / "b.xml", Replaced(IsFile(kA, "ООО А", {Number("002-002-002 02")}),
                                                goodDate, badDate));
             WriteFile(d.lists / "a.xml", ListFile(kA, {PersonSpec{}}));
         }},
        {"a repeated number without a name fails even so",
         [](const RunDirs& d) {
             WriteFile(d.is / "a.xml", IsFile(kA, "ООО А", {PersonSpec{}}));
             // Only the first "<Имя>ИВАН</Имя>" is removed, so only the first person of b.xml, a
             // repeat of a.xml's person, lacks a first name.
             WriteFile(d.is / "b.xml", Replaced(IsFile(kA, "ООО А", {PersonSpec{}, PersonSpec{}}),
                                                "<Имя>ИВАН</Имя>", ""));
             WriteFile(d.lists / "a.xml", ListFile(kA, {PersonSpec{}}));
         }},
        {"a pack without a number",
         [](const RunDirs& d) {
             // Removes the pack number element, so the record's pack has no number.
             WriteFile(d.is / "a.xml",
                       Replaced(IsFile(kA, "ООО А", {PersonSpec{}}),
                                "<НомерПачки><Основной>00001</Основной></НомерПачки>", ""));
             WriteFile(d.lists / "a.xml", ListFile(kA, {PersonSpec{}}));
         }},
        {"the first employer's List fails before the second's individual data",
         [&](const RunDirs& d) {
             WriteFile(d.is / "a.xml", IsFile(kA, "ООО А", {PersonSpec{}}));
             // Both employers are broken: b in its individual data and a in its List's start
             // attribute. The expected failure is a's, so reading must take an employer's List
             // before going on to the next employer's individual data.
             WriteFile(d.is / "b.xml",
                       Replaced(IsFile(kB, "ООО Б", {PersonSpec{}}), goodDate, badDate));
             WriteFile(d.lists / "a.xml",
                       Replaced(ListFile(kA, {PersonSpec{}}), "<Позиция ДатаНач=\"01.01.2010\">",
                                "<Позиция ДатаНач=\"x\">"));
             WriteFile(d.lists / "b.xml", ListFile(kB, {PersonSpec{}}));
         }},
        {"one List for two employers, an element without a number after the first",
         [](const RunDirs& d) {
             WriteFile(d.is / "a.xml", IsFile(kA, "ООО А", {PersonSpec{}}));
             WriteFile(d.is / "b.xml", IsFile(kB, "ООО Б", {PersonSpec{}}));
             std::string list = ListFile(kA, {PersonSpec{}});
             // Before the closing root tag, inserts an initial part whose Предприятие has no
             // number, then kB's part, all in the one List file.
             list = Replaced(list, "</ПереченьЛьготныхПрофессий>",
                             "<Перечень Тип=\"ИСХОДНЫЙ\"><Предприятие/></Перечень>" +
                                 ListPart(ListFile(kB, {PersonSpec{}})) +
                                 "</ПереченьЛьготныхПрофессий>");
             WriteFile(d.lists / "shared.xml", list);
         }},
        {"one List for two employers, the second also in a corrective part",
         [](const RunDirs& d) {
             WriteFile(d.is / "a.xml", IsFile(kA, "ООО А", {PersonSpec{}}));
             WriteFile(d.is / "b.xml",
                       IsFile(kB, "ООО Б", {PersonSpec{}, Number("002-002-002 02")}));
             std::string list = ListFile(kA, {PersonSpec{}});
             const std::string perechen = ListPart(ListFile(kB, {Number("002-002-002 02")}));
             // kB's part appears twice in shared.xml, once as ИСХОДНЫЙ and once as КОРРЕКТИРУЮЩИЙ,
             // and kB also has its own second.xml.
             list = Replaced(list, "</ПереченьЛьготныхПрофессий>",
                             perechen + Replaced(perechen, "ИСХОДНЫЙ", "КОРРЕКТИРУЮЩИЙ") +
                                 "</ПереченьЛьготныхПрофессий>");
             WriteFile(d.lists / "shared.xml", list);
             WriteFile(d.lists / "second.xml", ListFile(kB, {PersonSpec{}}));
         }},
        {"an employer without a List is not read",
         [&](const RunDirs& d) {
             // Employer a has a bad date but no List, so it is never read and neither side may
             // fail on it.
             WriteFile(d.is / "a.xml",
                       Replaced(IsFile(kA, "ООО А", {PersonSpec{}}), goodDate, badDate));
             WriteFile(d.is / "b.xml", IsFile(kB, "ООО Б", {PersonSpec{}}));
             WriteFile(d.lists / "b.xml", ListFile(kB, {PersonSpec{}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh directories per case, so no file from an earlier case is discovered.
        RunDirs dirs;
        c.write(dirs);
        // The later reading runs first and sets the expected text, and the kept-contents run must
        // match it.
        const std::string later = ReadAll(dirs, false);
        EXPECT_EQ(ReadAll(dirs, true), later);
        EXPECT_NE(later, "no files");
    }
}

// Kept bytes damaged after they were written fail as damage: a count read from
// them is not trusted to size anything first.
TEST(FileContents, ADamagedCountIsDamageNotAnAllocation) {
    // The bytes are written in the order the comments give, ending with a period count that points
    // to data that is not there.
    BinaryWriter out;
    out.Unsigned(0);  // staffing positions
    out.Unsigned(1);  // one beneficiary
    // Four empty texts, then the number in the pack.
    for (int text = 0; text < 4; ++text) out.Text("");
    out.Signed(1);                         // number in the pack
    // 2^40 = 1099511627776 periods with no bytes after them. EXPECT_THROW demands
    // std::runtime_error, so a bad_alloc or length_error from sizing a container by this count
    // would fail the test.
    out.Unsigned(std::uint64_t{1} << 40);  // periods, far more than the bytes left
    EXPECT_THROW(DeserializeList(out.Bytes()), std::runtime_error);
}

}  // namespace
}  // namespace veltran::test::hostile
