/*
 * Tests for the text helpers: uppercasing with full Unicode mappings, plus a quick path for ASCII
 * and basic Cyrillic that must give the same result as the general path; ordering of basis codes;
 * counting and replacing by code point rather than by byte; strict parsing of 32-bit integers and
 * decimals; general-form float output with fifteen digits; and HTML escaping of only three
 * characters.
 */
#include "records/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace veltran {
namespace {

// Cyrillic including ё, Latin, and digits and punctuation that pass through unchanged,
// already-upper text and the empty string.
TEST(UpperRu, CyrillicAndLatin) {
    EXPECT_EQ(UpperRu("иванов"), "ИВАНОВ");
    EXPECT_EQ(UpperRu("Пётр"), "ПЁТР");
    EXPECT_EQ(UpperRu("ёлкин"), "ЁЛКИН");
    EXPECT_EQ(UpperRu("abc xyz-09"), "ABC XYZ-09");
    EXPECT_EQ(UpperRu("зп12б"), "ЗП12Б");
    EXPECT_EQ(UpperRu("Уже ЗАГЛАВНЫЕ"), "УЖЕ ЗАГЛАВНЫЕ");
    EXPECT_EQ(UpperRu(""), "");
}

// Each expectation differs from a one-to-one letter swap: ß and the ligature become two letters, ǆ
// takes its upper form Ǆ rather than its title form, and the micro sign becomes Greek capital Mu.
TEST(UpperRu, UsesFullMappings) {
    EXPECT_EQ(UpperRu("straße"), "STRASSE");
    EXPECT_EQ(UpperRu("ﬁ"), "FI");
    EXPECT_EQ(UpperRu("ß"), "SS");
    // Mixed with Cyrillic, so the whole text goes the general way.
    EXPECT_EQ(UpperRu("ёß"), "ЁSS");
    EXPECT_EQ(UpperRu("ǆ"), "Ǆ");
    EXPECT_EQ(UpperRu("µ"), "Μ");
}

// The quick path for ASCII and basic Cyrillic must agree with the general one:
// a trailing "ā" forces the general path for the same text.
TEST(UpperRu, QuickPathAgreesWithGeneralMapping) {
    // Every printable ASCII character from 0x20 to 0x7F, then each code point U+0400 to U+045F.
    std::string all;
    for (char32_t c = 0x20; c < 0x80; ++c) all.push_back(static_cast<char>(c));
    for (char32_t c = 0x400; c <= 0x45F; ++c) {
        // Two-byte UTF-8 built by hand: lead byte 0xC0 | c >> 6, continuation byte 0x80 | the low
        // six bits; U+0410 (А) gives 0xD0 0x90.
        all.push_back(static_cast<char>(0xC0 | (c >> 6)));
        all.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    // Ā is the upper case of ā, so the two sides can be equal only if the quick path's output for
    // the text matches the general path's output for it.
    EXPECT_EQ(UpperRu(all) + "Ā", UpperRu(all + "ā"));
}

// Each character alone, on both sides of where the quick path ends, and
// broken sequences: the quick path takes or declines each as ICU maps it.
TEST(UpperRu, QuickPathDeclinesWhatItCannotMap) {
    // A lone lead byte, a sequence cut off at the end, a lead byte before a non-continuation byte,
    // two lead bytes in a row, and the valid U+0480, just past the basic Cyrillic range.
    std::vector<std::string> texts = {"\xD0", "я\xD1", "\xD0я", "\xD1\xC0", "\xD2\x80"};
    // U+03F0 to U+04FF stays below U+0800, so each code point here still takes two bytes.
    for (char32_t c = 0x3F0; c <= 0x4FF; ++c) {
        texts.push_back({static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))});
    }
    for (const std::string& text : texts) {
        EXPECT_EQ(UpperRu(text) + "Ā", UpperRu(text + "ā")) << text;
    }
}

// Letters are compared in Russian order ignoring case, е before ё before ж; only texts equal apart
// from case fall back to code points, where upper case, having the lower code points, comes first.
TEST(CompareBasisCodes, RussianOrderIgnoringCaseThenCodePoints) {
    EXPECT_LT(CompareBasisCodes("а", "б"), 0);
    EXPECT_LT(CompareBasisCodes("Б", "в"), 0);
    EXPECT_LT(CompareBasisCodes("е", "ё"), 0);
    EXPECT_LT(CompareBasisCodes("ё", "ж"), 0);
    EXPECT_LT(CompareBasisCodes("ЗП12А", "зп12б"), 0);
    // Equal but for case: code points decide, upper case first.
    EXPECT_LT(CompareBasisCodes("ЗП12Б", "ЗП12б"), 0);
    EXPECT_GT(CompareBasisCodes("ЗП12б", "ЗП12Б"), 0);
    EXPECT_EQ(CompareBasisCodes("ЗП12Б", "ЗП12Б"), 0);
    EXPECT_LT(CompareBasisCodes("27-1", "27-2"), 0);
    EXPECT_LT(CompareBasisCodes("", "а"), 0);
}

// Codes beginning with digits sort first, and зп12а comes before ЗП12Б despite its case, because
// case is ignored until the letters tie.
TEST(CompareBasisCodes, SortsALikeList) {
    std::vector<std::string> codes = {"ЗП12Б", "27-ГР", "ЗП12б", "28-ПДРК", "зп12а", "27-1"};
    std::sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
        return CompareBasisCodes(a, b) < 0;
    });
    const std::vector<std::string> expected = {"27-1",  "27-ГР", "28-ПДРК",
                                               "зп12а", "ЗП12Б", "ЗП12б"};
    EXPECT_EQ(codes, expected);
}

// Counts and positions are in code points: "Иванов" is twelve bytes but six characters.
// ReplaceCharAt leaves the text unchanged at an index one past the end, while ReplacedCharAt gives
// no value there.
TEST(CodePoints, CountFirstAndReplace) {
    EXPECT_EQ(CharCount(""), 0u);
    EXPECT_EQ(CharCount("abc"), 3u);
    EXPECT_EQ(CharCount("Иванов"), 6u);
    EXPECT_EQ(CharCount("123-456-789 01"), 14u);
    EXPECT_EQ(FirstChar("Иван"), "И");
    EXPECT_EQ(FirstChar("ёж"), "ё");
    EXPECT_EQ(FirstChar("x"), "x");
    EXPECT_EQ(FirstChar(""), "");
    EXPECT_EQ(FirstChar("€5"), "€");
    EXPECT_EQ(ReplaceCharAt("123-456-789-01", 11, " "), "123-456-789 01");
    EXPECT_EQ(ReplaceCharAt("абвгд", 2, "_"), "аб_гд");
    EXPECT_EQ(ReplaceCharAt("абв", 0, "Я"), "Ябв");
    EXPECT_EQ(ReplaceCharAt("абв", 3, " "), "абв");
    EXPECT_EQ(ReplaceCharAt("", 0, " "), "");
    EXPECT_EQ(ReplacedCharAt("абв", 2, "-"), "аб-");
    EXPECT_EQ(ReplacedCharAt("абв", 3, " "), std::nullopt);
}

// Both int32 limits are accepted and one past either is rejected; leading zeros and a plus sign
// are allowed, but spaces, separators, hex, exponents and the Arabic-Indic digit are not.
TEST(ParseInt, AcceptsSignAndDigitsWithin32Bits) {
    const std::pair<const char*, std::int32_t> accepted[] = {
        {"0", 0},
        {"7", 7},
        {"-7", -7},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& [text, value] : accepted) EXPECT_EQ(ParseInt(text), value) << text;
    const char* rejected[] = {
        "",     "-",   "+",   " 1",  "1 ",         "1.0",         "1,0",
        "0x10", "$10", "1e3", "--1", "2147483648", "-2147483649", "99999999999999999999",
        "١"};
    for (const char* text : rejected) EXPECT_EQ(ParseInt(text), std::nullopt) << text;
}

TEST(ParseDecimal, AcceptsTheDecimalGrammar) {
    // 1e-400 underflows to zero rather than being rejected.
    const std::pair<const char*, double> accepted[] = {
        {"0", 0},       {"1", 1},     {"0.5", 0.5},    {"-0.25", -0.25}, {"+1.5", 1.5},
        {"1.25", 1.25}, {"10", 10},   {"1e3", 1000},   {"1E3", 1000},    {"1.5e-2", 0.015},
        {"2E+2", 200},  {"-3e0", -3}, {"007.50", 7.5}, {"1e-400", 0},
    };
    for (const auto& [text, value] : accepted) EXPECT_EQ(ParseDecimal(text), value) << text;
}

// The 400 zeros move the value far from where it is written: "0." + zeros + "1" is 1e-401 and
// stays tiny, while the same digits with e800 are 1e399 and too large to hold.
TEST(ParseDecimal, TooSmallToHoldIsZeroHoweverItIsWritten) {
    const std::string zeros(400, '0');
    const std::string tiny[] = {"0." + zeros + "1", "-0." + zeros + "1", zeros + "1e-400",
                                "0." + zeros + zeros + "5e400", "0." + zeros + "1e-5"};
    for (const std::string& text : tiny) EXPECT_EQ(ParseDecimal(text), 0.0) << text;
    const std::string huge[] = {"1" + zeros, "0." + zeros + "1e800", zeros + "5e400"};
    for (const std::string& text : huge) EXPECT_EQ(ParseDecimal(text), std::nullopt) << text;
}

// A dot with no digit on one side, spaces, a bare or signed-only exponent, inf, nan, hex floats
// and the overflowing 1e400 are all refused.
TEST(ParseDecimal, RejectsEverythingElse) {
    const char* rejected[] = {"",    ".5",    "5.",    "0,5", " 1",    "1 ",   "1 000", "-",
                              "+",   "1e",    "1e+",   "e3",  "1.e3",  "1..2", "1.2.3", "inf",
                              "nan", "0x1p3", "1e400", "--1", "1,5e2", "1d3"};
    for (const char* text : rejected)
        EXPECT_EQ(ParseDecimal(text), std::nullopt) << '"' << text << '"';
}

// Plain notation runs from 0.00001 up to 1e14; beyond that E notation is used, with no plus sign
// and no padding in the exponent. Fifteen significant digits round 1234567890123456 to
// 1.23456789012346E15, 9999999999999999 up to 1E16 and 0.1 + 0.2 to 0.3, and -0 prints as 0.
TEST(FormatFloat, GeneralFormWithFifteenDigits) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {365, "365"},
        {-3, "-3"},
        {67.5, "67.5"},
        {0.5, "0.5"},
        {1.25, "1.25"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456.789, "123456.789"},
        {0.0001, "0.0001"},
        {0.00001, "0.00001"},
        {0.000012345, "0.000012345"},
        {0.000001, "1E-6"},
        {0.0000099, "9.9E-6"},
        {-0.00000025, "-2.5E-7"},
        {1e-10, "1E-10"},
        {999999999999999, "999999999999999"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1e16, "1E16"},
        {1.5e20, "1.5E20"},
        {-1.5e20, "-1.5E20"},
        {1234567890123456, "1.23456789012346E15"},
        {9999999999999999, "1E16"},
        {100, "100"},
        {1e14, "100000000000000"},
        {240.00000000000003, "240"},
        {0.30000000000000004, "0.3"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatFloat(value), text) << text;
}

// Quotes are kept as they are, and text that is already escaped gets escaped again.
TEST(HtmlEscape, OnlyAmpersandAndAngleBrackets) {
    EXPECT_EQ(HtmlEscape("a & b <script>\"x\"'y'</script>"),
              "a &amp; b &lt;script&gt;\"x\"'y'&lt;/script&gt;");
    EXPECT_EQ(HtmlEscape("&amp;"), "&amp;amp;");
    EXPECT_EQ(HtmlEscape("Иванов"), "Иванов");
    EXPECT_EQ(HtmlEscape(""), "");
}

}  // namespace
}  // namespace veltran
