// The names protocols are written under: one per registration number, the
// later of two numbers that come to one name taking the next free suffix.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "protocol/protocol.h"

namespace veltran {
namespace {

TEST(ProtocolNames, NumbersThatComeToOneNameTakeTheNextFreeSuffix) {
    ProtocolNames names(2010);
    const struct {
        std::string number;
        std::string file;
        std::optional<std::string> sharedWith;
    } claims[] = {
        {"066/019", "VELTRAN-2010-REGNO-066_019.html", std::nullopt},
        {"066:019", "VELTRAN-2010-REGNO-066_019-2.html", "066/019"},
        // A number whose own name is one a suffix would give.
        {"066_019-3", "VELTRAN-2010-REGNO-066_019-3.html", std::nullopt},
        {"066?019", "VELTRAN-2010-REGNO-066_019-4.html", "066/019"},
        {"ab-1", "VELTRAN-2010-REGNO-ab-1.html", std::nullopt},
        {"AB-1", "VELTRAN-2010-REGNO-AB-1-2.html", "ab-1"},  // letter case alone
        {"066*019", "VELTRAN-2010-REGNO-066_019-5.html", "066/019"},
        {"066_019-3", "VELTRAN-2010-REGNO-066_019-3-2.html", "066_019-3"},
        // The empty number, then the run's error page that takes its name:
        // the name was taken, if by no number at all.
        {"", "VELTRAN-2010-REGNO-.html", std::nullopt},
        {"", "VELTRAN-2010-REGNO--2.html", ""},
    };
    for (const auto& claim : claims) {
        const ProtocolNames::Name name = names.Claim(claim.number);
        EXPECT_EQ(name.file, claim.file) << claim.number;
        EXPECT_EQ(name.sharedWith, claim.sharedWith) << claim.number;
    }
}

}  // namespace
}  // namespace veltran
