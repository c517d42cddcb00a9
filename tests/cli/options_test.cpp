// The command line read into a run's settings, in-process.

#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltran::cli {
namespace {

// The directories and year every parse in this file starts from; the assertions below expect these
// four values back unchanged, whatever options a case adds.
const std::vector<std::string> kDirs = {"--list-dir",     "l", "--is-dir", "i",
                                        "--protocol-dir", "p", "--year",   "2010"};

// Returns kDirs followed by extra, so the options under test always come after the required ones.
std::vector<std::string> With(std::vector<std::string> extra) {
    std::vector<std::string> args = kDirs;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The cases show that mode names are matched without regard to case ("fact", "FACT" and "Fact" all
// give Actual), that no --mode gives Boundary, that --korr-pens alone switches the data kind, and
// that --quiet changes neither field.
TEST(Options, ModesAndKindOfDataAreReadOnce) {
    const struct {
        std::vector<std::string> extra;
        PeriodMode mode;
        DataKind data;
    } cases[] = {
        {{}, PeriodMode::Boundary, DataKind::Initial},
        {{"--mode", "fact"}, PeriodMode::Actual, DataKind::Initial},
        {{"--mode", "BOUND", "--korr-pens"}, PeriodMode::Boundary, DataKind::CorrectivePension},
        {{"--mode", "FACT", "--quiet"}, PeriodMode::Actual, DataKind::Initial},
        {{"--mode", "Fact"}, PeriodMode::Actual, DataKind::Initial},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto options = ParseOptions(With(c.extra), error);
        // ASSERT ends this case on a failed parse, because the lines below dereference the result;
        // the streamed error names the reason.
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->periodMode, c.mode);
        EXPECT_EQ(options->data, c.data);
        EXPECT_EQ(options->listDir, "l");
        EXPECT_EQ(options->isDir, "i");
        EXPECT_EQ(options->protocolDir, "p");
        EXPECT_EQ(options->year, 2010);
        // Without --regnum the number is left empty.
        EXPECT_EQ(options->regNum, "");
    }
}

// Years 1 and 9999 pass while 0 and 10000 fail, so the accepted range is 1 to 9999. A number
// passes only as three dash-separated digit groups: five digits in the last group, no dashes, or a
// letter in the first group each fail.
TEST(Options, YearsAndRegistrationNumbers) {
    const struct {
        std::string year;
        std::string regNum;
        bool ok;
    } cases[] = {
        {"1", "", true},
        {"9999", "087-001-000001", true},
        {"0", "", false},
        {"10000", "", false},
        {"2010", "087-001-00001", false},
        {"2010", "087001000001", false},
        {"2010", "08a-001-000001", false},
    };
    for (const auto& c : cases) {
        std::string error;
        std::vector<std::string> args = {"--list-dir",     "l", "--is-dir", "i",
                                         "--protocol-dir", "p", "--year",   c.year};
        // An empty regNum leaves --regnum out entirely, so the first, fourth and fifth cases check
        // the year alone.
        if (!c.regNum.empty()) args.insert(args.end(), {"--regnum", c.regNum});
        EXPECT_EQ(ParseOptions(args, error).has_value(), c.ok) << c.year << " " << c.regNum;
    }
}

// --version and --help parse on their own without the directories and year; both results are
// dereferenced directly, so each parse must succeed.
TEST(Options, VersionAndHelpNeedNothingElse) {
    std::string error;
    EXPECT_TRUE(ParseOptions({"--version"}, error)->version);
    EXPECT_TRUE(ParseOptions({"--help"}, error)->help);
}

}  // namespace
}  // namespace veltran::cli
