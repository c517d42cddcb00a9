#pragma once
// Decoding a document's bytes to UTF-8, the one text the XML layer parses: by
// its byte-order mark, else the encoding its XML declaration names, else as
// UTF-8. Single-byte code pages (windows-1251 in practice) go through a table
// taken from ICU's own converter; every other encoding through ICU.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace veltran {

// Memory of pugixml's allocator, so that a document can take text over and
// parse it in place instead of copying it.
char* AllocateXmlMemory(std::size_t size);
void FreeXmlMemory(char* memory);

// Text in memory of pugixml's allocator; freed unless released.
class XmlBuffer {
public:
    XmlBuffer() = default;
    explicit XmlBuffer(std::size_t capacity);
    // Takes over memory of pugixml's allocator holding `size` bytes.
    XmlBuffer(char* memory, std::size_t size) : data_(memory), size_(size) {}
    XmlBuffer(const XmlBuffer&) = delete;
    XmlBuffer& operator=(const XmlBuffer&) = delete;
    XmlBuffer(XmlBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    XmlBuffer& operator=(XmlBuffer&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~XmlBuffer() {
        if (data_) FreeXmlMemory(data_);
    }

    char* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    void SetSize(std::size_t size) { size_ = size; }
    std::string_view View() const { return {data_, size_}; }
    // Hands the memory over to a document, which frees it.
    char* Release() { return std::exchange(data_, nullptr); }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

// A document decoded to UTF-8: `buffer` holds it, `textOffset` bytes in (past
// a UTF-8 byte-order mark that stays in the buffer).
struct DecodedXml {
    XmlBuffer buffer;
    std::size_t textOffset = 0;

    std::string_view Text() const { return buffer.View().substr(textOffset); }
};

// Decodes the raw bytes of a document, taking their buffer over. Returns why
// it does not decode (unknown encoding, bytes that do not decode, a NUL),
// empty when it does.
std::string DecodeXml(XmlBuffer raw, DecodedXml& decoded);

// The same for bytes in memory; nothing when they do not decode.
std::optional<std::string> DecodeXmlBytes(std::string_view bytes);

}  // namespace veltran
