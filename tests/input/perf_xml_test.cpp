// Loading files ahead of their use: the documents handed out are those a plain
// load gives, each file is loaded once, and a file asked for out of turn is
// simply loaded as usual.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "input/xml_load.h"
#include "support/test_support.h"

namespace veltran {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

std::string Doc(int n) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Файл Номер=\"" + std::to_string(n) +
           "\"><Имя>Пачка " + std::to_string(n) + "</Имя></Файл>";
}

struct Files {
    TempDir dir;
    std::vector<fs::path> paths;

    explicit Files(int count) {
        for (int i = 0; i < count; ++i) {
            paths.push_back(dir.Path() / ("f" + std::to_string(i) + ".xml"));
            WriteFile(paths.back(), test::ToWindows1251(Doc(i)));
        }
        // One that does not load: handed out just as a plain load gives it.
        paths.push_back(dir.Path() / "broken.xml");
        WriteFile(paths.back(), "<Файл>");
    }
};

TEST(XmlReadAhead, HandsOutTheSequenceLoadedOnceEach) {
    Files files(5);
    const std::size_t before = XmlFilesLoaded();
    {
        XmlReadAhead ahead(files.paths);
        for (std::size_t i = 0; i < 5; ++i) {
            const XmlDocument doc = LoadXmlDocument(files.paths[i]);
            ASSERT_TRUE(doc.Loaded());
            EXPECT_EQ(doc.Root().RequiredAttribute("Номер"), std::to_string(i));
            EXPECT_EQ(doc.Root().Child("Имя").Text(), "Пачка " + std::to_string(i));
        }
        const XmlDocument broken = LoadXmlDocument(files.paths.back());
        EXPECT_FALSE(broken.Loaded());
        EXPECT_EQ(broken.LoadError(), LoadXmlDocument(files.paths.back()).LoadError());
    }
    // The last line above loaded the broken file once more, plainly.
    EXPECT_EQ(XmlFilesLoaded() - before, files.paths.size() + 1);
}

TEST(XmlReadAhead, FilesOutOfTurnLoadAsUsualAndTheSequenceGoesOn) {
    Files files(4);
    XmlReadAhead ahead({files.paths[0], files.paths[1], files.paths[2]});
    // Out of turn: not the file loaded ahead.
    EXPECT_EQ(LoadXmlDocument(files.paths[2]).Root().RequiredAttribute("Номер"), "2");
    EXPECT_EQ(LoadXmlDocument(files.paths[3]).Root().RequiredAttribute("Номер"), "3");
    // The sequence still starts where it stood.
    EXPECT_EQ(LoadXmlDocument(files.paths[0]).Root().RequiredAttribute("Номер"), "0");
    EXPECT_EQ(LoadXmlDocument(files.paths[1]).Root().RequiredAttribute("Номер"), "1");
}

TEST(XmlReadAhead, EndsWithItsScopeAndOnlyOnItsThread) {
    Files files(2);
    std::size_t before = 0;
    {
        XmlReadAhead ahead(files.paths);  // loads the first file ahead
        std::size_t onOtherThread = 0;
        std::thread other([&] {
            const std::size_t start = XmlFilesLoaded();
            LoadXmlDocument(files.paths[0]);
            onOtherThread = XmlFilesLoaded() - start;
        });
        other.join();
        EXPECT_GE(onOtherThread, 1u);  // loaded there, not taken from this thread's sequence
        EXPECT_EQ(LoadXmlDocument(files.paths[0]).Root().RequiredAttribute("Номер"), "0");
        before = XmlFilesLoaded();
    }
    // Gone: the next file of its sequence is loaded as usual.
    LoadXmlDocument(files.paths[1]);
    EXPECT_GE(XmlFilesLoaded() - before, 1u);
}

}  // namespace
}  // namespace veltran
