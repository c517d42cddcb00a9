// The shape of a whole run, not its speed: how often each input file is
// loaded, and that working on two enterprises (and two files) at a time
// changes nothing a user sees: protocols, progress reports, the first failure
// in collection order, the repeated-number page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "input/xml_load.h"
#include "records/failure.h"
#include "run/run.h"
#include "support/test_support.h"

namespace veltran {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

constexpr int kYear = 2010;

// The example data's three enterprises, by registration number.
const std::vector<std::string> kExampleRegNums = {"066-019-004127", "066-019-002215",
                                                  "066-019-003560"};

std::size_t CountXmlEntries(const fs::path& dir) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext == ".xml") ++count;
    }
    return count;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

// `copies` copies of the example enterprises, each copy under new registration
// numbers ("066-019-9KKNNN"), so that a run has many enterprises of real shape.
// Registration numbers are plain digits in both encodings, so the bytes can
// be edited directly.
struct ManyEnterprises {
    TempDir dir;
    fs::path lists = dir.Sub("lists");
    fs::path is = dir.Sub("is");
    fs::path protocols = dir.Sub("protocols");
    std::vector<std::string> regNums;  // in the order discovery meets them

    explicit ManyEnterprises(int copies) {
        const fs::path examples = test::ExamplesDir();
        std::map<std::string, std::string> numberOf;  // new number -> file name order
        for (int copy = 0; copy < copies; ++copy) {
            for (std::size_t e = 0; e < kExampleRegNums.size(); ++e) {
                char number[48];
                std::snprintf(number, sizeof number, "066-019-9%02d%03zu", copy, e);
                const std::string& old = kExampleRegNums[e];
                for (const auto& sub : {std::string("lists"), std::string("is")}) {
                    for (const auto& entry : fs::directory_iterator(examples / sub)) {
                        const std::string name = entry.path().filename().string();
                        if (name.find(old) == std::string::npos) continue;
                        WriteFile(dir.Path() / sub / Replace(name, old, number),
                                  Replace(ReadFile(entry.path()), old, number));
                    }
                }
                regNums.push_back(number);
            }
        }
        // File names carry the number, so listing order is number order.
        std::sort(regNums.begin(), regNums.end());
    }

    // The first individual-data file of an enterprise, in listing order.
    fs::path FirstIsFile(const std::string& regNum) const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(is)) {
            if (entry.path().filename().string().find(regNum) != std::string::npos) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        return files.front();
    }
};

struct ProgressCall {
    int min, max, pos;
    std::string text;
    bool operator==(const ProgressCall&) const = default;
};

std::vector<std::string> RunAll(const ManyEnterprises& data, const std::string& regNum = "",
                                std::vector<ProgressCall>* calls = nullptr) {
    RunRequest request;
    request.protocolDir = data.protocols.string();
    request.listDir = data.lists.string();
    request.individualDataDir = data.is.string();
    request.regNum = regNum;
    request.year = kYear;
    ProgressCallback record;
    if (calls) {
        record = [calls](const Progress& p) {
            calls->push_back({p.min, p.max, p.position, p.text});
        };
    }
    return Run(request, record).protocolFiles;
}

std::map<std::string, std::string> ProtocolsIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
}

// Every input file is loaded once: discovery judges it and keeps what the
// readers need, so reading loads nothing again.
TEST(PerfRun, EachFileIsLoadedOnce) {
    ManyEnterprises data(4);
    const std::size_t isFiles = CountXmlEntries(data.is);
    const std::size_t listFiles = CountXmlEntries(data.lists);
    ASSERT_EQ(listFiles, data.regNums.size());

    std::size_t before = XmlFilesLoaded();
    RunAll(data);
    EXPECT_EQ(XmlFilesLoaded() - before, isFiles + listFiles);

    // One enterprise of the run: every file is still judged, and nothing more.
    before = XmlFilesLoaded();
    RunAll(data, data.regNums[5]);
    EXPECT_EQ(XmlFilesLoaded() - before, isFiles + listFiles);
}

// Every enterprise's protocol is the one a run of that enterprise alone
// writes, and the progress reports are those of one file after the other.
TEST(PerfRun, ManyEnterprisesGiveTheProtocolsAndReportsOfOneAfterTheOther) {
    ManyEnterprises data(6);
    std::vector<ProgressCall> calls;
    const std::vector<std::string> names = RunAll(data, "", &calls);
    ASSERT_EQ(names.size(), data.regNums.size());
    const std::map<std::string, std::string> together = ProtocolsIn(data.protocols);
    ASSERT_EQ(together.size(), data.regNums.size());

    for (std::size_t i = 0; i < data.regNums.size(); ++i) {
        EXPECT_EQ(names[i], "VELTRAN-2010-REGNO-" + data.regNums[i] + ".html");
        fs::remove_all(data.protocols);
        fs::create_directory(data.protocols);
        RunAll(data, data.regNums[i]);
        const std::map<std::string, std::string> alone = ProtocolsIn(data.protocols);
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_TRUE(alone.begin()->second == together.at(names[i])) << names[i];
    }

    std::vector<std::string> isNames, listNames;
    for (const auto& entry : fs::directory_iterator(data.is)) {
        isNames.push_back(entry.path().filename().string());
    }
    for (const auto& entry : fs::directory_iterator(data.lists)) {
        listNames.push_back(entry.path().filename().string());
    }
    std::sort(isNames.begin(), isNames.end());
    std::sort(listNames.begin(), listNames.end());
    std::vector<ProgressCall> expected = {{0, 0, 0, "Поиск файлов ИС..."},
                                          {0, 0, 0, "Найдены xml-файлы"}};
    const int isCount = static_cast<int>(isNames.size());
    for (int i = 0; i < isCount; ++i) {
        expected.push_back({0, isCount, i, "Поиск ИС: " + isNames[static_cast<std::size_t>(i)]});
    }
    expected.push_back({0, 0, 0, "Поиск файла Перечня..."});
    expected.push_back({0, 0, 0, "Найдены xml-файлы"});
    const int listCount = static_cast<int>(listNames.size());
    for (int i = 0; i < listCount; ++i) {
        expected.push_back(
            {0, listCount, i, "Поиск Перечня: " + listNames[static_cast<std::size_t>(i)]});
    }
    EXPECT_TRUE(calls == expected);
}

// Two enterprises fail to read: the run ends with the failure of the first of
// them in collection order, before any protocol is written, every time.
TEST(PerfRun, FirstReadingFailureInCollectionOrderEndsTheRunBeforeAnyProtocol) {
    ManyEnterprises data(5);
    const fs::path early = data.FirstIsFile(data.regNums[4]);
    const fs::path late = data.FirstIsFile(data.regNums[11]);
    for (const fs::path& file : {early, late}) {
        std::string bytes = ReadFile(file);
        const std::size_t pos = bytes.find("01.01.2010");
        ASSERT_NE(pos, std::string::npos);
        WriteFile(file, bytes.replace(pos, 10, "31.02.2010"));
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        try {
            RunAll(data);
            FAIL() << "the run did not fail";
        } catch (const RunFailure& failure) {
            EXPECT_NE(std::string(failure.what()).find(early.string()), std::string::npos)
                << failure.what();
        }
        EXPECT_TRUE(fs::is_empty(data.protocols));
    }
}

// Repeated insurance numbers in one enterprise: the enterprises before it keep
// their protocols, the page names the run, and no later enterprise is written.
TEST(PerfRun, RepeatedNumbersStopAfterTheEarlierProtocols) {
    ManyEnterprises data(5);
    const std::string repeated = data.regNums[7];
    const fs::path pack = data.FirstIsFile(repeated);
    WriteFile(pack.parent_path() / (pack.stem().string() + "-COPY.XML"), ReadFile(pack));

    const std::vector<std::string> names = RunAll(data);
    EXPECT_EQ(names, std::vector<std::string>{"VELTRAN-2010-REGNO-.html"});
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 7; ++i) {
        expected.push_back("VELTRAN-2010-REGNO-" + data.regNums[i] + ".html");
    }
    expected.push_back("VELTRAN-2010-REGNO-.html");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> written;
    for (const auto& [name, text] : ProtocolsIn(data.protocols)) written.push_back(name);
    EXPECT_EQ(written, expected);
}

// A protocol too large to wait in memory waits in a temporary file beside its
// name: a later enterprise that fails to read leaves no protocol and no
// temporary file; without the failure the protocol is written whole.
TEST(PerfRun, ALargeProtocolWaitsBesideItsNameUntilAllIsRead) {
    ManyEnterprises data(1);
    // The first period of the first enterprise ten thousand times over, each
    // with a list position of its own that no staffing position has.
    const fs::path pack = data.FirstIsFile(data.regNums[0]);
    const std::string open = test::ToWindows1251("<ПериодРаботы>");
    const std::string close = test::ToWindows1251("</ПериодРаботы>");
    const std::string code = test::ToWindows1251("2150100а-18976");
    std::string bytes = ReadFile(pack);
    const std::size_t start = bytes.find(open);
    const std::size_t end = bytes.find(close, start) + close.size();
    const std::string period = bytes.substr(start, end - start);
    ASSERT_NE(period.find(code), std::string::npos);
    std::string copies;
    for (int i = 0; i < 10000; ++i) copies += Replace(period, code, "P-" + std::to_string(i));
    bytes.replace(start, end - start, copies);
    WriteFile(pack, bytes);

    const fs::path late = data.FirstIsFile(data.regNums.back());
    const std::string good = ReadFile(late);
    WriteFile(late, Replace(good, "01.01.2010", "31.02.2010"));
    EXPECT_THROW(RunAll(data), RunFailure);
    EXPECT_TRUE(fs::is_empty(data.protocols));

    WriteFile(late, good);
    RunAll(data);
    const std::map<std::string, std::string> protocols = ProtocolsIn(data.protocols);
    EXPECT_EQ(protocols.size(), data.regNums.size());
    const std::string& large = protocols.at("VELTRAN-2010-REGNO-" + data.regNums[0] + ".html");
    EXPECT_GT(large.size(), std::size_t{2} << 20);
    EXPECT_TRUE(large.ends_with("</html>\r\n"));
}

// Protocols are committed together, but a protocol that cannot be written
// ends the run after the protocols before it, as if each were written in
// turn, and leaves no temporary file.
TEST(PerfRun, AProtocolThatCannotBeWrittenEndsTheRunAfterTheOnesBeforeIt) {
    ManyEnterprises data(2);
    const std::string blocked = "VELTRAN-2010-REGNO-" + data.regNums[3] + ".html";
    fs::create_directory(data.protocols / blocked);
    try {
        RunAll(data);
        FAIL() << "the run did not fail";
    } catch (const RunFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find(blocked), std::string::npos) << failure.what();
    }
    std::vector<std::string> expected;
    for (std::size_t i = 0; i <= 3; ++i) {
        expected.push_back("VELTRAN-2010-REGNO-" + data.regNums[i] + ".html");
    }
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(data.protocols)) {
        written.push_back(entry.path().filename().string());
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace veltran
