// What hostile values from the input do to the protocols, end to end through
// veltran-cli: a registration number never places a file outside the protocol
// directory, markup in any value is escaped, and characters that Windows-1251
// cannot hold survive as character references and keep names apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/hostile_util.h"

namespace veltran::test::hostile {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The registration number as XML text: "&" and "<" escaped.
std::string XmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else {
            out += c;
        }
    }
    return out;
}

// The entries beside a directory whose names a hostile number could have
// produced. Only these: other programs use the same temporary directory.
std::set<std::string> Beside(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const char* word : {"VELTRAN", "escape", "nul-", "sibling", "absolute"}) {
            if (Contains(name, word)) names.insert(name);
        }
    }
    return names;
}

TEST(HostileProtocol, RegistrationNumbersNeverPlaceAFileOutsideTheProtocolDirectory) {
    RunDirs dirs;
    // Written as XML text; the value read is the same text unescaped.
    const std::vector<std::string> numbers = {
        "../../escape-up",
        "../protocols-sibling",
        "/tmp/veltran-absolute",
        "..\\..\\escape-win",
        "a/b/c",
        "..",
        ".",
        "%00/../x%2F..%2Fy",
        "sub\\..\\..\\z",
        "lists/../../w",
        "C:\\Windows\\x",
        "x\t../tab",
    };
    int n = 0;
    for (const std::string& number : numbers) {
        WriteFile(dirs.is / ("is-" + std::to_string(++n) + ".xml"),
                  IsFile(XmlText(number), "ООО Путь", {PersonSpec{}}));
    }
    // The raw byte is refused by the decoder in both encodings, the character
    // reference "&#0;" (no XML character) by the well-formedness check: none of
    // these files loads.
    WriteFile(dirs.is / "nul-ref.xml", IsFile("a&#0;/../../nul-ref", "ООО Путь", {PersonSpec{}}));
    WriteFile(dirs.is / "nul-raw.xml",
              IsFile(std::string("a\0/../../nul-raw", 16), "ООО Путь", {PersonSpec{}}));
    std::string nul1251 = IsFile(std::string("b\0/../../nul-1251", 17), "ООО Путь", {PersonSpec{}});
    nul1251.replace(nul1251.find("UTF-8"), 5, "windows-1251");
    WriteFile(dirs.is / "nul-1251.xml", ToWindows1251(nul1251));
    // The same numbers as Lists, so that the List side is read for them too.
    n = 0;
    for (const std::string& number : numbers) {
        WriteFile(dirs.lists / ("list-" + std::to_string(++n) + ".xml"),
                  ListFile(XmlText(number), {PersonSpec{}}));
    }

    const std::set<std::string> before = Tree(dirs.root.Path());
    const std::set<std::string> besideBefore = Beside(dirs.root.Path());
    CliResult r = dirs.Run();
    // The number with a tab has no List: an attribute value reads its tab as a space.
    EXPECT_EQ(r.status, 1) << r.err;

    std::vector<std::string> added;
    std::set<std::string> after = Tree(dirs.root.Path());
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(added));
    for (const std::string& path : added) {
        EXPECT_EQ(path.rfind("protocols/", 0), 0u) << path << " written outside";
        EXPECT_EQ(path.find('/', 10), std::string::npos) << path << " below the directory";
    }
    EXPECT_FALSE(fs::exists("/tmp/veltran-absolute.html"));
    EXPECT_FALSE(fs::exists(dirs.root.Path().parent_path() / "escape-up.html"));
    EXPECT_EQ(Beside(dirs.root.Path()), besideBefore);

    // One protocol per number; the files with a NUL did not load.
    EXPECT_EQ(Tree(dirs.protocols).size(), numbers.size()) << r.out;
    EXPECT_FALSE(fs::exists(dirs.protocols / "VELTRAN-2010-REGNO-a.html"));
    // Each protocol names its number as read, in its text only.
    const std::string all = dirs.AllProtocols();
    for (const std::string& number : numbers) {
        EXPECT_TRUE(
            Contains(all, ToWindows1251("Регистрационный номер: <b>" + XmlText(number) + "</b>")))
            << number;
    }
    EXPECT_FALSE(Contains(all, "nul-"));
    EXPECT_TRUE(fs::exists(dirs.protocols / "VELTRAN-2010-REGNO-______escape-up.html"));
    EXPECT_TRUE(fs::exists(dirs.protocols / "VELTRAN-2010-REGNO-__.html"));
}

TEST(HostileProtocol, MarkupInEveryValueIsEscaped) {
    RunDirs dirs;
    const std::string regNum = "087-001-000001";
    const std::string script = "&lt;script&gt;alert(1)&lt;/script&gt;";
    const std::string quotes = " &amp; &quot;q&quot; 'a'";

    PersonSpec inIsOnly;  // a person of the individual data missing from the List
    inIsOnly.number = "001-001-001 01";
    inIsOnly.surname = script + quotes;
    inIsOnly.firstName = "&lt;img src=x onerror=alert(2)&gt;";
    inIsOnly.patronymic = "&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;";
    inIsOnly.basis = "28-ГД&lt;script&gt;";
    inIsOnly.code = "&lt;script&gt;1010";
    inIsOnly.profession = script;
    PersonSpec inListOnly = inIsOnly;  // and one of the List missing from the data
    inListOnly.number = "002-002-002 02";
    inListOnly.surname = "&lt;SCRIPT SRC=//evil&gt;&lt;/SCRIPT&gt;";
    PersonSpec bothIs;  // one on both sides whose names and codes differ
    bothIs.number = "003-003-003 03";
    bothIs.surname = "&lt;script&gt;is";
    bothIs.basis = "&lt;script&gt;b";
    PersonSpec bothList = bothIs;
    bothList.surname = "&lt;script&gt;list" + quotes;
    bothList.basis = "28-ГД";
    bothList.code = "&lt;script&gt;c";

    std::string is = IsFile(regNum, script + quotes, {inIsOnly, bothIs});
    const std::string label = "<Основной>00001</Основной>";
    is.replace(is.find(label), label.size(), "<Основной>&lt;script&gt;p&lt;/script&gt;</Основной>");
    WriteFile(dirs.is / "is.xml", is);
    WriteFile(dirs.lists / "list.xml", ListFile(regNum, {inListOnly, bothList}, script));
    // A corrective List is reported by its file name.
    WriteFile(dirs.lists / "<script>alert('file') & \"q\".xml",
              ListFile(regNum, {}, "", "КОРРЕКТИРУЮЩИЙ"));
    // A second enterprise whose number is markup (no List for it).
    WriteFile(dirs.is / "is-2.xml",
              IsFile("&lt;script&gt;r&lt;/script&gt;", script, {PersonSpec{}}));

    CliResult r = dirs.Run();
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string all = dirs.AllProtocols();
    ASSERT_EQ(Tree(dirs.protocols).size(), 2u) << r.out << r.err;
    EXPECT_FALSE(Contains(Lower(all), "<script")) << "raw markup from the input in a protocol";
    EXPECT_FALSE(Contains(Lower(all), "<img"));
    EXPECT_FALSE(Contains(all, "</td></tr></table>"));
    // The values are there, escaped: every kind of table got its hostile row.
    for (const std::string& expected :
         {std::string("&lt;script&gt;alert(1)&lt;/script&gt; &amp; \"q\" 'a'"),
          std::string("&lt;SCRIPT&gt;ALERT(1)&lt;/SCRIPT&gt; &amp; \"Q\" 'A'"),
          std::string("&lt;SCRIPT SRC=//EVIL&gt;&lt;/SCRIPT&gt;"),
          std::string("&lt;script&gt;p&lt;/script&gt;"),
          std::string("&lt;script&gt;alert('file') &amp; \"q\".xml"),
          std::string("&lt;script&gt;r&lt;/script&gt;"), std::string("&lt;SCRIPT&gt;IS"),
          std::string("&lt;SCRIPT&gt;LIST"), std::string("&lt;script&gt;b")}) {
        EXPECT_TRUE(Contains(all, ToWindows1251(expected))) << expected;
    }
    EXPECT_FALSE(Contains(r.out, "<script"));
}

TEST(HostileProtocol, CharactersOutsideWindows1251AreReferencedAndKeepNamesApart) {
    RunDirs dirs;
    const std::string regNum = "087-001-000001";
    PersonSpec isSide;
    isSide.surname = "ӘЛИЕВ";  // U+04D8
    isSide.firstName = "Jürgen";
    PersonSpec listSide = isSide;
    listSide.surname = "ӨЛИЕВ";  // U+04E8: a converter that drops both would make them equal
    PersonSpec same;             // on both sides the same letter, once in lower case
    same.number = "002-002-002 02";
    same.surname = "ӘЛИЕВА";
    PersonSpec sameInList = same;
    sameInList.surname = "әлиева";
    WriteFile(dirs.is / "is.xml", IsFile(regNum, "Müller &amp; Ко", {isSide, same}));
    WriteFile(dirs.lists / "list.xml", ListFile(regNum, {listSide, sameInList}));

    CliResult r = dirs.Run();
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string protocol =
        ReadFile(dirs.protocols / ("VELTRAN-2010-REGNO-" + regNum + ".html"));
    EXPECT_TRUE(Contains(protocol, "M&#252;ller &amp; " + ToWindows1251("Ко")));
    EXPECT_TRUE(Contains(protocol, "<td>&#1240;" + ToWindows1251("ЛИЕВ") + "</td>"));
    EXPECT_TRUE(Contains(protocol, "<td>&#1256;" + ToWindows1251("ЛИЕВ") + "</td>"));
    EXPECT_TRUE(Contains(protocol, "J&#220;RGEN"));
    EXPECT_TRUE(Contains(protocol, ToWindows1251("ЗЛ с несовпадением ФИО")));
    // Exactly one mismatch row: the person with the same letter in both cases
    // is one person.
    EXPECT_FALSE(Contains(protocol, "&#1240;" + ToWindows1251("ЛИЕВА")));
}

}  // namespace
}  // namespace veltran::test::hostile
