#include "input/xml_decode.h"

#include <unicode/ucnv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <pugixml.hpp>

#include "records/text.h"
#include "records/utf8.h"

namespace veltran {

char* AllocateXmlMemory(std::size_t size) {
    return static_cast<char*>(pugi::get_memory_allocation_function()(size ? size : 1));
}

void FreeXmlMemory(char* memory) {
    pugi::get_memory_deallocation_function()(memory);
}

XmlBuffer::XmlBuffer(std::size_t capacity) : data_(AllocateXmlMemory(capacity)) {
    if (!data_) throw std::bad_alloc();
}

namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// ICU out of memory is the run's failure, not a sign of an unknown encoding
// or of bytes that do not decode.
void ThrowIfOutOfMemory(UErrorCode status) {
    if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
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
        ThrowIfOutOfMemory(status);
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

bool ConvertWithTable(const ByteTable& table, std::string_view bytes, XmlBuffer& out) {
    // Measured first, so that the text is allocated once at its final size.
    std::uint64_t size = 0;
    for (const char c : bytes) size += table.length[static_cast<unsigned char>(c)];
    if (size >= ByteTable::kUndecodable) return false;
    // Every character is copied as four bytes and the pointer moved by its
    // length: three bytes of slack at the end take the last copy.
    out = XmlBuffer(size + 3);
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
std::string ConvertToUtf8(const std::string& encoding, std::string_view bytes, XmlBuffer& out) {
    const std::string unknown = "неизвестная кодировка «" + encoding + "»";
    if (!IsEncodingName(encoding)) return unknown;
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr source(ucnv_open(encoding.c_str(), &status));
    ThrowIfOutOfMemory(status);
    if (U_FAILURE(status) || !source) return unknown;
    ConverterPtr target(ucnv_open("UTF-8", &status));
    ThrowIfOutOfMemory(status);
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
            out = XmlBuffer(text.size());
            std::memcpy(out.Data(), text.data(), text.size());
            out.SetSize(text.size());
        }
    }
    if (!decoded) return "байты файла не соответствуют кодировке «" + encoding + "»";
    if (out.View().find('\0') != std::string_view::npos) {
        out = XmlBuffer();
        return "файл содержит нулевой символ";
    }
    return {};
}

}  // namespace

std::string DecodeXml(XmlBuffer raw, DecodedXml& decoded) {
    const Encoding encoding = DetectEncoding(raw.View());
    if (encoding.utf8) {
        if (!IsValidUtf8WithoutNul(raw.View().substr(encoding.bomSize))) {
            return "байты файла не соответствуют кодировке UTF-8";
        }
        decoded.buffer = std::move(raw);
        decoded.textOffset = encoding.bomSize;
        return {};
    }
    decoded.textOffset = 0;
    return ConvertToUtf8(encoding.name, raw.View().substr(encoding.bomSize), decoded.buffer);
}

std::optional<std::string> DecodeXmlBytes(std::string_view bytes) {
    XmlBuffer raw(bytes.size());
    if (!bytes.empty()) std::memcpy(raw.Data(), bytes.data(), bytes.size());
    raw.SetSize(bytes.size());
    DecodedXml decoded;
    if (!DecodeXml(std::move(raw), decoded).empty()) return std::nullopt;
    return std::string(decoded.Text());
}

}  // namespace veltran
