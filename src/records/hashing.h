#pragma once
// Hashes of composite keys, for the maps and indexes of records.

#include <cstddef>

namespace veltran {

// Mixes one more hash value into a running hash of a composite key.
inline std::size_t HashCombine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace veltran
