// Hostile XML from employers, end to end through veltran-cli: entities that
// name local files, entity bombs and files that are broken in every other way
// are skipped like any file that does not load, and nothing of a file the
// input points at reaches a protocol or the console.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/hostile_util.h"

namespace veltran::test::hostile {
namespace {

namespace fs = std::filesystem;

const std::string kGood = "087-001-000001";
const std::string kHostile = "087-001-000666";
const std::string kProtocolName = "VELTRAN-2010-REGNO-087-001-000001.html";

// The good pair used beside the hostile files: one person on both sides.
void WriteGoodPair(const RunDirs& dirs) {
    WriteFile(dirs.is / "good.xml", IsFile(kGood, "ООО Добро", {PersonSpec{}}));
    WriteFile(dirs.lists / "good.xml", ListFile(kGood, {PersonSpec{}}));
}

TEST(HostileXml, TheGoodPairAloneReconcilesWithoutErrors) {
    // Guards the other tests here: their "only the good protocol" would hold
    // vacuously if the builders produced files that never qualify.
    RunDirs dirs;
    WriteGoodPair(dirs);
    CliResult r = dirs.Run();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (dirs.protocols / kProtocolName).string() + "\n");
    EXPECT_TRUE(Contains(ReadFile(dirs.protocols / kProtocolName), ToWindows1251("ООО Добро")));
}

TEST(HostileXml, ExternalEntitiesNamingALocalFileAreNeverRead) {
    RunDirs dirs;
    WriteGoodPair(dirs);
    const std::string secret = "SECRET-c0ffee-1f2e3d";
    const fs::path secretFile = dirs.root.Path() / "secret.txt";
    WriteFile(secretFile, secret + "\n");
    const std::string uri = "file://" + secretFile.string();

    // The entity in every place a reader takes a value from, in both
    // encodings (the windows-1251 file goes through the decoder first), and as
    // an external DTD and a parameter entity.
    const std::string internalSubset =
        "<!DOCTYPE ФайлПФР [<!ENTITY xxe SYSTEM \"" + uri + "\">]>\n";
    auto isWithEntity = [&](const std::string& org) {
        std::string x = IsFile(kHostile, org, {PersonSpec{}});
        x.insert(x.find('\n') + 1, internalSubset);
        return x;
    };
    WriteFile(dirs.is / "xxe-name.xml", isWithEntity("&xxe;"));
    std::string regnum = IsFile("&xxe;", "ООО Зло", {PersonSpec{}});
    regnum.insert(regnum.find('\n') + 1, internalSubset);
    WriteFile(dirs.is / "xxe-regnum.xml", regnum);
    std::string cp1251 = isWithEntity("&xxe;");
    cp1251.replace(cp1251.find("UTF-8"), 5, "windows-1251");
    WriteFile(dirs.is / "xxe-1251.xml", ToWindows1251(cp1251));
    std::string external = IsFile(kHostile, "ООО Зло", {PersonSpec{}});
    external.insert(external.find('\n') + 1, "<!DOCTYPE ФайлПФР SYSTEM \"" + uri + "\">\n");
    WriteFile(dirs.is / "xxe-dtd.xml", external);
    std::string parameter = IsFile(kHostile, "ООО Зло", {PersonSpec{}});
    parameter.insert(parameter.find('\n') + 1,
                     "<!DOCTYPE ФайлПФР [<!ENTITY % p SYSTEM \"" + uri + "\"> %p;]>\n");
    WriteFile(dirs.is / "xxe-param.xml", parameter);

    // A List of the good number that would pull the secret into a name: it
    // does not load, so the enterprise has no List.
    std::string list = ListFile(kGood, {PersonSpec{}.With(&PersonSpec::surname, "&xxe;")});
    list.insert(list.find('\n') + 1, internalSubset);
    WriteFile(dirs.lists / "a-xxe.xml", list);

    CliResult r = dirs.Run();
    EXPECT_EQ(r.status, 0) << r.err;
    // Only the good file qualified: one enterprise, one protocol.
    EXPECT_EQ(r.out, (dirs.protocols / kProtocolName).string() + "\n");
    EXPECT_EQ(Tree(dirs.protocols), std::set<std::string>{kProtocolName});
    const std::string protocols = dirs.AllProtocols();
    EXPECT_FALSE(Contains(protocols, "SECRET")) << "the secret file reached a protocol";
    EXPECT_FALSE(Contains(r.out + r.err, "SECRET"));
    EXPECT_FALSE(Contains(protocols, ToWindows1251("ООО Зло")));
    EXPECT_FALSE(Contains(protocols, "xxe"));
    // The List that did not load was passed over, the good one chosen.
    EXPECT_FALSE(
        Contains(protocols, ToWindows1251("Не было найдено Перечня с указанным регистрационным")));
    EXPECT_FALSE(Contains(protocols, ToWindows1251("более одного файла Перечня")));
}

TEST(HostileXml, AnEntityExpansionBombIsRefusedAndTheRunGoesOn) {
    RunDirs dirs;
    WriteGoodPair(dirs);
    std::string dtd = "<!DOCTYPE ФайлПФР [\n<!ENTITY lol \"lol\">\n";
    std::string previous = "lol";
    for (int level = 1; level <= 9; ++level) {
        const std::string name = "lol" + std::to_string(level);
        dtd += "<!ENTITY " + name + " \"";
        for (int i = 0; i < 10; ++i) dtd += "&" + previous + ";";
        dtd += "\">\n";
        previous = name;
    }
    dtd += "]>\n";
    std::string bomb = IsFile(kHostile, "&" + previous + ";", {PersonSpec{}});
    bomb.insert(bomb.find('\n') + 1, dtd);
    WriteFile(dirs.is / "bomb.xml", bomb);
    std::string listBomb =
        ListFile(kGood, {PersonSpec{}.With(&PersonSpec::surname, "&" + previous + ";")});
    listBomb.insert(listBomb.find('\n') + 1, dtd);
    WriteFile(dirs.lists / "a-bomb.xml", listBomb);

    CliResult r = dirs.Run();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Tree(dirs.protocols), std::set<std::string>{kProtocolName});
    const std::string protocol = ReadFile(dirs.protocols / kProtocolName);
    EXPECT_FALSE(Contains(protocol, "lollol"));
    EXPECT_LT(protocol.size(), 100'000u);
}

// An entry of a directory that is named like an XML file but cannot be read
// as one.
struct BrokenEntry {
    const char* name;
    void (*make)(const fs::path& path);
};

void MakeDirectory(const fs::path& path) {
    fs::create_directories(path / "inner.xml");
}

void MakeTruncated(const fs::path& path) {
    const std::string whole = IsFile(kHostile, "ООО Обрыв", {PersonSpec{}, PersonSpec{}});
    WriteFile(path, whole.substr(0, whole.size() * 2 / 3));
}

void MakeBinary(const fs::path& path) {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 131 + 7) % 256);
    WriteFile(path, bytes);
}

void MakeEmpty(const fs::path& path) {
    WriteFile(path, "");
}

void MakeDeep(const fs::path& path) {
    std::string x = "<ФайлПФР>";
    x.reserve(1'000'000);
    for (int i = 0; i < 100'000; ++i) x += "<a>";
    for (int i = 0; i < 100'000; ++i) x += "</a>";
    WriteFile(path, x + "</ФайлПФР>");
}

void MakeDeepUnclosed(const fs::path& path) {
    std::string x = "<ФайлПФР>";
    for (int i = 0; i < 100'000; ++i) x += "<ИС_СЗВ-4-1>";
    WriteFile(path, x);
}

void MakeBadEncoding(const fs::path& path) {
    std::string x = IsFile(kHostile, "ООО Кодировка", {PersonSpec{}});
    x.replace(x.find("UTF-8"), 5, "x-no-such-encoding");
    WriteFile(path, x);
}

void MakeBrokenUtf8(const fs::path& path) {
    WriteFile(path, IsFile(kHostile, "ООО \xD0\xD0 \xC0\x80", {PersonSpec{}}));
}

// Loads leniently as "ООО Имя&NBSP;", but is not well-formed.
void MakeUndeclaredEntity(const fs::path& path) {
    WriteFile(path, IsFile(kHostile, "ООО Имя&nbsp;", {PersonSpec{}}));
}

void MakeDanglingLink(const fs::path& path) {
    fs::create_symlink(path.parent_path() / "nowhere", path);
}

const BrokenEntry kBroken[] = {
    {"x.xml", MakeDirectory},
    {"truncated.xml", MakeTruncated},
    {".xml", MakeBinary},
    {"empty.XML", MakeEmpty},
    {"deep.xml", MakeDeep},
    {"deep-unclosed.xml", MakeDeepUnclosed},
    {"encoding.xml", MakeBadEncoding},
    {"utf8.xml", MakeBrokenUtf8},
    {"entity.xml", MakeUndeclaredEntity},
    {"dangling.xml", MakeDanglingLink},
};

TEST(HostileXml, BrokenEntriesAreSkippedInBothDirectories) {
    RunDirs dirs;
    WriteGoodPair(dirs);
    for (const BrokenEntry& entry : kBroken) {
        entry.make(dirs.is / entry.name);
        entry.make(dirs.lists / entry.name);
    }
    CliResult r = dirs.Run();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (dirs.protocols / kProtocolName).string() + "\n");
    const std::string protocol = ReadFile(dirs.protocols / kProtocolName);
    EXPECT_FALSE(
        Contains(protocol, ToWindows1251("Не было найдено Перечня с указанным регистрационным")));
    EXPECT_TRUE(Contains(protocol, ToWindows1251("<b>Всего пачек с ИС 1</b>")));
}

TEST(HostileXml, OnlyBrokenEntriesGiveTheNoSuitableFilesPage) {
    RunDirs dirs;
    for (const BrokenEntry& entry : kBroken) entry.make(dirs.is / entry.name);
    CliResult r = dirs.Run();
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string page = ReadFile(dirs.protocols / "VELTRAN-2010-REGNO-.html");
    EXPECT_TRUE(Contains(page, ToWindows1251("с подходящими условиями (РегНомер,Год,Тип)")));
}

TEST(HostileXml, AFileTheUserCannotReadIsSkipped) {
    RunDirs dirs;
    WriteGoodPair(dirs);
    const fs::path locked = dirs.is / "locked.xml";
    WriteFile(locked, IsFile(kHostile, "ООО Замок", {PersonSpec{}}));
    fs::permissions(locked, fs::perms::none);
    if (std::ifstream(locked).good()) {
        GTEST_SKIP() << "running as root (or with CAP_DAC_OVERRIDE): a file with mode 000 is "
                        "still readable, so an unreadable file cannot be made here";
    }
    CliResult r = dirs.Run();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Tree(dirs.protocols), std::set<std::string>{kProtocolName});
    fs::permissions(locked, fs::perms::owner_all);
}

TEST(HostileXml, A50MegabyteValueIsReadWithoutFailing) {
    RunDirs dirs;
    WriteGoodPair(dirs);
    // One qualifying file of the good number whose unknown element carries a
    // 50 MB text: it is read (by discovery and by the reader) and ignored.
    const std::string huge = "<Примечание>" + std::string(50u << 20, 'x') + "</Примечание>\n";
    WriteFile(dirs.is / "huge.xml",
              IsFile(kGood, "ООО Добро", {PersonSpec{}.With(&PersonSpec::number, "002-002-002 02")},
                     huge));
    // And a 50 MB organisation name of a file of another number: that name
    // is written into its protocol as it stands.
    WriteFile(dirs.is / "huge-name.xml",
              IsFile(kHostile, std::string(50u << 20, 'y'), {PersonSpec{}}));
    CliResult r = dirs.Run();
    EXPECT_EQ(r.status, 1) << r.err;  // the second person is not in the List; no List for 666
    EXPECT_EQ(Tree(dirs.protocols),
              (std::set<std::string>{kProtocolName, "VELTRAN-2010-REGNO-087-001-000666.html"}));
    EXPECT_TRUE(Contains(ReadFile(dirs.protocols / kProtocolName),
                         ToWindows1251("<b>Всего пачек с ИС 2</b>")));
    EXPECT_GT(fs::file_size(dirs.protocols / "VELTRAN-2010-REGNO-087-001-000666.html"), 50u << 20);
}

}  // namespace
}  // namespace veltran::test::hostile
