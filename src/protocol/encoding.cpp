#include "protocol/encoding.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "records/utf8.h"

namespace veltran {
namespace {

// Code points of the bytes 0x80..0xFF; 0 marks the one unassigned byte (0x98).
constexpr std::array<char32_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// Every code point of the high half lies below this bound (the highest is
// U+2122), so a flat reverse table answers each character with one lookup.
constexpr char32_t kReverseSize = 0x2123;

struct ReverseTable {
    std::array<std::uint8_t, kReverseSize> byte{};  // 0: not in the code page
    ReverseTable() {
        for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
            if (kHighHalf[i] != 0) byte[kHighHalf[i]] = static_cast<std::uint8_t>(0x80 + i);
        }
    }
};

const ReverseTable& Reverse() {
    static const ReverseTable table;
    return table;
}

}  // namespace

void AppendWindows1251(std::string& out, std::string_view utf8) {
    const ReverseTable& reverse = Reverse();
    const auto* const in = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    // A character takes no more bytes here than in UTF-8, but for a
    // reference: room is made for one when it comes, so that the rest of the
    // input always fits in what is left.
    const std::size_t kept = out.size();
    std::size_t used = kept;
    out.resize(used + size);
    char* dst = out.data();
    std::size_t pos = 0;
    while (pos < size) {
        // Runs of ASCII, nearly all the markup, go over as they stand, eight
        // bytes at a time.
        std::uint64_t word = 0;
        while (pos + sizeof word <= size) {
            std::memcpy(&word, in + pos, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0) break;
            std::memcpy(dst + used, &word, sizeof word);
            pos += sizeof word;
            used += sizeof word;
        }
        while (pos < size && in[pos] < 0x80) dst[used++] = static_cast<char>(in[pos++]);
        // Cyrillic, nearly all the rest of a protocol, letter after letter.
        while (pos + 1 < size && (in[pos] & 0xFE) == 0xD0 && (in[pos + 1] & 0xC0) == 0x80) {
            const char32_t letter =
                (static_cast<char32_t>(in[pos] & 0x1F) << 6) | (in[pos + 1] & 0x3F);
            if (reverse.byte[letter] == 0) break;
            dst[used++] = static_cast<char>(reverse.byte[letter]);
            pos += 2;
        }
        if (pos >= size) break;
        if (in[pos] < 0x80) continue;
        const char32_t cp = NextCodePoint(utf8, pos);
        if (cp < kReverseSize && reverse.byte[cp] != 0) {
            dst[used++] = static_cast<char>(reverse.byte[cp]);
            continue;
        }
        // A reference may take more bytes than the character did: room is
        // made for it and for the rest of the input.
        char reference[16];
        const int length =
            std::snprintf(reference, sizeof reference, "&#%u;", static_cast<unsigned>(cp));
        const std::size_t needed = used + static_cast<std::size_t>(length) + (size - pos);
        if (out.size() < needed) {
            try {
                out.resize(needed);
            } catch (...) {
                out.resize(kept);  // out as it was
                throw;
            }
            dst = out.data();
        }
        std::memcpy(dst + used, reference, static_cast<std::size_t>(length));
        used += static_cast<std::size_t>(length);
    }
    out.resize(used);
}

std::string EncodeWindows1251(std::string_view utf8) {
    std::string out;
    AppendWindows1251(out, utf8);
    return out;
}

}  // namespace veltran
