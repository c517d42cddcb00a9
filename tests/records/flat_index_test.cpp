#include "records/flat_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "records/hashing.h"

namespace veltran {
namespace {

// A named number, found by its number.
struct Entry {
    double number = 0;
    std::string name;
};

struct NumberOf {
    double operator()(const Entry& entry) const { return entry.number; }
};

// Hashes that collide: every key in one of three chains, or all in one whose
// hash is the value a free slot has.
struct ThreeHashes {
    std::size_t operator()(double key) const {
        return static_cast<std::size_t>(std::fmod(std::fabs(key), 3.0));
    }
};
struct ZeroHash {
    std::size_t operator()(double) const { return 0; }
};
// The hash of the records' days and rates.
struct NumberHash {
    std::size_t operator()(double key) const { return HashNumber(key); }
};
// A number hashed to its own bits, as some standard libraries do: the low
// bits of a whole number's are all zero.
struct BitsHash {
    std::size_t operator()(double key) const {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &key, sizeof bits);
        return static_cast<std::size_t>(bits);
    }
};

template <class Hash>
void AddsFindsAndKeepsTheFirst() {
    FlatIndex<double, Entry, NumberOf, Hash> index;
    constexpr int kCount = 500;  // grows several times on the way
    for (int i = 0; i < kCount; ++i) {
        auto [value, added] = index.TryAdd({double(i), "first " + std::to_string(i)});
        ASSERT_TRUE(added) << i;
        EXPECT_EQ(value->name, "first " + std::to_string(i));
    }
    for (int i = 0; i < kCount; ++i) {
        auto [value, added] = index.TryAdd({double(i), "second"});
        EXPECT_FALSE(added) << i;
        EXPECT_EQ(value->name, "first " + std::to_string(i));
    }
    EXPECT_EQ(index.Size(), std::size_t{kCount});
    for (int i = 0; i < kCount; ++i) {
        const Entry* found = index.Find(double(i));
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->name, "first " + std::to_string(i));
    }
    EXPECT_EQ(index.Find(-1.0), nullptr);
    EXPECT_EQ(index.Find(double(kCount)), nullptr);
}

TEST(FlatIndex, KeysOfOneHashAreToldApartByTheirValues) {
    AddsFindsAndKeepsTheFirst<ThreeHashes>();
    AddsFindsAndKeepsTheFirst<ZeroHash>();
    AddsFindsAndKeepsTheFirst<BitsHash>();
    AddsFindsAndKeepsTheFirst<std::hash<double>>();
    AddsFindsAndKeepsTheFirst<NumberHash>();
}

// Both zeros are one key, so they must share a hash.
TEST(FlatIndex, NumbersThatAreEqualFindEachOther) {
    FlatIndex<double, Entry, NumberOf, NumberHash> index;
    index.TryAdd({0.0, "zero"});
    index.TryAdd({0.5, "half"});
    const Entry* found = index.Find(-0.0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "zero");
    EXPECT_EQ(index.Find(0.5)->name, "half");
    EXPECT_EQ(index.Find(-0.5), nullptr);
}

TEST(FlatIndex, EmptyFindsNothing) {
    FlatIndex<double, Entry, NumberOf, std::hash<double>> index;
    EXPECT_EQ(index.Find(0.0), nullptr);
    index.Reserve(100);
    EXPECT_EQ(index.Find(0.0), nullptr);
    EXPECT_EQ(index.Size(), 0u);
}

TEST(FlatIndex, AnImpossibleSizeIsRefused) {
    FlatIndex<double, Entry, NumberOf, std::hash<double>> index;
    EXPECT_THROW(index.Reserve(std::numeric_limits<std::size_t>::max()), std::length_error);
    EXPECT_EQ(index.Size(), 0u);
}

// As in a node-based map: a key that equals nothing, not even itself, is
// never found, and each value with it is added anew.
TEST(FlatIndex, KeyUnequalToItselfIsNeverFound) {
    FlatIndex<double, Entry, NumberOf, std::hash<double>> index;
    EXPECT_TRUE(index.TryAdd({NAN, "a"}).second);
    EXPECT_TRUE(index.TryAdd({NAN, "b"}).second);
    EXPECT_EQ(index.Find(NAN), nullptr);
    EXPECT_EQ(index.Size(), 2u);
}

}  // namespace
}  // namespace veltran
