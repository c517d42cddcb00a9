// Single-byte code pages are decoded through a table of ICU's own answers:
// every byte must come out exactly as ICU's converter gives it for a whole
// text, undecodable bytes included, and a code page that is not single-byte
// still goes through ICU itself.

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <optional>
#include <string>

#include "input/xml.h"

namespace veltran {
namespace {

// ICU's conversion of the whole text, stopping at a byte that does not decode.
std::optional<std::string> IcuToUtf8(const char* encoding, const std::string& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* source = ucnv_open(encoding, &status);
    UConverter* target = ucnv_open("UTF-8", &status);
    ucnv_setToUCallBack(source, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(target, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::string out(bytes.size() * 4 + 16, '\0');
    char* dst = out.data();
    const char* src = bytes.data();
    ucnv_convertEx(target, source, &dst, out.data() + out.size(), &src, bytes.data() + bytes.size(),
                   nullptr, nullptr, nullptr, nullptr, true, true, &status);
    ucnv_close(source);
    ucnv_close(target);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return out;
}

std::string Declared(const std::string& encoding, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>" + body;
}

TEST(DecodeTable, EveryByteOfSingleByteCodePagesAsIcuGivesIt) {
    // The last two leave some bytes without a character.
    for (const char* encoding :
         {"windows-1251", "KOI8-R", "ISO-8859-5", "cp866", "windows-1253", "ISO-8859-8"}) {
        for (int byte = 1; byte < 256; ++byte) {
            const std::string body = std::string("a") + static_cast<char>(byte) + "b";
            const std::string text = Declared(encoding, body);
            const std::optional<std::string> expected = IcuToUtf8(encoding, text);
            EXPECT_EQ(DecodeXmlBytes(text), expected) << encoding << " byte " << byte;
        }
    }
}

TEST(DecodeTable, UndecodableByteAndNulAnywhereRefuseTheFile) {
    // 0xD2 has no character in windows-1253.
    const std::string undecodable = Declared("windows-1253", std::string(5000, 'x') + "\xD2");
    EXPECT_FALSE(DecodeXmlBytes(undecodable));
    const std::string withNul = Declared("windows-1251", std::string("<a>\xC0") + '\0' + "</a>");
    EXPECT_FALSE(DecodeXmlBytes(withNul));
    const XmlDocument doc = ParseXmlBytes(undecodable);
    EXPECT_FALSE(doc.Loaded());
    EXPECT_NE(doc.LoadError().find("windows-1253"), std::string::npos) << doc.LoadError();
}

TEST(DecodeTable, MultiByteCodePagesStillGoThroughIcu) {
    // Shift_JIS: two-byte characters, not a table of single bytes.
    const std::string text = Declared("Shift_JIS", "<a>\x93\xfa\x96\x7b</a>");
    EXPECT_EQ(DecodeXmlBytes(text), IcuToUtf8("Shift_JIS", text));
    const XmlDocument doc = ParseXmlBytes(text);
    ASSERT_TRUE(doc.Loaded()) << doc.LoadError();
    EXPECT_EQ(doc.Root().Text(), "日本");
}

}  // namespace
}  // namespace veltran
