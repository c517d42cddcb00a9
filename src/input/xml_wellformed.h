#pragma once
// Well-formedness of a decoded document, judged as strictly as expat judges a
// UTF-8 document: pugixml, which builds the DOM, is lenient (it keeps an
// unknown entity as text, stops a value at "&#0;", copies control characters),
// so every document is scanned here first. The scan builds nothing and must
// run before pugixml's in-place parse, which destroys the text.

#include <string>
#include <string_view>

namespace veltran {

struct XmlWellFormedness {
    // Why the text is not a well-formed document without a DOCTYPE, in Russian,
    // with the line and byte of the fault; empty when it is one.
    std::string error;
    // A character reference to white space ("&#32;") stands in element
    // content: a run of text may then be blank only once decoded, which
    // pugixml keeps as a node.
    bool whiteSpaceReference = false;

    bool WellFormed() const { return error.empty(); }
};

// `text` is valid UTF-8 (the decoder guarantees it) with its byte-order mark
// removed: a U+FEFF at its start is a character like any other. A DOCTYPE
// declaration is refused like any other fault.
XmlWellFormedness CheckXmlWellFormed(std::string_view text);

// The name characters of XML 1.0 (the character classes of its first
// editions, which expat follows); nothing outside the BMP is one.
bool IsXmlNameStartChar(char32_t c);
bool IsXmlNameChar(char32_t c);

}  // namespace veltran
