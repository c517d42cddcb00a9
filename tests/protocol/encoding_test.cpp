#include "protocol/encoding.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <iterator>
#include <random>
#include <string>

#include "records/utf8.h"
#include "support/test_support.h"

namespace veltran {
namespace {

// Decodes Windows-1251 bytes with ICU, independently of the writer's table.
std::string FromWindows1251(const std::string& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::string out(bytes.size() * 4 + 16, '\0');
    const int32_t n =
        ucnv_convert("UTF-8", "windows-1251", out.data(), static_cast<int32_t>(out.size()),
                     bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    EXPECT_FALSE(U_FAILURE(status));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

TEST(EncodeWindows1251, EveryAssignedByteOfTheCodePageRoundTrips) {
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b == 0x98 || b == 0x7F) continue;  // unassigned / DEL
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = FromWindows1251(byte);
        EXPECT_EQ(EncodeWindows1251(utf8), byte) << "byte 0x" << std::hex << b;
    }
}

TEST(EncodeWindows1251, RussianTextMatchesIcu) {
    const std::string text = "Протокол сверки ЁЖЪ ёжъ № «Вельтран» – 3.8.3 <b>&</b>\r\n";
    EXPECT_EQ(EncodeWindows1251(text), test::ToWindows1251(text));
}

TEST(EncodeWindows1251, CharactersOutsideTheCodePageBecomeReferences) {
    struct Case {
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"Ә", "&#1240;"},  // Kazakh letter
        {"Әлия", "&#1240;" + test::ToWindows1251("лия")},
        {"\xF0\x9F\x98\x80", "&#128512;"},  // four-byte sequence
        {"ä", "&#228;"},                    // Latin-1, not in 1251
        {"\xFF", "&#65533;"},               // malformed byte
        {"\xD0", "&#65533;"},               // cut sequence at the end
        {"\xD1"
         "A",
         "&#65533;A"},                                 // a Cyrillic lead, then no letter
        {"\xC0\xAF", "&#65533;&#65533;"},              // overlong "/"
        {"\xED\xA0\x80", "&#65533;&#65533;&#65533;"},  // surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeWindows1251(c.utf8), c.bytes) << c.utf8;
    }
}

// Long runs of ASCII and of Cyrillic go over in blocks; a reference among
// them needs more room than its UTF-8 bytes.
TEST(EncodeWindows1251, ReferencesAmongLongRunsKeepEveryByte) {
    struct Piece {
        std::string utf8;
        std::string bytes;
    };
    const Piece pieces[] = {
        {"<td>0123456789 abcdef</td>", "<td>0123456789 abcdef</td>"},
        {"Протокол сверки", test::ToWindows1251("Протокол сверки")},
        {"\xF0\x9F\x98\x80", "&#128512;"},
        {"\xFF", "&#65533;"},
        {"Ѐ", "&#1024;"},  // a Cyrillic letter the code page lacks
        {"ё№", test::ToWindows1251("ё№")},
    };
    std::string utf8 = "kept";
    std::string expected = "kept";
    for (int i = 0; i < 200; ++i) {
        const Piece& piece = pieces[(i * 7 + i / 3) % std::size(pieces)];
        utf8 += piece.utf8;
        expected += piece.bytes;
    }
    std::string appended = "kept";
    AppendWindows1251(appended, std::string_view(utf8).substr(4));
    EXPECT_EQ(appended, expected);
    EXPECT_EQ(EncodeWindows1251(utf8), expected);
}

// Any bytes at all, at any offset from the eight-byte blocks, give what their
// code points give one at a time: the fast paths change nothing.
TEST(EncodeWindows1251, AnyBytesGoOverAsTheirCodePointsOneAtATime) {
    auto oneAtATime = [](std::string_view utf8) {
        std::string out;
        for (std::size_t pos = 0; pos < utf8.size();) {
            const std::size_t start = pos;
            NextCodePoint(utf8, pos);
            out += EncodeWindows1251(utf8.substr(start, pos - start));
        }
        return out;
    };
    const std::string odd[] = {
        "\xD0",
        "\xD1",
        "\xD0\x41",
        "\xD1\xD0\x9F",
        "\xD0\x80",
        "\xD1\x9F",
        "\xC0\xAF",
        "\xE0\x80\xAF",
        "\xED\xA0\x80",
        "\xF0\x9F\x98",
        "\xF0\x9F\x98\x80",
        "\xF4\x90\x80\x80",
        "\xF8\x88\x80\x80\x80",
        "\xBF",
        "\xE2\x84\x96",
    };
    std::mt19937 random(2010);
    const char alphabet[] = {'a', '\x80', '\xBF', '\xC2', '\xD0', '\xD1', '\xE2', '\xF0', '\xFF'};
    for (std::size_t offset = 0; offset < 18; ++offset) {
        for (const std::string& bytes : odd) {
            std::string utf8 = std::string(offset, 'a') + bytes + "Протокол" + bytes;
            for (int i = 0; i < 24; ++i) utf8 += alphabet[random() % std::size(alphabet)];
            for (const std::string& cut : {utf8, utf8.substr(0, offset + 1)}) {
                std::string appended = "kept\xD0";
                AppendWindows1251(appended, cut);
                EXPECT_EQ(appended, "kept\xD0" + oneAtATime(cut)) << offset;
            }
        }
    }
}

}  // namespace
}  // namespace veltran
