#include "input/xml.h"

#include <unicode/ucnv.h>

#include "input/xml_wellformed.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <utility>

namespace veltran {

namespace {

// Comments and processing instructions stay nodes (List discovery reads the
// first child node of "Перечень" whatever it is); white-space-only text is
// dropped. The well-formedness scan refuses a DOCTYPE before pugixml sees
// the text; pugixml parses one only so that it would be refused all the same.
constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

// A wanted name starting with this mark is a whole description, not a name.
constexpr char kDescriptionMark = '<';
constexpr std::string_view kNotLoadedRoot = "<нет корневого элемента: документ не загружен";
constexpr std::string_view kNoFirstChild = "<нет дочерних узлов";

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimXmlSpace(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsXmlSpace(text[begin])) ++begin;
    while (end > begin && IsXmlSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// pugixml names are NUL-terminated; compares without measuring them first.
// Most names differ within their first two bytes (a Cyrillic letter), which
// are looked at before the full comparison. Names asked for hold no NUL.
bool NameIs(const char* nodeName, std::string_view name) {
    if (name.empty()) return *nodeName == '\0';
    if (nodeName[0] != name[0]) return false;
    if (name.size() > 1 && nodeName[1] != name[1]) return false;
    return std::strncmp(nodeName, name.data(), name.size()) == 0 && nodeName[name.size()] == '\0';
}

// The name first: most nodes fail it, and only elements and processing
// instructions have names to pass it.
bool IsElementNamed(pugi::xml_node node, std::string_view name) {
    return NameIs(node.name(), name) && node.type() == pugi::node_element;
}

// Visits every node below `top` in document order, without recursion (the
// input may be nested arbitrarily deep). Stops when `visit` returns false.
// pugixml's own walk follows its node links directly, which is several
// times cheaper than a call into the library for every step.
template <class Visit>
void ForEachDescendant(pugi::xml_node top, Visit visit) {
    struct Walker : pugi::xml_tree_walker {
        Visit& visit;
        explicit Walker(Visit& v) : visit(v) {}
        bool for_each(pugi::xml_node& node) override { return visit(node); }
    } walker(visit);
    top.traverse(walker);
}

// --- Decoding ---------------------------------------------------------------

char* AllocateBuffer(std::size_t size) {
    return static_cast<char*>(pugi::get_memory_allocation_function()(size ? size : 1));
}

void FreeBuffer(char* buffer) {
    pugi::get_memory_deallocation_function()(buffer);
}

// Decoded text in a buffer of pugixml's allocator, so that a document can
// take it over and parse it in place instead of copying it.
class ParseBuffer {
public:
    ParseBuffer() = default;
    explicit ParseBuffer(std::size_t capacity) : data_(AllocateBuffer(capacity)) {
        if (!data_) throw std::bad_alloc();
    }
    ParseBuffer(const ParseBuffer&) = delete;
    ParseBuffer& operator=(const ParseBuffer&) = delete;
    ParseBuffer& operator=(ParseBuffer&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~ParseBuffer() {
        if (data_) FreeBuffer(data_);
    }

    char* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    void SetSize(std::size_t size) { size_ = size; }
    std::string_view View() const { return {data_, size_}; }
    // Hands the buffer over to a document, which frees it.
    char* Release() { return std::exchange(data_, nullptr); }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

bool HasZeroByte(std::uint64_t v) {
    return ((v - 0x0101010101010101ULL) & ~v & 0x8080808080808080ULL) != 0;
}

// Strict UTF-8 (no overlong forms, surrogates or code points past U+10FFFF);
// NUL is refused too, as XML allows it nowhere and the parser would stop at it.
// Runs of ASCII are checked eight bytes at a time; Cyrillic text is mostly
// two-byte sequences, which get their own short path.
bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto continuation = [&](std::size_t k) { return (s[k] & 0xC0) == 0x80; };
    while (i < n) {
        while (n - i >= 8) {
            std::uint64_t v;
            std::memcpy(&v, s + i, 8);
            if ((v & 0x8080808080808080ULL) != 0 || HasZeroByte(v)) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned c = s[i];
        if (c < 0x80) {
            if (c == 0) return false;
            i += 1;
        } else if (c < 0xC2) {
            return false;  // a continuation byte out of place, or an overlong form
        } else if (c < 0xE0) {
            // Cyrillic words are runs of two-byte forms: stay here while one lasts.
            do {
                if (n - i < 2 || !continuation(i + 1)) return false;
                i += 2;
            } while (i < n && s[i] >= 0xC2 && s[i] < 0xE0);
        } else if (c < 0xF0) {
            if (n - i < 3 || !continuation(i + 1) || !continuation(i + 2)) return false;
            const unsigned b = s[i + 1];
            if ((c == 0xE0 && b < 0xA0) || (c == 0xED && b > 0x9F)) return false;
            i += 3;
        } else if (c < 0xF5) {
            if (n - i < 4 || !continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) {
                return false;
            }
            const unsigned b = s[i + 1];
            if ((c == 0xF0 && b < 0x90) || (c == 0xF4 && b > 0x8F)) return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The encoding named in the XML declaration at the very start, or nothing.
std::optional<std::string_view> DeclaredEncoding(std::string_view bytes) {
    if (bytes.size() < 6 || bytes.substr(0, 5) != "<?xml" || !IsXmlSpace(bytes[5])) {
        return std::nullopt;
    }
    std::size_t end = bytes.find("?>");
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view decl = bytes.substr(5, end - 5);
    std::size_t i = 0;
    for (;;) {
        while (i < decl.size() && IsXmlSpace(decl[i])) ++i;
        std::size_t nameBegin = i;
        while (i < decl.size() && !IsXmlSpace(decl[i]) && decl[i] != '=') ++i;
        std::string_view name = decl.substr(nameBegin, i - nameBegin);
        if (name.empty()) return std::nullopt;
        while (i < decl.size() && IsXmlSpace(decl[i])) ++i;
        if (i >= decl.size() || decl[i] != '=') return std::nullopt;
        ++i;
        while (i < decl.size() && IsXmlSpace(decl[i])) ++i;
        if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return std::nullopt;
        const char quote = decl[i++];
        std::size_t close = decl.find(quote, i);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view value = decl.substr(i, close - i);
        i = close + 1;
        if (name == "encoding") return value;
    }
}

// An encoding name as XML allows it: a Latin letter, then letters, digits,
// ".", "_" and "-". Anything else (ICU would read "," as converter options and
// an empty name as the platform's default) is an unknown encoding.
bool IsEncodingName(std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool other = (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!(letter || (i > 0 && other))) return false;
    }
    return true;
}

struct Encoding {
    bool utf8 = true;
    std::size_t bomSize = 0;
    std::string name;  // ICU converter name when not UTF-8
};

Encoding DetectEncoding(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return {true, 3, {}};
    if (bytes.substr(0, 2) == "\xFF\xFE") return {false, 2, "UTF-16LE"};
    if (bytes.substr(0, 2) == "\xFE\xFF") return {false, 2, "UTF-16BE"};
    std::optional<std::string_view> declared = DeclaredEncoding(bytes);
    if (!declared || EqualsIgnoringAsciiCase(*declared, "utf-8") ||
        EqualsIgnoringAsciiCase(*declared, "utf8")) {
        return {true, 0, {}};
    }
    return {false, 0, std::string(*declared)};
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Converts `bytes` with an open source converter (stop on error) to UTF-8.
// False when a byte sequence does not decode.
bool ConvertWithIcu(UConverter* source, UConverter* target, std::string_view bytes,
                    std::string& out) {
    // Cyrillic single-byte text grows to two bytes a character.
    out.resize(bytes.size() * 2 + 16);
    UChar pivot[1024];
    UChar* pivotSource = pivot;
    UChar* pivotTarget = pivot;
    const char* src = bytes.data();
    const char* srcEnd = bytes.data() + bytes.size();
    std::size_t written = 0;
    bool reset = true;
    for (;;) {
        char* dst = out.data() + written;
        char* dstBegin = dst;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_convertEx(target, source, &dst, out.data() + out.size(), &src, srcEnd, pivot,
                       &pivotSource, &pivotTarget, pivot + 1024, reset, true, &status);
        reset = false;
        written += static_cast<std::size_t>(dst - dstBegin);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        if (U_FAILURE(status)) {
            out.clear();
            return false;
        }
        break;
    }
    out.resize(written);
    return true;
}

// The UTF-8 text of each byte of a single-byte code page, taken from ICU's own
// converter one byte at a time. Such a converter keeps no state between bytes,
// so decoding a file through the table gives exactly what ICU gives for the
// whole file, without ICU's detour through UTF-16 for every character.
struct ByteTable {
    // A length no file reaches: a byte that does not decode adds it to the
    // measured length of the text, so one sum tells both.
    static constexpr std::uint64_t kUndecodable = std::uint64_t{1} << 48;

    std::array<std::uint32_t, 256> text{};  // the UTF-8 bytes, in memory order
    std::array<std::uint64_t, 256> length{};
};

std::shared_ptr<const ByteTable> MakeByteTable(UConverter* source, UConverter* target) {
    auto table = std::make_shared<ByteTable>();
    std::string text;
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        if (!ConvertWithIcu(source, target, std::string_view(&c, 1), text)) {
            table->length[byte] = ByteTable::kUndecodable;
            continue;
        }
        if (text.empty() || text.size() > sizeof(std::uint32_t)) return nullptr;
        std::memcpy(&table->text[byte], text.data(), text.size());
        table->length[byte] = text.size();
    }
    return table;
}

// Tables by ICU's canonical converter name, shared by the threads that load
// files; their number is bounded by the converters ICU knows.
std::shared_ptr<const ByteTable> ByteTableOf(UConverter* source, UConverter* target) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const ByteTable>, std::less<>> tables;
    UErrorCode status = U_ZERO_ERROR;
    const char* name = ucnv_getName(source, &status);
    if (U_FAILURE(status) || !name) return nullptr;
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = tables.find(std::string_view(name));
    if (found != tables.end()) return found->second;
    std::shared_ptr<const ByteTable> table = MakeByteTable(source, target);
    tables.emplace(name, table);
    return table;
}

bool ConvertWithTable(const ByteTable& table, std::string_view bytes, ParseBuffer& out) {
    // Measured first, so that the text is allocated once at its final size.
    std::uint64_t size = 0;
    for (const char c : bytes) size += table.length[static_cast<unsigned char>(c)];
    if (size >= ByteTable::kUndecodable) return false;
    // Every character is copied as four bytes and the pointer moved by its
    // length: three bytes of slack at the end take the last copy.
    out = ParseBuffer(size + 3);
    char* dst = out.Data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        std::memcpy(dst, &table.text[byte], sizeof(std::uint32_t));
        dst += table.length[byte];
    }
    out.SetSize(size);
    return true;
}

// Converts to UTF-8 with ICU, stopping at the first byte sequence that does
// not decode. Returns the reason on failure, empty on success.
std::string ConvertToUtf8(const std::string& encoding, std::string_view bytes, ParseBuffer& out) {
    const std::string unknown = "неизвестная кодировка «" + encoding + "»";
    if (!IsEncodingName(encoding)) return unknown;
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr source(ucnv_open(encoding.c_str(), &status));
    if (U_FAILURE(status) || !source) return unknown;
    ConverterPtr target(ucnv_open("UTF-8", &status));
    if (U_FAILURE(status) || !target) return "не удалось открыть преобразователь UTF-8";
    ucnv_setToUCallBack(source.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(target.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    if (U_FAILURE(status)) return unknown;

    std::shared_ptr<const ByteTable> table;
    if (ucnv_getType(source.get()) == UCNV_SBCS) table = ByteTableOf(source.get(), target.get());
    bool decoded = false;
    if (table) {
        decoded = ConvertWithTable(*table, bytes, out);
    } else {
        std::string text;
        decoded = ConvertWithIcu(source.get(), target.get(), bytes, text);
        if (decoded) {
            out = ParseBuffer(text.size());
            std::memcpy(out.Data(), text.data(), text.size());
            out.SetSize(text.size());
        }
    }
    if (!decoded) return "байты файла не соответствуют кодировке «" + encoding + "»";
    if (out.View().find('\0') != std::string_view::npos) {
        out = ParseBuffer();
        return "файл содержит нулевой символ";
    }
    return {};
}

// --- Loading ----------------------------------------------------------------

// Text that is only white space once its character references are decoded
// ("&#32;") is no node, like the white space pugixml drops as it parses.
void DropBlankText(pugi::xml_node top) {
    std::vector<pugi::xml_node> blank;
    ForEachDescendant(top, [&](pugi::xml_node node) {
        if (node.type() == pugi::node_pcdata && TrimXmlSpace(node.value()).empty()) {
            blank.push_back(node);
        }
        return true;
    });
    for (pugi::xml_node node : blank) node.parent().remove_child(node);
}

// Parses a buffer of the allocator of pugixml holding the raw bytes of a
// file; the document takes the buffer over whatever happens. Returns the
// reason the document did not load, empty when it did. The decoded text is
// judged well-formed first: pugixml would load much that is not.
std::string ParseOwnedBuffer(pugi::xml_document& doc, char* buffer, std::size_t size) {
    std::string_view bytes(buffer, size);
    Encoding encoding = DetectEncoding(bytes);
    pugi::xml_parse_result result;
    XmlWellFormedness wellFormed;
    if (encoding.utf8) {
        const std::string_view text = bytes.substr(encoding.bomSize);
        if (!IsValidUtf8(text)) {
            FreeBuffer(buffer);
            return "байты файла не соответствуют кодировке UTF-8";
        }
        wellFormed = CheckXmlWellFormed(text);
        if (!wellFormed.WellFormed()) {
            FreeBuffer(buffer);
            return std::move(wellFormed.error);
        }
        result = doc.load_buffer_inplace_own(buffer, size, kParseFlags, pugi::encoding_utf8);
    } else {
        ParseBuffer decoded;
        std::string error = ConvertToUtf8(encoding.name, bytes.substr(encoding.bomSize), decoded);
        FreeBuffer(buffer);
        if (!error.empty()) return error;
        wellFormed = CheckXmlWellFormed(decoded.View());
        if (!wellFormed.WellFormed()) return std::move(wellFormed.error);
        const std::size_t decodedSize = decoded.Size();
        result = doc.load_buffer_inplace_own(decoded.Release(), decodedSize, kParseFlags,
                                             pugi::encoding_utf8);
    }
    if (!result) {
        std::string error = "не является правильным XML: ";
        error += result.description();
        error += " (байт " + std::to_string(result.offset) + ")";
        doc.reset();
        return error;
    }
    int roots = 0;
    for (pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_doctype) {
            doc.reset();
            return "документ содержит объявление DOCTYPE";
        }
        if (node.type() == pugi::node_element) ++roots;
    }
    if (roots != 1) {
        doc.reset();
        return roots == 0 ? "нет корневого элемента" : "больше одного корневого элемента";
    }
    if (wellFormed.whiteSpaceReference) DropBlankText(doc.document_element());
    return {};
}

}  // namespace

// --- XmlNode ----------------------------------------------------------------

void XmlNode::RequirePresent() const {
    if (node_) return;
    if (wanted_.empty()) throw XmlError("нет узла");
    if (wanted_.front() == kDescriptionMark) throw XmlError(std::string(wanted_.substr(1)));
    throw XmlError("нет элемента «" + std::string(wanted_) + "»");
}

std::string_view XmlNode::Name() const {
    RequirePresent();
    return IsElement() ? std::string_view(node_.name()) : std::string_view();
}

std::vector<XmlNode> XmlNode::Descendants(std::string_view name) const {
    RequirePresent();
    std::vector<XmlNode> found;
    ForEachDescendant(node_, [&](pugi::xml_node node) {
        if (IsElementNamed(node, name)) found.emplace_back(node);
        return true;
    });
    return found;
}

std::size_t XmlNode::CountDescendants(std::string_view name) const {
    RequirePresent();
    std::size_t count = 0;
    ForEachDescendant(node_, [&](pugi::xml_node node) {
        if (IsElementNamed(node, name)) ++count;
        return true;
    });
    return count;
}

XmlNode XmlNode::FirstDescendant(std::string_view name) const {
    RequirePresent();
    pugi::xml_node found;
    ForEachDescendant(node_, [&](pugi::xml_node node) {
        if (!IsElementNamed(node, name)) return true;
        found = node;
        return false;
    });
    return XmlNode(found, name);
}

std::vector<XmlNode> XmlNode::Children(std::string_view name) const {
    RequirePresent();
    std::vector<XmlNode> found;
    for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) {
        if (IsElementNamed(child, name)) found.emplace_back(child);
    }
    return found;
}

XmlNode XmlNode::Child(std::string_view name) const {
    RequirePresent();
    for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) {
        if (IsElementNamed(child, name)) return XmlNode(child);
    }
    return XmlNode(pugi::xml_node(), name);
}

std::vector<XmlNode> XmlNode::ChildNodes() const {
    RequirePresent();
    std::vector<XmlNode> nodes;
    for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) {
        nodes.emplace_back(child);
    }
    return nodes;
}

XmlNode XmlNode::FirstChildNode() const {
    RequirePresent();
    return XmlNode(node_.first_child(), kNoFirstChild);
}

std::optional<std::string> XmlNode::Attribute(std::string_view name) const {
    RequirePresent();
    for (pugi::xml_attribute attr = node_.first_attribute(); attr; attr = attr.next_attribute()) {
        if (NameIs(attr.name(), name)) return std::string(TrimXmlSpace(attr.value()));
    }
    return std::nullopt;
}

std::string XmlNode::RequiredAttribute(std::string_view name) const {
    std::optional<std::string> value = Attribute(name);
    if (!value) {
        std::string message = "нет атрибута «" + std::string(name) + "»";
        if (IsElement()) message += " у элемента «" + std::string(node_.name()) + "»";
        throw XmlError(message);
    }
    return std::move(*value);
}

std::string XmlNode::Text() const {
    RequirePresent();
    const pugi::xml_node_type type = node_.type();
    if (type != pugi::node_element && type != pugi::node_document) {
        return std::string(TrimXmlSpace(node_.value()));
    }
    // The usual case: an element holding one piece of text.
    pugi::xml_node first = node_.first_child();
    if (first && !first.next_sibling() &&
        (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)) {
        return std::string(TrimXmlSpace(first.value()));
    }
    std::string text;
    ForEachDescendant(node_, [&](pugi::xml_node node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            text += node.value();
        }
        return true;
    });
    std::string_view trimmed = TrimXmlSpace(text);
    if (trimmed.size() == text.size()) return text;
    return std::string(trimmed);
}

// --- XmlDocument ------------------------------------------------------------

XmlNode XmlDocument::Root() const {
    if (!loaded_) return XmlNode(pugi::xml_node(), kNotLoadedRoot);
    return XmlNode(doc_->document_element());
}

namespace {

std::atomic<std::size_t> filesLoaded{0};

// A loaded file takes a few megabytes (its bytes, its decoded text, its
// nodes) that are freed before the next file. By default glibc hands such
// memory back to the system after each file and the next file faults it in
// afresh, page by page, which cost a third of a run's time. Freed memory is
// kept for reuse instead: the peak stays what the largest moment needs.
void KeepFreedMemoryForReuse() {
#ifdef __GLIBC__
    static const bool done = [] {
        constexpr int kKeep = 256 << 20;
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, kKeep);
        return true;
    }();
    (void)done;
#endif
}

}  // namespace

std::size_t XmlFilesLoaded() {
    return filesLoaded.load();
}

namespace {
thread_local XmlReadAhead* activeReadAhead = nullptr;
}  // namespace

XmlReadAhead::XmlReadAhead(std::vector<std::filesystem::path> paths)
    : paths_(std::move(paths)), previous_(activeReadAhead) {
    activeReadAhead = this;
    StartNext();
}

XmlReadAhead::~XmlReadAhead() {
    activeReadAhead = previous_;
    if (pending_.valid()) pending_.wait();
}

void XmlReadAhead::StartNext() {
    if (next_ >= paths_.size()) return;
    try {
        pending_ = std::async(std::launch::async,
                              [path = paths_[next_]] { return LoadXmlDocument(path); });
    } catch (const std::exception&) {
        // No thread to be had: the files load as usual when asked for.
        pending_ = {};
    }
}

std::optional<XmlDocument> XmlReadAhead::Take(const std::filesystem::path& path) {
    if (!pending_.valid() || path != paths_[next_]) return std::nullopt;
    XmlDocument document = pending_.get();
    ++next_;
    StartNext();
    return document;
}

XmlDocument LoadXmlDocument(const std::filesystem::path& path) {
    if (activeReadAhead) {
        if (std::optional<XmlDocument> ahead = activeReadAhead->Take(path)) {
            return std::move(*ahead);
        }
    }
    ++filesLoaded;
    KeepFreedMemoryForReuse();
    XmlDocument document;
    try {
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(path, ec);
        if (ec || !std::filesystem::exists(status)) {
            document.error_ = "файл не найден";
            return document;
        }
        if (std::filesystem::is_directory(status)) {
            document.error_ = "это каталог, а не файл";
            return document;
        }
        // A pipe or device would block the run or never end.
        if (!std::filesystem::is_regular_file(status)) {
            document.error_ = "это не обычный файл";
            return document;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            document.error_ = "файл не открывается для чтения";
            return document;
        }
        in.seekg(0, std::ios::end);
        const std::streamoff end = in.tellg();
        in.seekg(0, std::ios::beg);
        if (end < 0 || !in) {
            document.error_ = "файл не читается";
            return document;
        }
        const auto size = static_cast<std::size_t>(end);
        char* buffer = AllocateBuffer(size);
        if (!buffer) {
            document.error_ = "не хватает памяти";
            return document;
        }
        in.read(buffer, static_cast<std::streamsize>(size));
        if (static_cast<std::size_t>(in.gcount()) != size) {
            FreeBuffer(buffer);
            document.error_ = "файл не читается";
            return document;
        }
        document.error_ = ParseOwnedBuffer(*document.doc_, buffer, size);
        document.loaded_ = document.error_.empty();
    } catch (const std::exception& e) {
        document.doc_->reset();
        document.loaded_ = false;
        document.error_ = std::string("файл не читается: ") + e.what();
    }
    return document;
}

XmlDocument ParseXmlBytes(std::string_view bytes) {
    XmlDocument document;
    try {
        char* buffer = AllocateBuffer(bytes.size());
        if (!buffer) {
            document.error_ = "не хватает памяти";
            return document;
        }
        if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
        document.error_ = ParseOwnedBuffer(*document.doc_, buffer, bytes.size());
        document.loaded_ = document.error_.empty();
    } catch (const std::exception& e) {
        document.doc_->reset();
        document.loaded_ = false;
        document.error_ = e.what();
    }
    return document;
}

std::optional<std::string> DecodeXmlBytes(std::string_view bytes) {
    Encoding encoding = DetectEncoding(bytes);
    std::string_view body = bytes.substr(encoding.bomSize);
    if (encoding.utf8) {
        if (!IsValidUtf8(body)) return std::nullopt;
        return std::string(body);
    }
    ParseBuffer decoded;
    if (!ConvertToUtf8(encoding.name, body, decoded).empty()) return std::nullopt;
    return std::string(decoded.View());
}

}  // namespace veltran
