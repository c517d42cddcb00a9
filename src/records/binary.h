#pragma once
// A compact binary form for records put aside during a run: numbers as
// variable-length integers, floating-point values bit for bit, texts with
// their length. Read back by the same program that wrote them.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltran {

class BinaryWriter {
public:
    // Inline for the one-byte case, nearly every length and count.
    void Unsigned(std::uint64_t value) {
        if (value < 0x80) {
            bytes_.push_back(static_cast<char>(value));
            return;
        }
        LongUnsigned(value);
    }
    void Signed(std::int64_t value);
    void Bool(bool value) { Unsigned(value ? 1 : 0); }
    // Every bit, so that a value reads back exactly (-0.0 and NaN included).
    void Double(double value);
    void Text(std::string_view text) {
        Unsigned(text.size());
        bytes_.append(text);
    }

    const std::string& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }
    // Drops what was written after the first `size` bytes.
    void Truncate(std::size_t size) { bytes_.resize(size); }
    std::string TakeBytes() { return std::move(bytes_); }

private:
    void LongUnsigned(std::uint64_t value);

    std::string bytes_;
};

// Reading past the end or a malformed number throws std::runtime_error: the
// bytes were damaged after they were written.
class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : bytes_(bytes) {}

    std::uint64_t Unsigned();
    // How many items follow: each takes at least a byte, so a count above the
    // bytes left is damage, found before anything is made for the items.
    std::size_t Count();
    std::int64_t Signed();
    bool Bool() { return Unsigned() != 0; }
    double Double();
    std::string Text();
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace veltran
