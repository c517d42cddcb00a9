#include "records/binary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace veltran {
namespace {

// Every value reads back as written, across the lengths where a number or a
// text's length takes one more byte.
TEST(Binary, ValuesReadBackAsWritten) {
    const std::uint64_t unsignedValues[] = {
        0, 1, 0x7F, 0x80, 0x3FFF, 0x4000, 1u << 21, std::numeric_limits<std::uint64_t>::max()};
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();
    const std::int64_t signedValues[] = {0, -1, 1, -64, 64, kLowest, kHighest};
    const double doubles[] = {0.0, -0.0, 1.5, std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::infinity()};
    const std::string texts[] = {
        "", "a", std::string(127, 'x'), std::string(128, 'y'), std::string(300, 'z'), "Протокол"};

    BinaryWriter out;
    for (const std::uint64_t value : unsignedValues) out.Unsigned(value);
    for (const std::int64_t value : signedValues) out.Signed(value);
    for (const double value : doubles) out.Double(value);
    for (const std::string& text : texts) out.Text(text);
    out.Bool(true);

    BinaryReader in(out.Bytes());
    for (const std::uint64_t value : unsignedValues) EXPECT_EQ(in.Unsigned(), value);
    for (const std::int64_t value : signedValues) EXPECT_EQ(in.Signed(), value);
    for (const double value : doubles) {
        const double read = in.Double();
        EXPECT_EQ(std::memcmp(&read, &value, sizeof value), 0) << value;
    }
    for (const std::string& text : texts) EXPECT_EQ(in.Text(), text);
    EXPECT_TRUE(in.Bool());
    EXPECT_TRUE(in.AtEnd());
}

TEST(Binary, ReadingPastTheEndOrACutNumberThrows) {
    BinaryWriter out;
    out.Text("abc");
    const std::string bytes = out.Bytes();
    BinaryReader cutText(std::string_view(bytes).substr(0, 2));
    EXPECT_THROW(cutText.Text(), std::runtime_error);

    const std::string unfinished = "\x80\x80";  // continuation bits, no last byte
    BinaryReader cutNumber(unfinished);
    EXPECT_THROW(cutNumber.Unsigned(), std::runtime_error);

    BinaryReader empty("");
    EXPECT_THROW(empty.Double(), std::runtime_error);

    // Ten bytes carry 70 bits; a number has 64, so the tenth byte may hold only
    // the highest bit.
    BinaryReader largest("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01");
    EXPECT_EQ(largest.Unsigned(), ~std::uint64_t{0});
    BinaryReader tooLarge("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F");
    EXPECT_THROW(tooLarge.Unsigned(), std::runtime_error);

    // A count is of items of a byte or more: no more than the bytes left.
    BinaryWriter counts;
    counts.Unsigned(2);
    counts.Unsigned(5);
    counts.Text("ab");
    BinaryReader in(counts.Bytes());
    EXPECT_EQ(in.Count(), 2u);
    EXPECT_THROW(in.Count(), std::runtime_error);
}

}  // namespace
}  // namespace veltran
