// A whole run of veltran-cli over a small List and two packs (one in
// Windows-1251, one in UTF-8) that between them hold every kind of finding;
// the protocol is compared byte for byte with a reviewed copy. Only the date
// of the signature line is masked.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace veltran::test {
namespace {

const std::filesystem::path kFixture = FixturesDir() / "e2e";

std::string MaskDate(const std::string& protocol) {
    static const std::regex kDateLine(
        ToWindows1251("(Дата:  )[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}(</div>)"));
    return std::regex_replace(protocol, kDateLine, "$1DD.MM.YYYY$2");
}

// The first line where the two differ, decoded for the failure message.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    std::istringstream a(actual), e(expected);
    std::string la, le;
    for (int line = 1;; ++line) {
        bool moreA = static_cast<bool>(std::getline(a, la));
        bool moreE = static_cast<bool>(std::getline(e, le));
        if (!moreA && !moreE) return "no difference";
        if (la != le || moreA != moreE) {
            return "line " + std::to_string(line) + "\n  actual:   " + la + "\n  expected: " + le +
                   "\n(texts in Windows-1251)";
        }
    }
}

void CheckRun(const std::string& mode, const std::string& expectedFile) {
    TempDir dir;
    auto protocols = dir.Sub("protocols");
    std::string cmd = std::string("'") + VELTRAN_CLI_PATH + "' --list-dir '" +
                      (kFixture / "lists").string() + "' --is-dir '" + (kFixture / "is").string() +
                      "' --protocol-dir '" + protocols.string() + "' --year 2010 --mode " + mode +
                      " >'" + (dir.Path() / "out").string() + "' 2>&1";
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1) << ReadFile(dir.Path() / "out");
    const auto protocol = protocols / "VELTRAN-2010-REGNO-087-001-000001.html";
    EXPECT_EQ(ReadFile(dir.Path() / "out"), protocol.string() + "\n");

    const std::string actual = MaskDate(ReadFile(protocol));
    const std::string expected = ReadFile(kFixture / expectedFile);
    EXPECT_TRUE(actual == expected) << FirstDifference(actual, expected);
}

TEST(ProtocolGolden, BoundaryPeriodMode) {
    CheckRun("bound", "expected-bound.html");
}

TEST(ProtocolGolden, ActualPeriodMode) {
    CheckRun("fact", "expected-fact.html");
}

}  // namespace
}  // namespace veltran::test
