// Which documents load: exactly those expat accepts once decoded to UTF-8
// (without a DOCTYPE). Each row is checked through the XML layer and, where
// libexpat was found at build time, against expat itself, so the table is
// held to the reference and not to itself.

#include "input/xml_wellformed.h"

#include <gtest/gtest.h>

#ifdef VELTRAN_HAVE_EXPAT
#include <expat.h>
#endif

#include <optional>
#include <string>
#include <vector>

#include "input/xml.h"
#include "support/test_support.h"

namespace veltran {
namespace {

#ifdef VELTRAN_HAVE_EXPAT
// expat drops one leading byte-order mark even when told the encoding. The
// decoded text has lost its own already, so one is put back for expat to
// drop: a U+FEFF at the start of the text stays a character, as for us.
bool ExpatAccepts(std::string_view text) {
    // Exactly one mark is put in front, so a text that starts with its own U+FEFF reaches expat as
    // mark plus character. Expat then drops the first and must still judge the second.
    const std::string bytes = "\xEF\xBB\xBF" + std::string(text);
    // A new parser is made for each call, so nothing carries over from one row or probe to the
    // next. It is freed before returning.
    XML_Parser parser = XML_ParserCreate("UTF-8");
    // isFinal is XML_TRUE, so expat judges the whole text in this one call, including end-of-input
    // faults such as an unclosed element. Any status other than XML_STATUS_OK counts as a refusal.
    const bool accepted =
        XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK;
    // The verdict is already copied into `accepted`, so the parser can be freed before it is
    // returned.
    XML_ParserFree(parser);
    return accepted;
}
#endif

// Builds one empty-element tag with forty attributes named b0 to b39, each holding its own index.
// For example, `false` gives "<a b0='0' b1='1' … b39='39'/>", so attribute b39 reads "39". With
// `true`, b7 is added again after b39, so the duplicate sits far from its first use.
std::string ManyAttributes(bool repeatLast) {
    std::string xml = "<a";
    // Names and values come from the same index, so any attribute's expected value is simply its
    // number.
    for (int i = 0; i < 40; ++i) xml += " b" + std::to_string(i) + "='" + std::to_string(i) + "'";
    if (repeatLast) xml += " b7='again'";
    // The tag is closed only after the optional repeat, so the duplicate stays inside the same
    // start tag.
    return xml + "/>";
}

// One row of the table: a label for failure traces, the raw bytes as read before decoding, and
// whether the document must load.
struct Case {
    const char* label;
    // Raw bytes, not decoded text. Rows may hold a byte-order mark or windows-1251 bytes, which
    // the XML layer decodes itself.
    std::string bytes;
    bool loads;
    // For a document that loads: the value read, of the root element or of
    // its attribute `attribute`.
    const char* value = "";
    // A null attribute means the root's text is compared with `value`. Otherwise the named
    // attribute of the root is compared. A loading row that gives no value expects "", as
    // "ideograph in a name" does for the empty root's text.
    const char* attribute = nullptr;
};

// The table is a function-local static, built once on the first call and then shared by every use.
const std::vector<Case>& Cases() {
    // Rows mix string literals with built strings (ManyAttributes, ToWindows1251), all held as
    // std::string bytes.
    static const std::vector<Case> cases = {
        // References.
        {"undeclared entity nbsp", "<Фамилия>ИВАНОВ&nbsp;</Фамилия>", false},
        {"undeclared entity copy", "<a>&copy;</a>", false},
        {"undeclared entity in an attribute", "<a b='&unknown;'/>", false},
        {"bare ampersand", "<a>x & y</a>", false},
        {"ampersand at the end of a text", "<a>x&</a>", false},
        {"ampersand without a name", "<a>&;</a>", false},
        {"entity without semicolon", "<a>&lt</a>", false},
        {"upper-case X in a reference", "<a>&#X41;</a>", false},
        {"decimal reference without semicolon", "<a>&#50</a>", false},
        {"hexadecimal reference without digits", "<a>&#x;</a>", false},
        {"reference without digits", "<a>&#;</a>", false},
        {"hexadecimal digit in a decimal reference", "<a>&#1a;</a>", false},
        {"reference to NUL", "<a>АКИ&#0;МОВА</a>", false},
        {"reference to U+0001", "<a>&#1;</a>", false},
        {"reference to U+000B", "<a>&#xB;</a>", false},
        {"reference to U+001F", "<a>&#31;</a>", false},
        {"reference to U+FFFE", "<a>&#xFFFE;</a>", false},
        {"reference to U+FFFF", "<a>&#65535;</a>", false},
        {"reference to a surrogate", "<a>&#xD800;</a>", false},
        {"reference to the last surrogate", "<a>&#xDFFF;</a>", false},
        {"reference past U+10FFFF", "<a>&#x110000;</a>", false},
        {"reference far past U+10FFFF", "<a>&#99999999999999999999;</a>", false},
        {"reference to NUL in an attribute", "<a b='x&#0;'/>", false},
        {"predefined entities", "<a>&amp;&lt;&gt;&quot;&apos;</a>", true, "&<>\"'"},
        {"references to Cyrillic", "<a>&#1046;&#x416;&#x0416;&#x4a8;</a>", true, "ЖЖЖҨ"},
        {"leading zeros", "<a>&#0065;&#x00000041;</a>", true, "AA"},
        {"reference to U+10FFFF", "<a>&#x10FFFF;</a>", true, "\xF4\x8F\xBF\xBF"},
        {"reference to U+FFFD", "<a>&#xFFFD;</a>", true, "\xEF\xBF\xBD"},
        {"references in an attribute", "<a b='&lt;&#1046;&amp;'/>", true, "<Ж&", "b"},
        {"reference to a tab inside a value", "<a>x&#9;y</a>", true, "x\ty"},

        // Characters.
        {"raw U+0001", "<a>\x01</a>", false},
        {"raw U+0008", "<a>x\x08</a>", false},
        {"raw U+000B", "<a>\x0B</a>", false},
        {"raw U+000C", "<a>\x0C</a>", false},
        {"raw U+000E", "<a>\x0E</a>", false},
        {"raw U+001F", "<a>\x1F</a>", false},
        {"raw U+FFFE", "<a>\xEF\xBF\xBE</a>", false},
        {"raw U+FFFF", "<a>\xEF\xBF\xBF</a>", false},
        {"control character in an attribute", "<a b='\x01'/>", false},
        {"control character in a comment", "<a><!-- \x02 --></a>", false},
        {"control character in CDATA", "<a><![CDATA[\x03]]></a>", false},
        {"control character in a processing instruction", "<a><?p \x04?></a>", false},
        {"control character outside the root", "<a/>\x05", false},
        {"U+FFFF in an attribute", "<a b='\xEF\xBF\xBF'/>", false},
        {"U+FFFE in a comment", "<a><!--\xEF\xBF\xBE--></a>", false},
        {"tab, line feed and carriage return", "<a>x\ty\r\nz</a>", true, "x\ty\nz"},
        {"DEL and C1 controls", "<a>\x7F\xC2\x80\xC2\x9F</a>", true, "\x7F\xC2\x80\xC2\x9F"},
        {"characters next to U+FFFE", "<a>\xEF\xBF\xBD\xEF\xBF\xBC\xEE\x80\x80</a>", true,
         "\xEF\xBF\xBD\xEF\xBF\xBC\xEE\x80\x80"},
        {"character outside the BMP", "<a b='\xF0\x9F\x98\x80'>\xF0\x9F\x98\x80</a>", true,
         "\xF0\x9F\x98\x80"},

        // Attributes.
        {"repeated attribute", "<a b='1' b='2'/>", false},
        {"repeated attribute among many", ManyAttributes(true), false},
        {"many distinct attributes", ManyAttributes(false), true, "39", "b39"},
        {"names differing in case", "<a b='1' B='2'/>", true, "2", "B"},
        {"less-than sign in an attribute", "<a b='x<y'/>", false},
        {"bare ampersand in an attribute", "<a b='x & y'/>", false},
        {"attributes without white space between", "<a b='1'c='2'/>", false},
        {"attribute without a value", "<a b/>", false},
        {"unquoted attribute value", "<a b=1/>", false},
        {"unclosed attribute value", "<a b='1/>", false},
        {"mismatched quotes", "<a b='1\"/>", false},
        {"single quotes with double quotes inside", "<a b='say \"да\"'/>", true, "say \"да\"", "b"},
        {"white space around =", "<a b \t=\n '1'/>", true, "1", "b"},
        {"greater-than sign in values", "<a b='>'>x>y</a>", true, ">", "b"},

        // Markup in text.
        {"]]> in text", "<a>x]]>y</a>", false},
        {"]]> after more brackets", "<a>]]]></a>", false},
        {"]] without > in text", "<a>x]]y]</a>", true, "x]]y]"},
        {"CDATA with ]] inside", "<a><![CDATA[x]]y]]]></a>", true, "x]]y]"},
        {"empty CDATA", "<a><![CDATA[]]></a>", true, ""},
        {"CDATA holding markup", "<a><![CDATA[<b>&nbsp;</b>]]></a>", true, "<b>&nbsp;</b>"},
        {"unclosed CDATA", "<a><![CDATA[x]]</a>", false},
        {"lower-case cdata", "<a><![cdata[x]]></a>", false},

        // Comments and processing instructions.
        {"-- inside a comment", "<a><!-- x -- y --></a>", false},
        {"comment ending in --->", "<a><!-- x ---></a>", false},
        {"comment of a single -", "<a><!---></a>", false},
        {"comments with single -", "<a>И<!-- a-b - c -->В<!---a--></a>", true, "ИВ"},
        {"empty comment", "<a><!----></a>", true, ""},
        {"unclosed comment", "<a><!-- x </a>", false},
        {"processing instructions", "<?p x?><a><?p y?>z<?q?></a><?p?>", true, "z"},
        {"processing instruction whose target starts with xml", "<?xml-stylesheet x?><a/>", true},
        {"processing instruction without white space after the target", "<a><?p'x'?></a>", false},
        {"processing instruction without a target", "<a><? x?></a>", false},
        {"target XML", "<a><?XML x?></a>", false},
        {"target xMl", "<a><?xMl?></a>", false},
        {"declaration in upper case", "<?XML version='1.0'?><a/>", false},
        {"unclosed processing instruction", "<a><?p x</a>", false},

        // The XML declaration. A byte-order mark before a bad encoding name
        // lets the file decode, so that the declaration itself is judged.
        {"declaration with encoding and standalone",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<a>x</a>", true, "x"},
        {"declaration with standalone no", "<?xml version='1.0'  standalone = 'no' ?><a/>", true},
        {"declaration with another version", "<?xml version='1.1'?><a/>", true},
        {"declaration not first", " <?xml version='1.0'?><a/>", false},
        {"declaration after a comment", "<!-- c --><?xml version='1.0'?><a/>", false},
        {"second declaration", "<?xml version='1.0'?><?xml version='1.0'?><a/>", false},
        {"declaration inside the root", "<a><?xml version='1.0'?></a>", false},
        {"declaration after the root", "<a/><?xml version='1.0'?>", false},
        {"declaration without version", "<?xml encoding='UTF-8'?><a/>", false},
        {"empty declaration", "<?xml?><a/>", false},
        {"version with a blank", "<?xml version='1 0'?><a/>", false},
        {"version with a comma", "<?xml version='1,0'?><a/>", false},
        {"encoding name starting with a digit",
         "\xEF\xBB\xBF<?xml version='1.0' encoding='1251'?><a/>", false},
        {"empty encoding name", "\xEF\xBB\xBF<?xml version='1.0' encoding=''?><a/>", false},
        {"encoding name with a blank", "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF 8'?><a/>",
         false},
        {"standalone neither yes nor no", "<?xml version='1.0' standalone='maybe'?><a/>", false},
        {"standalone in upper case", "<?xml version='1.0' standalone='YES'?><a/>", false},
        {"standalone before encoding",
         "<?xml version='1.0' standalone='yes' encoding='UTF-8'?><a/>", false},
        {"encoding before version", "<?xml encoding='UTF-8' version='1.0'?><a/>", false},
        {"pseudo-attributes without white space between",
         "<?xml version='1.0'encoding='UTF-8'?><a/>", false},
        {"unknown pseudo-attribute", "<?xml version='1.0' lang='ru'?><a/>", false},
        {"repeated version", "<?xml version='1.0' version='1.0'?><a/>", false},
        {"mismatched quotes in the declaration", "<?xml version='1.0\"?><a/>", false},
        {"declaration without white space after xml", "<?xml'1.0'?><a/>", false},

        // Byte-order marks.
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF<a>x</a>", true, "x"},
        {"second byte-order mark", "\xEF\xBB\xBF\xEF\xBB\xBF<a/>", false},
        {"byte-order mark after the declaration", "<?xml version='1.0'?>\xEF\xBB\xBF<a/>", false},

        // Outside the root.
        {"text before the root", "x<a/>", false},
        {"text after the root", "<a/>x", false},
        {"reference before the root", "&#32;<a/>", false},
        {"entity after the root", "<a/>&amp;", false},
        {"CDATA outside the root", "<![CDATA[x]]><a/>", false},
        {"end tag after the root", "<a/></a>", false},
        {"only a comment", "<!-- c -->", false},
        {"empty", "", false},
        {"white space only", " \r\n\t", false},
        {"comments, instructions and white space around the root",
         "<?xml version='1.0'?>\r\n<!-- c -->\n<?p?> <a>x</a>\n<!-- d --><?q r?>\n\t", true, "x"},

        // Names and tags.
        {"element name starting with a digit", "<1a/>", false},
        {"element name starting with -", "<-a/>", false},
        {"element name starting with .", "<.a/>", false},
        {"white space after <", "< a/>", false},
        {"attribute name starting with a digit", "<a 1b='x'/>", false},
        {"no-break space in a name", "<a\xC2\xA0/>", false},
        {"euro sign in a name", "<a\xE2\x82\xAC/>", false},
        {"combining mark first", "<\xCC\x80\x61/>", false},
        {"character outside the BMP in a name", "<a\xF0\x90\x80\x80/>", false},
        {"ideograph in a name", "<\xE4\xB8\x80/>", true},
        {"Cyrillic, digits, -, ., :, _ and the middle dot in names",
         "<Перечень_1-2.3:x\xC2\xB7 Тип='ИСХОДНЫЙ'>x</Перечень_1-2.3:x\xC2\xB7>", true, "ИСХОДНЫЙ",
         "Тип"},
        {"names starting with : and _", "<:a _b='1'/>", true, "1", "_b"},
        {"combining mark inside a name", "<a\xCC\x80/>", true},
        {"a name that repeats one seen before, then goes on with a bad character",
         "<Перечень><Перечень\xE2\x82\xAC/></Перечень>", false},
        {"a name that repeats one seen before, then goes on",
         "<Перечень><ПереченьX/><Перечень b='1' Перечень='2'/></Перечень>", true},
        {"mismatched end tags", "<a><b></a></b>", false},
        {"end tag of another case", "<a></A>", false},
        {"end tag longer than the start tag", "<a></ab>", false},
        {"end tag shorter than the start tag", "<ab></a>", false},
        {"end tag with a Cyrillic tail", "<a></a\xD0\xB1>", false},
        {"white space after </", "<a></ a>", false},
        {"white space before > of an end tag", "<a>x</a \n>", true, "x"},
        {"white space in an empty-element tag", "<a/ >", false},
        {"unclosed element", "<a><b></b>", false},
        {"unclosed start tag", "<a", false},
        {"nested elements", "<a><b>x</b><c/><b>y</b></a>", true, "xy"},
        {"unknown markup declaration in content", "<a><!ELEMENT a ANY></a>", false},
        {"lower-case doctype", "<!doctype a><a/>", false},

        // windows-1251 files are judged after decoding.
        {"windows-1251 file",
         test::ToWindows1251("<?xml version='1.0' encoding='windows-1251'?><a>Иванов</a>"), true,
         "Иванов"},
        {"undeclared entity in a windows-1251 file",
         test::ToWindows1251("<?xml version='1.0' encoding='windows-1251'?><a>Ив&nbsp;</a>"),
         false},
    };
    // Returned by reference to the static, so the loop below walks the table without copying it.
    return cases;
}

// Every row is judged twice: by the XML layer against the `loads` column, and by expat when it is
// built in.
TEST(XmlWellFormed, DocumentsLoadExactlyWhenWellFormed) {
    for (const Case& c : Cases()) {
        // The label is attached to every failure raised in this iteration, since all rows share
        // one test.
        SCOPED_TRACE(c.label);
        XmlDocument doc = ParseXmlBytes(c.bytes);
        // On a mismatch the layer's own reason is printed, which shows why a row expected to load
        // was refused.
        EXPECT_EQ(doc.Loaded(), c.loads) << doc.LoadError();
        // Values are read only when the layer and the table both say the document loaded. A wrong
        // verdict then gives one failure, not a second one from reading an empty document.
        if (doc.Loaded() && c.loads) {
            XmlNode root = doc.Root();
            if (c.attribute) {
                // Attribute values are compared after references are resolved. For example,
                // "&lt;&#1046;&amp;" must read "<Ж&".
                EXPECT_EQ(root.Attribute(c.attribute), c.value);
            } else {
                // The table expects text from nested elements to be joined and comments left out.
                // For example, "nested elements" reads "xy" and "comments with single -" reads
                // "ИВ".
                EXPECT_EQ(root.Text(), c.value);
            }
        }
        // A refusal must leave no usable root and must give a non-empty reason.
        if (!c.loads) {
            EXPECT_TRUE(doc.Root().IsNull());
            EXPECT_FALSE(doc.LoadError().empty());
        }
#ifdef VELTRAN_HAVE_EXPAT
        // Expat gets the text as decoded by the XML layer, so windows-1251 and byte-order-mark
        // rows are judged on the same UTF-8 the layer saw.
        const std::optional<std::string> decoded = DecodeXmlBytes(c.bytes);
        // ASSERT ends the whole test at the first row that fails to decode. That is why rows with
        // bad encoding names carry a byte-order mark.
        ASSERT_TRUE(decoded.has_value());
        // This compares with the table, not with the layer, so a wrong row fails here even if the
        // layer agrees with it.
        EXPECT_EQ(ExpatAccepts(*decoded), c.loads) << "expat disagrees with the table";
#endif
    }
}

// A refusal names what is wrong and where: line and byte within the line of
// the decoded text.
TEST(XmlWellFormed, TheReasonNamesTheFaultAndItsPlace) {
    // Pairs an input with the exact reason expected, position included.
    struct Reason {
        const char* xml;
        const char* error;
    };
    // Positions count bytes of UTF-8 within the line, starting at 1. In "<a b='1' b='2'/>" the
    // second b is byte 10. In "<a>АКИ&#0;" the three Cyrillic letters take six bytes, so the
    // ampersand is byte 10. In "<a><b></a>" byte 9 is the name in the end tag. The last three
    // reasons concern the whole document and carry no position.
    const Reason reasons[] = {
        {"<ФайлПФР>\n  <Фамилия>ИВАНОВ&nbsp;</Фамилия>\n</ФайлПФР>",
         "не является правильным XML: неизвестная сущность «nbsp» (строка 2, байт 31)"},
        {"<a>АКИ&#0;МОВА</a>",
         "не является правильным XML: ссылка на символ, недопустимый в XML: «&#0;» (строка 1, "
         "байт 10)"},
        {"<a>\n\x01</a>",
         "не является правильным XML: недопустимый символ U+0001 (строка 2, байт 1)"},
        {"<a b='1' b='2'/>",
         "не является правильным XML: повторный атрибут «b» (строка 1, байт 10)"},
        {"<a><b></a>",
         "не является правильным XML: конечный тег «a» не соответствует начальному «b» (строка "
         "1, байт 9)"},
        {"<a/>x", "не является правильным XML: текст после корневого элемента (строка 1, байт 5)"},
        {"<!DOCTYPE a><a/>", "документ содержит объявление DOCTYPE"},
        {"<a/><b/>", "больше одного корневого элемента"},
        {"<!-- c -->", "нет корневого элемента"},
    };
    // Both entry points must give identical text for the same fault.
    for (const Reason& r : reasons) {
        // The reason is read back from the failed document after loading.
        EXPECT_EQ(ParseXmlBytes(r.xml).LoadError(), r.error) << r.xml;
        // The standalone check must report the same reason without building a document.
        EXPECT_EQ(CheckXmlWellFormed(r.xml).error, r.error) << r.xml;
    }
}

// Element and attribute names take the characters of the XML 1.0 classes of
// letters, digits, combining marks and extenders, within the BMP only.
TEST(XmlWellFormed, NameCharacters) {
    // Characters that may start a name, from Latin and Cyrillic letters to CJK ideographs and
    // Hangul.
    for (char32_t c : {U'A', U'z', U'_', U':', U'Ж', U'ё', U'\u4E00', U'\uAC00'}) {
        EXPECT_TRUE(IsXmlNameStartChar(c)) << static_cast<unsigned>(c);
    }
    // Digits, '-', '.', the middle dot, a combining mark, an Arabic-Indic digit and an extender
    // may follow the first character but not start a name.
    for (char32_t c : {U'0', U'-', U'.', U'\u00B7', U'\u0300', U'\u0660', U'\u3005'}) {
        // None of these is accepted as the first character.
        EXPECT_FALSE(IsXmlNameStartChar(c)) << static_cast<unsigned>(c);
        // Every one of these is accepted once the name has started.
        EXPECT_TRUE(IsXmlNameChar(c)) << static_cast<unsigned>(c);
    }
    // Refused anywhere in a name. The last two lie past U+FFFF, where names take nothing at all.
    for (char32_t c : {U' ', U'\u00AA', U'\u00D7', U'\u0482', U'\u20DD', U'\u4DFF', U'\U00010000',
                       U'\U0002070E'}) {
        // Only IsXmlNameChar is checked; no such probe is made for the start of a name.
        EXPECT_FALSE(IsXmlNameChar(c)) << static_cast<unsigned>(c);
    }
#ifdef VELTRAN_HAVE_EXPAT
    // Every BMP character, as the first character of an element name and as a later one.
    auto utf8 = [](char32_t c) {
        // Encodes one code point below U+10000 as one, two or three UTF-8 bytes. For example,
        // U+0416 (Ж) gives 0xC0|(0x416>>6) = 0xD0, then 0x80|0x16 = 0x96.
        std::string s;
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            // The two-byte form carries bits 6 to 10 in the lead byte and bits 0 to 5 in the trail
            // byte.
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // The three-byte form splits the code point into 4, 6 and 6 bits. Surrogates are
            // skipped by the caller, so no encoded surrogate is built.
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
        return s;
    };
    // After ten failures the loop stops, so a wrong class reports a sample instead of thousands of
    // lines.
    int disagreements = 0;
    // The scan covers U+0021 through U+FFFF.
    for (char32_t c = 0x21; c < 0x10000 && disagreements < 10; ++c) {
        // Surrogates are not characters. Their three-byte form is malformed UTF-8, which expat
        // refuses for a reason that has nothing to do with names.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        // The encoded character is built once and used in both probes below.
        const std::string ch = utf8(c);
        // "<c/>" probes c as the first character of a name. "<ac/>" probes it as a later one,
        // after a valid start 'a'. Each verdict must match the layer's own class.
        if (IsXmlNameStartChar(c) != ExpatAccepts("<" + ch + "/>") ||
            IsXmlNameChar(c) != ExpatAccepts("<a" + ch + "/>")) {
            // The failing code point is printed in hexadecimal.
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
            ++disagreements;
        }
    }
#endif
}

}  // namespace
}  // namespace veltran
