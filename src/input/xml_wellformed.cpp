/*
 * Checks in one pass, without building a tree, that UTF-8 text is a well-formed XML document.
 * Compile-time bit sets of XML 1.0 name characters and per-construct byte tables let runs of plain
 * text and names be skipped with table lookups. Scanner moves a single cursor, p_, through prolog,
 * root element and trailing misc. Content, StartTag, EndTag, Reference, Comment, Cdata and
 * Instruction each take over at a construct's delimiter and hand the cursor back after it. A stack
 * of open element names pairs end tags with start tags. The first fault stops the scan and is
 * recorded in the result with its line and byte; DOCTYPE declarations are always refused.
 */
#include "input/xml_wellformed.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace veltran {

namespace {

using Byte = unsigned char;

// --- Name characters --------------------------------------------------------

// The character classes of XML 1.0 before its fifth edition (base
// characters, ideographs, combining characters, digits, extenders), range by
// range as XML 1.0 lists them. expat's names follow exactly these (a test
// holds every BMP character against expat); the fifth edition's wider name
// characters are not taken.
struct CharRange {
    // Both bounds are inclusive, so {0x0386, 0x0386} holds just U+0386.
    std::uint32_t first;
    std::uint32_t last;
};

// BaseChar
constexpr CharRange kBaseChar[] = {
    {0x0041, 0x005A}, {0x0061, 0x007A}, {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x00FF},
    {0x0100, 0x0131}, {0x0134, 0x013E}, {0x0141, 0x0148}, {0x014A, 0x017E}, {0x0180, 0x01C3},
    {0x01CD, 0x01F0}, {0x01F4, 0x01F5}, {0x01FA, 0x0217}, {0x0250, 0x02A8}, {0x02BB, 0x02C1},
    {0x0386, 0x0386}, {0x0388, 0x038A}, {0x038C, 0x038C}, {0x038E, 0x03A1}, {0x03A3, 0x03CE},
    {0x03D0, 0x03D6}, {0x03DA, 0x03DA}, {0x03DC, 0x03DC}, {0x03DE, 0x03DE}, {0x03E0, 0x03E0},
    {0x03E2, 0x03F3}, {0x0401, 0x040C}, {0x040E, 0x044F}, {0x0451, 0x045C}, {0x045E, 0x0481},
    {0x0490, 0x04C4}, {0x04C7, 0x04C8}, {0x04CB, 0x04CC}, {0x04D0, 0x04EB}, {0x04EE, 0x04F5},
    {0x04F8, 0x04F9}, {0x0531, 0x0556}, {0x0559, 0x0559}, {0x0561, 0x0586}, {0x05D0, 0x05EA},
    {0x05F0, 0x05F2}, {0x0621, 0x063A}, {0x0641, 0x064A}, {0x0671, 0x06B7}, {0x06BA, 0x06BE},
    {0x06C0, 0x06CE}, {0x06D0, 0x06D3}, {0x06D5, 0x06D5}, {0x06E5, 0x06E6}, {0x0905, 0x0939},
    {0x093D, 0x093D}, {0x0958, 0x0961}, {0x0985, 0x098C}, {0x098F, 0x0990}, {0x0993, 0x09A8},
    {0x09AA, 0x09B0}, {0x09B2, 0x09B2}, {0x09B6, 0x09B9}, {0x09DC, 0x09DD}, {0x09DF, 0x09E1},
    {0x09F0, 0x09F1}, {0x0A05, 0x0A0A}, {0x0A0F, 0x0A10}, {0x0A13, 0x0A28}, {0x0A2A, 0x0A30},
    {0x0A32, 0x0A33}, {0x0A35, 0x0A36}, {0x0A38, 0x0A39}, {0x0A59, 0x0A5C}, {0x0A5E, 0x0A5E},
    {0x0A72, 0x0A74}, {0x0A85, 0x0A8B}, {0x0A8D, 0x0A8D}, {0x0A8F, 0x0A91}, {0x0A93, 0x0AA8},
    {0x0AAA, 0x0AB0}, {0x0AB2, 0x0AB3}, {0x0AB5, 0x0AB9}, {0x0ABD, 0x0ABD}, {0x0AE0, 0x0AE0},
    {0x0B05, 0x0B0C}, {0x0B0F, 0x0B10}, {0x0B13, 0x0B28}, {0x0B2A, 0x0B30}, {0x0B32, 0x0B33},
    {0x0B36, 0x0B39}, {0x0B3D, 0x0B3D}, {0x0B5C, 0x0B5D}, {0x0B5F, 0x0B61}, {0x0B85, 0x0B8A},
    {0x0B8E, 0x0B90}, {0x0B92, 0x0B95}, {0x0B99, 0x0B9A}, {0x0B9C, 0x0B9C}, {0x0B9E, 0x0B9F},
    {0x0BA3, 0x0BA4}, {0x0BA8, 0x0BAA}, {0x0BAE, 0x0BB5}, {0x0BB7, 0x0BB9}, {0x0C05, 0x0C0C},
    {0x0C0E, 0x0C10}, {0x0C12, 0x0C28}, {0x0C2A, 0x0C33}, {0x0C35, 0x0C39}, {0x0C60, 0x0C61},
    {0x0C85, 0x0C8C}, {0x0C8E, 0x0C90}, {0x0C92, 0x0CA8}, {0x0CAA, 0x0CB3}, {0x0CB5, 0x0CB9},
    {0x0CDE, 0x0CDE}, {0x0CE0, 0x0CE1}, {0x0D05, 0x0D0C}, {0x0D0E, 0x0D10}, {0x0D12, 0x0D28},
    {0x0D2A, 0x0D39}, {0x0D60, 0x0D61}, {0x0E01, 0x0E2E}, {0x0E30, 0x0E30}, {0x0E32, 0x0E33},
    {0x0E40, 0x0E45}, {0x0E81, 0x0E82}, {0x0E84, 0x0E84}, {0x0E87, 0x0E88}, {0x0E8A, 0x0E8A},
    {0x0E8D, 0x0E8D}, {0x0E94, 0x0E97}, {0x0E99, 0x0E9F}, {0x0EA1, 0x0EA3}, {0x0EA5, 0x0EA5},
    {0x0EA7, 0x0EA7}, {0x0EAA, 0x0EAB}, {0x0EAD, 0x0EAE}, {0x0EB0, 0x0EB0}, {0x0EB2, 0x0EB3},
    {0x0EBD, 0x0EBD}, {0x0EC0, 0x0EC4}, {0x0F40, 0x0F47}, {0x0F49, 0x0F69}, {0x10A0, 0x10C5},
    {0x10D0, 0x10F6}, {0x1100, 0x1100}, {0x1102, 0x1103}, {0x1105, 0x1107}, {0x1109, 0x1109},
    {0x110B, 0x110C}, {0x110E, 0x1112}, {0x113C, 0x113C}, {0x113E, 0x113E}, {0x1140, 0x1140},
    {0x114C, 0x114C}, {0x114E, 0x114E}, {0x1150, 0x1150}, {0x1154, 0x1155}, {0x1159, 0x1159},
    {0x115F, 0x1161}, {0x1163, 0x1163}, {0x1165, 0x1165}, {0x1167, 0x1167}, {0x1169, 0x1169},
    {0x116D, 0x116E}, {0x1172, 0x1173}, {0x1175, 0x1175}, {0x119E, 0x119E}, {0x11A8, 0x11A8},
    {0x11AB, 0x11AB}, {0x11AE, 0x11AF}, {0x11B7, 0x11B8}, {0x11BA, 0x11BA}, {0x11BC, 0x11C2},
    {0x11EB, 0x11EB}, {0x11F0, 0x11F0}, {0x11F9, 0x11F9}, {0x1E00, 0x1E9B}, {0x1EA0, 0x1EF9},
    {0x1F00, 0x1F15}, {0x1F18, 0x1F1D}, {0x1F20, 0x1F45}, {0x1F48, 0x1F4D}, {0x1F50, 0x1F57},
    {0x1F59, 0x1F59}, {0x1F5B, 0x1F5B}, {0x1F5D, 0x1F5D}, {0x1F5F, 0x1F7D}, {0x1F80, 0x1FB4},
    {0x1FB6, 0x1FBC}, {0x1FBE, 0x1FBE}, {0x1FC2, 0x1FC4}, {0x1FC6, 0x1FCC}, {0x1FD0, 0x1FD3},
    {0x1FD6, 0x1FDB}, {0x1FE0, 0x1FEC}, {0x1FF2, 0x1FF4}, {0x1FF6, 0x1FFC}, {0x2126, 0x2126},
    {0x212A, 0x212B}, {0x212E, 0x212E}, {0x2180, 0x2182}, {0x3041, 0x3094}, {0x30A1, 0x30FA},
    {0x3105, 0x312C}, {0xAC00, 0xD7A3}};
// Ideographic
constexpr CharRange kIdeographic[] = {{0x4E00, 0x9FA5}, {0x3007, 0x3007}, {0x3021, 0x3029}};
// CombiningChar
constexpr CharRange kCombiningChar[] = {
    {0x0300, 0x0345}, {0x0360, 0x0361}, {0x0483, 0x0486}, {0x0591, 0x05A1}, {0x05A3, 0x05B9},
    {0x05BB, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C4}, {0x064B, 0x0652},
    {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DD, 0x06DF}, {0x06E0, 0x06E4}, {0x06E7, 0x06E8},
    {0x06EA, 0x06ED}, {0x0901, 0x0903}, {0x093C, 0x093C}, {0x093E, 0x094C}, {0x094D, 0x094D},
    {0x0951, 0x0954}, {0x0962, 0x0963}, {0x0981, 0x0983}, {0x09BC, 0x09BC}, {0x09BE, 0x09BE},
    {0x09BF, 0x09BF}, {0x09C0, 0x09C4}, {0x09C7, 0x09C8}, {0x09CB, 0x09CD}, {0x09D7, 0x09D7},
    {0x09E2, 0x09E3}, {0x0A02, 0x0A02}, {0x0A3C, 0x0A3C}, {0x0A3E, 0x0A3E}, {0x0A3F, 0x0A3F},
    {0x0A40, 0x0A42}, {0x0A47, 0x0A48}, {0x0A4B, 0x0A4D}, {0x0A70, 0x0A71}, {0x0A81, 0x0A83},
    {0x0ABC, 0x0ABC}, {0x0ABE, 0x0AC5}, {0x0AC7, 0x0AC9}, {0x0ACB, 0x0ACD}, {0x0B01, 0x0B03},
    {0x0B3C, 0x0B3C}, {0x0B3E, 0x0B43}, {0x0B47, 0x0B48}, {0x0B4B, 0x0B4D}, {0x0B56, 0x0B57},
    {0x0B82, 0x0B83}, {0x0BBE, 0x0BC2}, {0x0BC6, 0x0BC8}, {0x0BCA, 0x0BCD}, {0x0BD7, 0x0BD7},
    {0x0C01, 0x0C03}, {0x0C3E, 0x0C44}, {0x0C46, 0x0C48}, {0x0C4A, 0x0C4D}, {0x0C55, 0x0C56},
    {0x0C82, 0x0C83}, {0x0CBE, 0x0CC4}, {0x0CC6, 0x0CC8}, {0x0CCA, 0x0CCD}, {0x0CD5, 0x0CD6},
    {0x0D02, 0x0D03}, {0x0D3E, 0x0D43}, {0x0D46, 0x0D48}, {0x0D4A, 0x0D4D}, {0x0D57, 0x0D57},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EB9},
    {0x0EBB, 0x0EBC}, {0x0EC8, 0x0ECD}, {0x0F18, 0x0F19}, {0x0F35, 0x0F35}, {0x0F37, 0x0F37},
    {0x0F39, 0x0F39}, {0x0F3E, 0x0F3E}, {0x0F3F, 0x0F3F}, {0x0F71, 0x0F84}, {0x0F86, 0x0F8B},
    {0x0F90, 0x0F95}, {0x0F97, 0x0F97}, {0x0F99, 0x0FAD}, {0x0FB1, 0x0FB7}, {0x0FB9, 0x0FB9},
    {0x20D0, 0x20DC}, {0x20E1, 0x20E1}, {0x302A, 0x302F}, {0x3099, 0x3099}, {0x309A, 0x309A}};
// Digit
constexpr CharRange kDigit[] = {
    {0x0030, 0x0039}, {0x0660, 0x0669}, {0x06F0, 0x06F9}, {0x0966, 0x096F}, {0x09E6, 0x09EF},
    {0x0A66, 0x0A6F}, {0x0AE6, 0x0AEF}, {0x0B66, 0x0B6F}, {0x0BE7, 0x0BEF}, {0x0C66, 0x0C6F},
    {0x0CE6, 0x0CEF}, {0x0D66, 0x0D6F}, {0x0E50, 0x0E59}, {0x0ED0, 0x0ED9}, {0x0F20, 0x0F29}};
// Extender
constexpr CharRange kExtender[] = {{0x00B7, 0x00B7}, {0x02D0, 0x02D0}, {0x02D1, 0x02D1},
                                   {0x0387, 0x0387}, {0x0640, 0x0640}, {0x0E46, 0x0E46},
                                   {0x0EC6, 0x0EC6}, {0x3005, 0x3005}, {0x3031, 0x3035},
                                   {0x309D, 0x309E}, {0x30FC, 0x30FE}};

// A set of BMP code points, one bit each, built at compile time.
class BmpSet {
public:
    // Sets every bit from first to last inclusive. Every range given lies below U+10000, because
    // bits_ has exactly one bit per BMP code point.
    constexpr void Add(std::uint32_t first, std::uint32_t last) {
        while (first <= last) {
            // A 64-aligned start with at least 64 code points left fills a whole word at once. For
            // Add(0x4E00, 0x9FA5), words are filled up to 0x9F80, where only 37 remain, and those
            // are set bit by bit.
            if ((first & 63) == 0 && last - first >= 63) {
                bits_[first >> 6] = ~std::uint64_t{0};
                first += 64;
            } else {
                bits_[first >> 6] |= std::uint64_t{1} << (first & 63);
                ++first;
            }
        }
    }
    template <std::size_t N>
    constexpr void Add(const CharRange (&ranges)[N]) {
        for (const CharRange& r : ranges) Add(r.first, r.last);
    }
    // Code points at or past U+10000 are never members, so supplementary characters never count as
    // name characters.
    constexpr bool Has(std::uint32_t c) const {
        return c < 0x10000 && ((bits_[c >> 6] >> (c & 63)) & 1) != 0;
    }
    // The character of a two-byte UTF-8 sequence: its lead byte picks the
    // word, its continuation byte the bit.
    bool HasTwoByte(Byte lead, Byte continuation) const {
        // For a lead byte in 0xC2..0xDF, the lead's low five bits are the code point shifted right
        // by six, which is the word index. The continuation's low six bits are the bit. For
        // example, U+0416 (D0 96) is word 0x10, bit 0x16. The caller has already checked the lead
        // byte and that two bytes remain.
        return ((bits_[lead & 0x1Fu] >> (continuation & 0x3Fu)) & 1) != 0;
    }

private:
    // 1024 words × 64 bits = 65536, one bit for each code point U+0000..U+FFFF.
    std::array<std::uint64_t, 1024> bits_{};
};

// Letter | "_" | ":"
constexpr BmpSet MakeNameStartSet() {
    BmpSet set;
    // Letter is BaseChar together with Ideographic.
    set.Add(kBaseChar);
    set.Add(kIdeographic);
    set.Add('_', '_');
    set.Add(':', ':');
    return set;
}

// Letter | Digit | "." | "-" | "_" | ":" | CombiningChar | Extender
constexpr BmpSet MakeNameSet() {
    // Every name-start character is also a name character, so the start set is the base this set
    // grows from.
    BmpSet set = MakeNameStartSet();
    set.Add(kDigit);
    set.Add(kCombiningChar);
    set.Add(kExtender);
    set.Add('.', '.');
    set.Add('-', '-');
    return set;
}

// Both sets are constant-initialised, so lookups never wait on or race with any start-up code.
constexpr BmpSet kNameStartSet = MakeNameStartSet();
constexpr BmpSet kNameSet = MakeNameSet();

// --- Byte tables ------------------------------------------------------------

using ByteTable = std::array<bool, 256>;

// The four characters of XML's white space; no other byte counts, Unicode spaces included.
bool IsSpace(Byte c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Copies the ASCII part of a set into a byte table, so a one-byte character costs one array
// lookup. Entries 0x80..0xFF stay false, which sends multi-byte leads to the slower path.
constexpr ByteTable AsciiNameTable(const BmpSet& set) {
    ByteTable table{};
    for (std::uint32_t c = 0; c < 0x80; ++c) table[c] = set.Has(c);
    return table;
}

constexpr ByteTable kAsciiNameStart = AsciiNameTable(kNameStartSet);
constexpr ByteTable kAsciiName = AsciiNameTable(kNameSet);

// The characters that end a name in a tag: white space, "=", ">" and "/".
constexpr ByteTable NameEndTable() {
    ByteTable table{};
    for (const char c : std::string_view(" \t\r\n=>/")) table[static_cast<Byte>(c)] = true;
    return table;
}

// ScanTagName uses this to confirm that a remembered name really ends at its remembered length in
// the new place.
constexpr ByteTable kNameEnd = NameEndTable();

// The bytes at which a run of free text stops: control characters XML does
// not allow, the first byte of U+F000..U+FFFF (U+FFFE and U+FFFF are no XML
// characters) and the given markup characters. Everything else (the bytes of
// other multi-byte characters included) is plain.
constexpr ByteTable StopTable(std::string_view markup) {
    ByteTable table{};
    // Tab, LF and CR are the only controls XML allows, so they alone do not stop a run.
    for (std::uint32_t c = 0; c < 0x20; ++c) table[c] = c != '\t' && c != '\n' && c != '\r';
    // 0xEF leads U+F000..U+FFFF. Only after a stop do CheckStopChar's three-byte checks run, so
    // other characters cost nothing.
    table[0xEF] = true;
    for (const char c : markup) table[static_cast<Byte>(c)] = true;
    return table;
}

// Text stops at ']' so that "]]>" can be caught, not only at "<" and "&".
constexpr ByteTable kStopText = StopTable("<&]");
// Both quotes stop an attribute value, because either may be the closing one; AttributeValue lets
// the other pass as text.
constexpr ByteTable kStopAttribute = StopTable("<&\"'");
// A comment stops at every '-' so that "--" can be found wherever it stands.
constexpr ByteTable kStopComment = StopTable("-");
constexpr ByteTable kStopInstruction = StopTable("?");
constexpr ByteTable kStopCdata = StopTable("]");

// The first stop byte at or after `p`, or `end`. The runs are short (values
// and indentation between tags): a table and an unrolled loop beat wider
// comparisons here.
const Byte* SkipPlain(const Byte* p, const Byte* end, const ByteTable& stop) {
    // Checks four bytes per iteration; the tail loop handles the last zero to three bytes. When no
    // stop byte occurs, the result is end.
    while (end - p >= 4) {
        if (stop[p[0]]) return p;
        if (stop[p[1]]) return p + 1;
        if (stop[p[2]]) return p + 2;
        if (stop[p[3]]) return p + 3;
        p += 4;
    }
    while (p < end && !stop[*p]) ++p;
    return p;
}

// The length of the name character (a name-start character when `start`)
// at `p`, or 0 when there is none. Only BMP characters can be one.
std::size_t NameCharLength(const Byte* p, const Byte* end, bool start) {
    // The caller ensures p is before end. A four-byte lead (0xF0 and up), a stray continuation
    // byte or a sequence cut short by end gives 0. Continuation bytes are not checked here; the
    // bits are taken as they are.
    const Byte c = *p;
    if (c < 0x80) return (start ? kAsciiNameStart : kAsciiName)[c] ? 1 : 0;
    const BmpSet& set = start ? kNameStartSet : kNameSet;
    if (c >= 0xC2 && c < 0xE0 && end - p >= 2) {
        // For "é", C3 A9: (0x03 << 6) | 0x29 = 0xE9, which falls in BaseChar 0xD8..0xF6, so the
        // length is 2.
        const std::uint32_t cp = ((c & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        return set.Has(cp) ? 2 : 0;
    }
    if (c >= 0xE0 && c < 0xF0 && end - p >= 3) {
        const std::uint32_t cp = ((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        return set.Has(cp) ? 3 : 0;
    }
    return 0;
}

// Rejects controls other than tab, LF and CR, the surrogates D800..DFFF, U+FFFE, U+FFFF and
// anything past U+10FFFF. Reference leaves an oversized value somewhere above 0x10FFFF, which
// lands in the last case.
bool IsXmlChar(std::uint32_t c) {
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    return c < 0xD800 || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Hex is padded to at least four digits: 0x1 gives "U+0001", 0xFFFE gives "U+FFFE". The do-while
// makes 0 give "U+0000".
std::string CodePointName(std::uint32_t c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    do {
        digits.insert(digits.begin(), kHex[c & 0xF]);
        c >>= 4;
    } while (c != 0);
    while (digits.size() < 4) digits.insert(digits.begin(), '0');
    return "U+" + digits;
}

// With DOCTYPE refused, no other entity can ever be declared, so these five names are the only
// ones a reference may use.
bool IsPredefinedEntity(std::string_view name) {
    return name == "lt" || name == "gt" || name == "amp" || name == "quot" || name == "apos";
}

// --- The scan ---------------------------------------------------------------

// One pass over the text with the grammar of a document: prolog, one root
// element, trailing comments and processing instructions. Each member
// function starts where its construct's opening delimiter ends and leaves
// `p_` after the construct; on a fault it records the reason and returns false.
class Scanner {
public:
    // Only pointers into text are kept, so the text must outlive the Scanner.
    explicit Scanner(std::string_view text)
        : begin_(reinterpret_cast<const Byte*>(text.data())),
          p_(begin_),
          end_(begin_ + text.size()) {}

    // result_ is moved out, so Run is meant to be called once per Scanner.
    XmlWellFormedness Run() {
        Document();
        return std::move(result_);
    }

private:
    bool Document();
    bool Content();
    bool StartTag(bool& empty);
    bool AttributeValue(std::string_view name);
    bool UniqueAttributes();
    bool EndTag();
    bool Reference(bool inContent);
    bool Comment();
    bool Cdata();
    bool Instruction();
    bool XmlDeclaration();
    bool InstructionBody(const Byte* start);
    bool SkipPast(const ByteTable& stops, std::string_view terminator, const Byte* start,
                  const char* unclosed);
    bool CheckStopChar();

    bool Fail(const Byte* at, const std::string& what);
    // Used for faults of the document as a whole, which carry no line or byte.
    bool FailWhole(const char* message) {
        result_.error = message;
        return false;
    }

    bool AtEnd() const { return p_ >= end_; }
    // The length check comes first, so memcmp never reads past end_.
    bool Follows(std::string_view s) const {
        return static_cast<std::size_t>(end_ - p_) >= s.size() &&
               std::memcmp(p_, s.data(), s.size()) == 0;
    }
    // The return value tells StartTag whether white space separated an attribute from what came
    // before.
    bool SkipSpace() {
        const Byte* from = p_;
        while (p_ < end_ && IsSpace(*p_)) ++p_;
        return p_ != from;
    }
    // The end of the name that starts at `p`; `p` itself when none starts there.
    // Names are mostly Latin or Cyrillic: ASCII and two-byte characters are
    // looked up inline, longer ones through NameCharLength.
    const Byte* ScanName(const Byte* p) const {
        // The first character must be a name-start character. After it, the loop takes name
        // characters until one fails or the text ends.
        if (p >= end_) return p;
        std::size_t n = NameCharLength(p, end_, true);
        if (n == 0) return p;
        p += n;
        while (p < end_) {
            const Byte c = *p;
            if (kAsciiName[c]) {
                ++p;
            } else if (c >= 0xC2 && c < 0xE0 && end_ - p >= 2) {
                if (!kNameSet.HasTwoByte(c, p[1])) break;
                p += 2;
            } else if (c >= 0xE0 && (n = NameCharLength(p, end_, false)) != 0) {
                p += n;
            } else {
                break;
            }
        }
        return p;
    }
    // Tags repeat a few names many times: a name of eight bytes or more that
    // was checked before is recognised by its bytes and the delimiter after
    // them. Its slot is picked by its first eight bytes.
    const Byte* ScanTagName(const Byte* p) {
        // At least nine bytes must remain: eight for the key and one for the delimiter after the
        // name.
        if (end_ - p <= 8) return ScanName(p);
        std::uint64_t head = 0;
        std::memcpy(&head, p, 8);
        // Multiplying by the constant and keeping the top six bits spreads the eight-byte keys
        // over the 64 slots. Keys that collide simply overwrite each other's slot.
        CheckedName& slot = checked_[(head * 0x9E3779B97F4A7C15ULL) >> 58];
        const auto left = static_cast<std::size_t>(end_ - p);
        // A hit needs the same first eight bytes, text left past the stored length, a delimiter
        // right at that length, and the remaining bytes equal to the earlier occurrence. For
        // example, with "itemGroup" cached, "itemGroups=" fails the delimiter check at 's' and is
        // scanned in full.
        if (slot.length != 0 && slot.head == head && left > slot.length &&
            kNameEnd[p[slot.length]] &&
            std::memcmp(p + 8, begin_ + slot.offset + 8, slot.length - 8) == 0) {
            return p + slot.length;
        }
        const Byte* end = ScanName(p);
        // Only names of eight bytes or more are stored, so slot.length - 8 in the hit test cannot
        // wrap.
        if (end - p >= 8) {
            slot = {head, static_cast<std::size_t>(p - begin_), static_cast<std::size_t>(end - p)};
        }
        return end;
    }
    // Copies bytes of the text into a string for error messages.
    std::string Text(const Byte* from, const Byte* to) const {
        return std::string(reinterpret_cast<const char*>(from),
                           static_cast<std::size_t>(to - from));
    }
    // Only called while an element is open: inside Content, open_ always holds at least the root.
    std::string OpenName() const {
        const auto& [offset, length] = open_.back();
        return Text(begin_ + offset, begin_ + offset + length);
    }

    const Byte* begin_;
    const Byte* p_;
    const Byte* end_;
    // The offset and length of the names of the open elements.
    std::vector<std::pair<std::size_t, std::size_t>> open_;
    // The attribute names of the start tag being read.
    std::vector<std::string_view> attributes_;
    XmlWellFormedness result_;
    // Names of eight bytes or more checked in this text, by their first eight bytes.
    struct CheckedName {
        std::uint64_t head = 0;  // the first eight bytes
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    // Sixty-four slots, matching the six hash bits ScanTagName keeps.
    std::array<CheckedName, 64> checked_{};
};

bool Scanner::Fail(const Byte* at, const std::string& what) {
    // Lines are counted by LF bytes before at, starting from 1. The column is a 1-based byte
    // offset, not a character count: a fault at the third byte after a newline reads as byte 3
    // even if a two-byte letter precedes it.
    std::size_t line = 1;
    const Byte* lineStart = begin_;
    for (const Byte* q = begin_; q < at;) {
        const void* lf = std::memchr(q, '\n', static_cast<std::size_t>(at - q));
        if (!lf) break;
        q = static_cast<const Byte*>(lf) + 1;
        lineStart = q;
        ++line;
    }
    result_.error = "не является правильным XML: " + what + " (строка " + std::to_string(line) +
                    ", байт " + std::to_string(at - lineStart + 1) + ")";
    return false;
}

// At a stop byte of free text that is no markup: a control character is a
// fault, the first byte of U+F000..U+FFFF is one for U+FFFE and U+FFFF.
bool Scanner::CheckStopChar() {
    // Only reached at a stop byte that is not the construct's own markup, so the byte is a
    // forbidden control or 0xEF. EF BF BD (U+FFFD) passes one byte at a time; EF BF BE fails and
    // is named U+FFFE.
    const Byte c = *p_;
    if (c < 0x20) return Fail(p_, "недопустимый символ " + CodePointName(c));
    if (c == 0xEF && end_ - p_ >= 3 && p_[1] == 0xBF && (p_[2] == 0xBE || p_[2] == 0xBF)) {
        return Fail(p_, "недопустимый символ " + CodePointName(p_[2] == 0xBE ? 0xFFFE : 0xFFFF));
    }
    ++p_;
    return true;
}

// The prolog loop takes white space, processing instructions and comments. Any other '<' starts
// the root. A stray "<!" therefore reaches StartTag and fails there, because '!' cannot start a
// name.
bool Scanner::Document() {
    for (;;) {
        SkipSpace();
        if (AtEnd()) return FailWhole("нет корневого элемента");
        if (*p_ != '<') return Fail(p_, "текст перед корневым элементом");
        if (Follows("<?")) {
            p_ += 2;
            if (!Instruction()) return false;
        } else if (Follows("<!--")) {
            p_ += 4;
            if (!Comment()) return false;
        } else if (Follows("<!DOCTYPE")) {
            return FailWhole("документ содержит объявление DOCTYPE");
        } else {
            ++p_;
            break;
        }
    }
    bool empty = false;
    if (!StartTag(empty)) return false;
    // An empty root such as "<a/>" pushes nothing onto open_, so Content is skipped. Otherwise
    // Content runs until the root's end tag empties the stack.
    if (!empty && !Content()) return false;
    for (;;) {
        SkipSpace();
        if (AtEnd()) return true;
        if (*p_ != '<') return Fail(p_, "текст после корневого элемента");
        if (Follows("<?")) {
            p_ += 2;
            if (!Instruction()) return false;
        } else if (Follows("<!--")) {
            p_ += 4;
            if (!Comment()) return false;
        } else if (end_ - p_ >= 2 && NameCharLength(p_ + 1, end_, true) != 0) {
            return FailWhole("больше одного корневого элемента");
        } else {
            return Fail(p_, "разметка после корневого элемента");
        }
    }
}

// Each pass skips plain text, then dispatches on the stop byte. Running out of text with an
// element still open is a fault naming the innermost one.
bool Scanner::Content() {
    for (;;) {
        p_ = SkipPlain(p_, end_, kStopText);
        if (AtEnd()) return Fail(p_, "не закрыт элемент «" + OpenName() + "»");
        const Byte c = *p_;
        if (c == '<') {
            ++p_;
            if (AtEnd()) return Fail(p_, "документ обрывается после «<»");
            if (*p_ == '/') {
                ++p_;
                if (!EndTag()) return false;
                // Returns once the end tag of the root has been matched and popped.
                if (open_.empty()) return true;
            } else if (*p_ == '?') {
                ++p_;
                if (!Instruction()) return false;
            } else if (Follows("!--")) {
                p_ += 3;
                if (!Comment()) return false;
            } else if (Follows("![CDATA[")) {
                p_ += 8;
                if (!Cdata()) return false;
            } else if (*p_ == '!') {
                return Fail(p_ - 1, "неизвестная разметка «<!»");
            } else {
                bool empty = false;
                // A nested start tag pushes its name unless it is empty; the flag itself is not
                // needed here.
                if (!StartTag(empty)) return false;
            }
        } else if (c == '&') {
            if (!Reference(true)) return false;
        } else if (c == ']') {
            // A lone ']' is ordinary text; only the full "]]>" is refused.
            if (end_ - p_ >= 3 && p_[1] == ']' && p_[2] == '>') {
                return Fail(p_, "«]]>» в тексте");
            }
            ++p_;
        } else if (!CheckStopChar()) {
            return false;
        }
    }
}

bool Scanner::StartTag(bool& empty) {
    // p_ is just past '<'. Tag and attribute names go through ScanTagName, since the same long
    // names tend to recur.
    const Byte* name = p_;
    p_ = ScanTagName(p_);
    if (p_ == name) return Fail(name, "недопустимый знак после «<»");
    const Byte* nameEnd = p_;
    attributes_.clear();
    for (;;) {
        // An attribute must follow white space. Without it p_ is not advanced, so "<a b='1'c='2'>"
        // fails at 'c'.
        const bool space = SkipSpace();
        if (AtEnd()) {
            return Fail(p_, "документ обрывается внутри тега «" + Text(name, nameEnd) + "»");
        }
        if (*p_ == '>') {
            ++p_;
            empty = false;
            break;
        }
        if (Follows("/>")) {
            p_ += 2;
            empty = true;
            break;
        }
        const Byte* attribute = p_;
        if (space) p_ = ScanTagName(p_);
        if (p_ == attribute) {
            return Fail(p_, "недопустимый знак в теге «" + Text(name, nameEnd) + "»");
        }
        const std::string_view attributeName(reinterpret_cast<const char*>(attribute),
                                             static_cast<std::size_t>(p_ - attribute));
        attributes_.push_back(attributeName);
        SkipSpace();
        if (AtEnd() || *p_ != '=') {
            return Fail(p_, "нет знака «=» после атрибута «" + std::string(attributeName) + "»");
        }
        ++p_;
        SkipSpace();
        if (AtEnd() || (*p_ != '"' && *p_ != '\'')) {
            return Fail(p_, "значение атрибута «" + std::string(attributeName) + "» не в кавычках");
        }
        if (!AttributeValue(attributeName)) return false;
    }
    // Names are never empty, which lets UniqueAttributes use an empty view as "no duplicate
    // found".
    if (attributes_.size() > 1 && !UniqueAttributes()) return false;
    if (!empty) {
        // Only a tag that still needs an end tag is remembered.
        open_.emplace_back(static_cast<std::size_t>(name - begin_),
                           static_cast<std::size_t>(nameEnd - name));
    }
    return true;
}

bool Scanner::AttributeValue(std::string_view name) {
    // The opening quote decides which quote closes the value; the other one is plain text inside
    // it.
    const Byte quote = *p_++;
    for (;;) {
        p_ = SkipPlain(p_, end_, kStopAttribute);
        if (AtEnd()) return Fail(p_, "не закрыто значение атрибута «" + std::string(name) + "»");
        const Byte c = *p_;
        if (c == quote) {
            ++p_;
            return true;
        }
        if (c == '"' || c == '\'') {
            ++p_;
        } else if (c == '<') {
            return Fail(p_, "знак «<» в значении атрибута «" + std::string(name) + "»");
        } else if (c == '&') {
            // Passing false means character references to white space inside attributes are not
            // flagged.
            if (!Reference(false)) return false;
        } else if (!CheckStopChar()) {
            return false;
        }
    }
}

// Tags have a few attributes: each pair is compared. Many are sorted first,
// so that a hostile tag cannot make the check quadratic.
bool Scanner::UniqueAttributes() {
    // Sixteen names need at most 120 comparisons; past that, sorting copies the views and costs
    // O(n log n).
    constexpr std::size_t kPairwise = 16;
    const std::vector<std::string_view>& names = attributes_;
    std::string_view repeated;
    if (names.size() <= kPairwise) {
        for (std::size_t i = 1; i < names.size() && repeated.empty(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (names[i] == names[j]) {
                    repeated = names[i];
                    break;
                }
            }
        }
    } else {
        std::vector<std::string_view> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        auto same = std::adjacent_find(sorted.begin(), sorted.end());
        if (same != sorted.end()) repeated = *same;
    }
    // The reported name is the one found: in the pairwise case, the name repeated earliest in the
    // tag; after sorting, the smallest duplicated name in byte order.
    if (repeated.empty()) return true;
    // The second occurrence is the fault.
    const Byte* at = begin_;
    // The position reported is that name's second occurrence in tag order.
    for (std::size_t i = 0, seen = 0; i < names.size(); ++i) {
        if (names[i] == repeated && ++seen == 2) {
            at = reinterpret_cast<const Byte*>(names[i].data());
            break;
        }
    }
    return Fail(at, "повторный атрибут «" + std::string(repeated) + "»");
}

bool Scanner::EndTag() {
    // p_ is just past "</". The end tag must repeat the open name byte for byte, and the name must
    // not go on past it. With "item" open, "</items>" matches four bytes, but 's' is a name
    // character, so the fault names "items" against "item".
    const auto [offset, length] = open_.back();
    const bool same = static_cast<std::size_t>(end_ - p_) >= length &&
                      std::memcmp(p_, begin_ + offset, length) == 0 &&
                      (p_ + length == end_ || NameCharLength(p_ + length, end_, false) == 0);
    if (!same) {
        const Byte* nameEnd = ScanName(p_);
        if (nameEnd == p_) return Fail(p_, "неправильный конечный тег");
        return Fail(p_, "конечный тег «" + Text(p_, nameEnd) + "» не соответствует начальному «" +
                            OpenName() + "»");
    }
    p_ += length;
    // White space is allowed between the name and '>'.
    SkipSpace();
    if (AtEnd() || *p_ != '>') return Fail(p_, "неправильный конечный тег «" + OpenName() + "»");
    ++p_;
    open_.pop_back();
    return true;
}

// p_ is at '&'. Only a lowercase 'x' marks a hex character reference; "&#X41;" fails as a
// malformed reference.
bool Scanner::Reference(bool inContent) {
    const Byte* amp = p_++;
    if (!AtEnd() && *p_ == '#') {
        ++p_;
        const bool hex = !AtEnd() && *p_ == 'x';
        if (hex) ++p_;
        const Byte* digits = p_;
        std::uint32_t value = 0;
        for (; !AtEnd(); ++p_) {
            const Byte c = *p_;
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (hex && c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (hex && c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                break;
            }
            // Past U+10FFFF the value only has to stay past it.
            if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + digit;
        }
        if (p_ == digits || AtEnd() || *p_ != ';') {
            return Fail(amp, "неправильная ссылка на символ «" + Text(amp, p_) + "»");
        }
        ++p_;
        if (!IsXmlChar(value)) {
            return Fail(amp, "ссылка на символ, недопустимый в XML: «" + Text(amp, p_) + "»");
        }
        if (inContent && (value == ' ' || value == '\t' || value == '\n' || value == '\r')) {
            // Records, but does not refuse, a reference in text content to space, tab, LF or CR,
            // such as "&#10;".
            result_.whiteSpaceReference = true;
        }
        return true;
    }
    const Byte* name = p_;
    p_ = ScanName(p_);
    if (p_ == name) return Fail(amp, "знак «&» не начинает ссылку");
    const std::string_view entity(reinterpret_cast<const char*>(name),
                                  static_cast<std::size_t>(p_ - name));
    if (AtEnd() || *p_ != ';') {
        return Fail(amp, "ссылка «&" + std::string(entity) + "» не закрыта знаком «;»");
    }
    ++p_;
    // The name and its ';' were accepted first, so an unknown name is reported as an unknown
    // entity, not as a malformed reference.
    if (!IsPredefinedEntity(entity)) {
        return Fail(amp, "неизвестная сущность «" + std::string(entity) + "»");
    }
    return true;
}

bool Scanner::Comment() {
    // Both callers leave p_ four bytes past the '<' of "<!--", so start points at that '<'.
    const Byte* start = p_ - 4;
    for (;;) {
        p_ = SkipPlain(p_, end_, kStopComment);
        if (AtEnd()) return Fail(start, "не закрыт комментарий");
        if (*p_ == '-') {
            if (end_ - p_ >= 2 && p_[1] == '-') {
                if (end_ - p_ >= 3 && p_[2] == '>') {
                    p_ += 3;
                    return true;
                }
                // Any "--" not followed by '>' is a fault, so "a--->" fails at the first dash.
                return Fail(p_, "«--» внутри комментария");
            }
            ++p_;
        } else if (!CheckStopChar()) {
            return false;
        }
    }
}

bool Scanner::Cdata() {
    // p_ - 9 is the '<' of "<![CDATA[". Inside, a ']' is text unless "]]>" follows it.
    return SkipPast(kStopCdata, "]]>", p_ - 9, "не закрыта секция CDATA");
}

// Skips characters up to and past `terminator`, whose first character is the
// one stop of `stops` that may stand in the text; a construct begun at `start`
// and never closed fails with `unclosed`.
bool Scanner::SkipPast(const ByteTable& stops, std::string_view terminator, const Byte* start,
                       const char* unclosed) {
    // start is used only to place the fault when the text ends before the terminator.
    for (;;) {
        p_ = SkipPlain(p_, end_, stops);
        if (AtEnd()) return Fail(start, unclosed);
        if (*p_ == static_cast<Byte>(terminator.front())) {
            if (Follows(terminator)) {
                p_ += terminator.size();
                return true;
            }
            ++p_;
        } else if (!CheckStopChar()) {
            return false;
        }
    }
}

bool Scanner::Instruction() {
    // Both callers advance p_ past "<?", so start points at '<'.
    const Byte* start = p_ - 2;
    const Byte* target = p_;
    p_ = ScanName(p_);
    if (p_ == target) return Fail(target, "инструкция обработки без имени");
    // The target "xml" in any letter case is reserved. A longer target such as "xml-stylesheet" is
    // not caught by this check.
    if (p_ - target == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
        (target[2] | 0x20) == 'l') {
        if (std::memcmp(target, "xml", 3) != 0) {
            return Fail(target,
                        "имя инструкции обработки «" + Text(target, p_) + "» зарезервировано");
        }
        // Only lowercase "xml" at the very first byte of the text is a declaration. Even white
        // space before it makes it a fault.
        if (start != begin_) return Fail(start, "объявление XML не в начале документа");
        return XmlDeclaration();
    }
    // A processing instruction with no body, such as "<?pi?>", is allowed; otherwise white space
    // must separate the target from the body.
    if (Follows("?>")) {
        p_ += 2;
        return true;
    }
    if (AtEnd() || !IsSpace(*p_)) {
        return Fail(p_, "после имени инструкции обработки «" + Text(target, p_) + "» нет пробела");
    }
    return InstructionBody(start);
}

bool Scanner::InstructionBody(const Byte* start) {
    return SkipPast(kStopInstruction, "?>", start, "не закрыта инструкция обработки");
}

// The declaration as expat reads it: "version", then optionally "encoding"
// (a Latin letter first), then optionally "standalone" ("yes" or "no"), each
// after white space, with white space allowed around "=", values in either
// quote made of ASCII letters, digits, ".", "_" and "-".
bool Scanner::XmlDeclaration() {
    const Byte* body = p_;
    // The body is first skipped to "?>", so the pseudo-attributes are read only once the
    // declaration is known to be closed. body - 5 is the '<' of "<?xml".
    if (!InstructionBody(body - 5)) return false;
    const Byte* bodyEnd = p_ - 2;
    const Byte* q = body;
    struct Pseudo {
        std::string_view name;
        std::string_view value;
    };
    const auto view = [](const Byte* from, const Byte* to) {
        return std::string_view(reinterpret_cast<const char*>(from),
                                static_cast<std::size_t>(to - from));
    };
    // Reads the next pseudo-attribute into `out`; false when the text is not one.
    // At the end (white space only left) `out.name` is empty.
    const auto next = [&](Pseudo& out) {
        out = {};
        if (q == bodyEnd) return true;
        // Every pseudo-attribute must follow white space, including the first one after "xml".
        if (!IsSpace(*q)) return false;
        while (q < bodyEnd && IsSpace(*q)) ++q;
        if (q == bodyEnd) return true;
        const Byte* name = q;
        while (q < bodyEnd && *q != '=' && !IsSpace(*q)) {
            // A name is any run of ASCII other than '=' and white space. Non-ASCII bytes are
            // refused, and the literal comparisons below sort out the rest.
            if (*q >= 0x80) return false;
            ++q;
        }
        const Byte* nameEnd = q;
        while (q < bodyEnd && IsSpace(*q)) ++q;
        if (q == bodyEnd || *q != '=' || nameEnd == name) return false;
        ++q;
        while (q < bodyEnd && IsSpace(*q)) ++q;
        if (q == bodyEnd || (*q != '"' && *q != '\'')) return false;
        const Byte quote = *q++;
        const Byte* value = q;
        for (; q < bodyEnd && *q != quote; ++q) {
            const Byte c = *q;
            const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                 (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
            if (!allowed) return false;
        }
        // A value cut off by the end of the body has no closing quote.
        if (q == bodyEnd) return false;
        out = {view(name, nameEnd), view(value, q)};
        ++q;
        return true;
    };
    const auto bad = [&] { return Fail(body - 5, "неправильное объявление XML"); };
    Pseudo pseudo;
    // version must come first, so "<?xml encoding='UTF-8'?>" fails here.
    if (!next(pseudo) || pseudo.name != "version") return bad();
    if (!next(pseudo)) return bad();
    if (pseudo.name.empty()) return true;
    if (pseudo.name == "encoding") {
        const char first = pseudo.value.empty() ? '\0' : pseudo.value.front();
        // An empty value gives '\0' and fails, as does one starting with a digit. "windows-1251"
        // passes.
        if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return bad();
        if (!next(pseudo)) return bad();
        if (pseudo.name.empty()) return true;
    }
    // After version and an optional encoding, only standalone with "yes" or "no" may follow, and
    // nothing but white space after it.
    if (pseudo.name != "standalone" || (pseudo.value != "yes" && pseudo.value != "no")) {
        return bad();
    }
    while (q < bodyEnd && IsSpace(*q)) ++q;
    if (q != bodyEnd) return bad();
    return true;
}

}  // namespace

XmlWellFormedness CheckXmlWellFormed(std::string_view text) {
    // A fresh Scanner on each call, so no state or name cache carries over between texts.
    return Scanner(text).Run();
}

// Characters at or past U+10000 are never name-start characters here.
bool IsXmlNameStartChar(char32_t c) {
    return kNameStartSet.Has(static_cast<std::uint32_t>(c));
}

bool IsXmlNameChar(char32_t c) {
    return kNameSet.Has(static_cast<std::uint32_t>(c));
}

}  // namespace veltran
