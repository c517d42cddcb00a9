/*
 * Numbers are written seven bits per byte, lowest group first, with the high bit marking that more
 * bytes follow; signed numbers are zig-zag mapped first, doubles go as eight raw bytes, and texts
 * as a byte count then the bytes. The reader throws on any shortfall.
 */
#include "records/binary.h"

#include <cstring>

namespace veltran {

namespace {

[[noreturn]] void Damaged() {
    throw std::runtime_error("данные, отложенные во время сверки, повреждены");
}

}  // namespace

// Example: 300 gives 0xAC (its low seven bits, 44, with the continuation bit) and then 0x02.
void BinaryWriter::LongUnsigned(std::uint64_t value) {
    while (value >= 0x80) {
        bytes_.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    bytes_.push_back(static_cast<char>(value));
}

void BinaryWriter::Signed(std::int64_t value) {
    // Zig-zag, so that small negative numbers stay short.
    const auto bits = static_cast<std::uint64_t>(value);
    // Example: 0, -1, 1 and -2 become 0, 1, 2 and 3.
    Unsigned((bits << 1) ^ (value < 0 ? ~std::uint64_t{0} : 0));
}

void BinaryWriter::Double(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char raw[sizeof bits];
    std::memcpy(raw, &bits, sizeof bits);
    bytes_.append(raw, sizeof raw);
}

std::uint64_t BinaryReader::Unsigned() {
    std::uint64_t value = 0;
    // At most ten bytes are read; a tenth byte that still has its continuation bit set leaves the
    // loop as damage.
    for (int shift = 0; shift < 64; shift += 7) {
        if (pos_ >= bytes_.size()) Damaged();
        const auto byte = static_cast<unsigned char>(bytes_[pos_++]);
        // The tenth byte holds the 64th bit alone: more is no number written.
        if (shift == 63 && (byte & 0x7F) > 1) Damaged();
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return value;
    }
    Damaged();
}

std::size_t BinaryReader::Count() {
    const std::uint64_t count = Unsigned();
    if (count > bytes_.size() - pos_) Damaged();
    return static_cast<std::size_t>(count);
}

std::int64_t BinaryReader::Signed() {
    const std::uint64_t bits = Unsigned();
    // Undoes the zig-zag. Example: 3 gives 1 ^ all ones, which is -2.
    return static_cast<std::int64_t>((bits >> 1) ^ (~(bits & 1) + 1));
}

double BinaryReader::Double() {
    if (bytes_.size() - pos_ < sizeof(std::uint64_t)) Damaged();
    double value = 0;
    std::memcpy(&value, bytes_.data() + pos_, sizeof value);
    pos_ += sizeof value;
    return value;
}

std::string BinaryReader::Text() {
    const std::size_t size = Count();  // of bytes
    // Count has already checked the size against the bytes left, so the substring is never cut
    // short.
    std::string text(bytes_.substr(pos_, size));
    pos_ += size;
    return text;
}

}  // namespace veltran
