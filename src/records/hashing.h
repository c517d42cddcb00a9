#pragma once
// Hashes of composite keys, for the maps and indexes of records.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace veltran {

// Mixes one more hash value into a running hash of a composite key.
inline std::size_t HashCombine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// A hash of a number (a day, a rate) that equal numbers share: both zeros
// hash alike. Cheaper than std::hash, which hashes the number's bytes one by
// one in some standard libraries.
inline std::size_t HashNumber(double value) {
    if (value == 0) return 0;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value) * 0x9e3779b97f4a7c15ULL;
    return static_cast<std::size_t>(bits ^ (bits >> 32));
}

}  // namespace veltran
