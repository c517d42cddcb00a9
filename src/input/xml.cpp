#include "input/xml.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "input/xml_wellformed.h"

namespace veltran {

namespace {

// Comments and processing instructions stay nodes (List discovery reads the
// first child node of "Перечень" whatever it is); white-space-only text is
// dropped. Text that comes first in an element is kept as the element's value
// rather than as a node of its own: nearly every element of these files holds
// one piece of text, and a node per piece would be a third of a document's
// memory. XmlNode shows that value as the text node it stands for. The
// well-formedness scan refuses a DOCTYPE before pugixml sees the text;
// pugixml parses one only so that it would be refused all the same.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                                 pugi::parse_doctype | pugi::parse_embed_pcdata;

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

// A wanted name starting with this mark is a whole description, not a name.
constexpr char kDescriptionMark = '<';
constexpr std::string_view kNotLoadedRoot = "<нет корневого элемента: документ не загружен";
constexpr std::string_view kNoFirstChild = "<нет дочерних узлов";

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

// Whether an element holds text as its value: text that came first in it.
bool HoldsText(pugi::xml_node node) {
    return node.type() == pugi::node_element && *node.value() != '\0';
}

// Text that is only white space once its character references are decoded
// ("&#32;") is no node, like the white space pugixml drops as it parses.
void DropBlankText(pugi::xml_node top) {
    std::vector<pugi::xml_node> blank;
    const auto collect = [&](pugi::xml_node node) {
        if ((node.type() == pugi::node_pcdata || HoldsText(node)) &&
            TrimXmlSpace(node.value()).empty()) {
            blank.push_back(node);
        }
        return true;
    };
    collect(top);
    ForEachDescendant(top, collect);
    for (pugi::xml_node node : blank) {
        if (node.type() == pugi::node_element) {
            node.text().set("");  // the element stays; the text it held goes
        } else {
            node.parent().remove_child(node);
        }
    }
}

// Parses decoded text; the document takes its buffer over. Returns the
// reason the document did not load, empty when it did. The text is judged
// well-formed first: pugixml would load much that is not.
std::string ParseInPlace(pugi::xml_document& doc, DecodedXml text) {
    const XmlWellFormedness wellFormed = CheckXmlWellFormed(text.Text());
    if (!wellFormed.WellFormed()) return wellFormed.error;
    const std::size_t size = text.buffer.Size();
    const pugi::xml_parse_result result =
        doc.load_buffer_inplace_own(text.buffer.Release(), size, kParseFlags, pugi::encoding_utf8);
    if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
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

// Where a node's own text starts in the document's text: at the name of an
// element, at the value of text, CDATA or a comment. Nothing for other nodes.
const char* StartOf(pugi::xml_node node) {
    switch (node.type()) {
        case pugi::node_element:
            return node.name();
        case pugi::node_pcdata:
        case pugi::node_cdata:
        case pugi::node_comment:
            return node.value();
        default:
            return nullptr;
    }
}

// A page handed back costs a fault when the memory is used again, for the
// next file: that pays only for a document large enough to set a run's peak.
constexpr std::size_t kReleaseFromTextSize = 4 << 20;

// Hands the memory of the whole pages within [begin, end) back to the system,
// at least 64 KB at a time; returns where the pages handed back end, `begin`
// when none were. What those pages held is lost: the memory stays the
// process's, and reads as zeros if it is ever used again.
const char* ReleasePages(const char* begin, const char* end) {
#if defined(__linux__)
    constexpr std::uintptr_t kReleaseStep = 64 << 10;
    static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (pageSize == 0 || (pageSize & (pageSize - 1)) != 0) return begin;
    const std::uintptr_t from =
        (reinterpret_cast<std::uintptr_t>(begin) + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(end) & ~(pageSize - 1);
    if (to <= from || to - from < kReleaseStep) return begin;
    const auto at = [begin](std::uintptr_t address) {
        return const_cast<char*>(begin) + (address - reinterpret_cast<std::uintptr_t>(begin));
    };
    if (madvise(at(from), to - from, MADV_DONTNEED) != 0) return begin;
    return at(to);
#else
    (void)end;
    return begin;
#endif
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
    ForEachDescendant(Container(), [&](pugi::xml_node node) {
        if (IsElementNamed(node, name)) found.emplace_back(node);
        return true;
    });
    return found;
}

std::size_t XmlNode::CountDescendants(std::string_view name) const {
    RequirePresent();
    std::size_t count = 0;
    ForEachDescendant(Container(), [&](pugi::xml_node node) {
        if (IsElementNamed(node, name)) ++count;
        return true;
    });
    return count;
}

XmlNode XmlNode::FirstDescendant(std::string_view name) const {
    RequirePresent();
    pugi::xml_node found;
    ForEachDescendant(Container(), [&](pugi::xml_node node) {
        if (!IsElementNamed(node, name)) return true;
        found = node;
        return false;
    });
    return XmlNode(found, name);
}

std::vector<XmlNode> XmlNode::Children(std::string_view name) const {
    RequirePresent();
    std::vector<XmlNode> found;
    for (pugi::xml_node child = Container().first_child(); child; child = child.next_sibling()) {
        if (IsElementNamed(child, name)) found.emplace_back(child);
    }
    return found;
}

XmlNode XmlNode::Child(std::string_view name) const {
    RequirePresent();
    XmlNode found;
    FindElements(Container().first_child(), &name, &found, 1);
    return found;
}

XmlNode XmlNode::NextSibling(std::string_view name) const {
    RequirePresent();
    XmlNode found;
    // Held text comes before every child of the element that holds it.
    FindElements(heldText_ ? node_.first_child() : node_.next_sibling(), &name, &found, 1);
    return found;
}

void XmlNode::FindElements(pugi::xml_node from, const std::string_view* names, XmlNode* found,
                           std::size_t count) {
    // Which names are found is kept here: asking a node whether it is null
    // is a call into pugixml.
    std::uint32_t missing = count == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << count) - 1;
    for (pugi::xml_node node = from; node && missing != 0; node = node.next_sibling()) {
        const char* nodeName = node.name();
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t bit = std::uint32_t{1} << i;
            if (!(missing & bit) || !NameIs(nodeName, names[i])) continue;
            if (node.type() != pugi::node_element) break;  // a processing instruction
            found[i].node_ = node;
            missing &= ~bit;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (missing & (std::uint32_t{1} << i)) found[i].wanted_ = names[i];
    }
}

XmlNode XmlNode::HeldTextOf(pugi::xml_node element) {
    XmlNode text(element);
    text.heldText_ = true;
    return text;
}

std::vector<XmlNode> XmlNode::ChildNodes() const {
    RequirePresent();
    std::vector<XmlNode> nodes;
    const pugi::xml_node container = Container();
    if (HoldsText(container)) nodes.push_back(HeldTextOf(container));
    for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
        nodes.emplace_back(child);
    }
    return nodes;
}

XmlNode XmlNode::FirstChildNode() const {
    RequirePresent();
    const pugi::xml_node container = Container();
    if (HoldsText(container)) return HeldTextOf(container);
    return XmlNode(container.first_child(), kNoFirstChild);
}

std::optional<std::string> XmlNode::Attribute(std::string_view name) const {
    std::optional<std::string_view> value;
    FindAttributes(&name, &value, 1);
    if (!value) return std::nullopt;
    return std::string(*value);
}

void XmlNode::FindAttributes(const std::string_view* names, std::optional<std::string_view>* found,
                             std::size_t count) const {
    RequirePresent();
    std::size_t missing = count;
    for (pugi::xml_attribute attr = Container().first_attribute(); attr && missing > 0;
         attr = attr.next_attribute()) {
        const char* attrName = attr.name();
        for (std::size_t i = 0; i < count; ++i) {
            if (found[i] || !NameIs(attrName, names[i])) continue;
            found[i] = TrimXmlSpace(attr.value());
            --missing;
        }
    }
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
    if (heldText_ || (type != pugi::node_element && type != pugi::node_document)) {
        return std::string(TrimXmlSpace(node_.value()));
    }
    // The usual cases: an element holding one piece of text, as its value or
    // as its only child.
    pugi::xml_node first = node_.first_child();
    if (!first) return std::string(TrimXmlSpace(node_.value()));
    if (!first.next_sibling() && !HoldsText(node_) &&
        (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)) {
        return std::string(TrimXmlSpace(first.value()));
    }
    // An element's value is text that came before all its children.
    std::string text = node_.value();
    ForEachDescendant(node_, [&](pugi::xml_node node) {
        const pugi::xml_node_type kind = node.type();
        if (kind == pugi::node_pcdata || kind == pugi::node_cdata || kind == pugi::node_element) {
            text += node.value();
        }
        return true;
    });
    std::string_view trimmed = TrimXmlSpace(text);
    if (trimmed.size() == text.size()) return text;
    return std::string(trimmed);
}

bool XmlNode::HasAncestor(std::string_view name) const {
    RequirePresent();
    for (pugi::xml_node up = heldText_ ? node_ : node_.parent(); up; up = up.parent()) {
        if (IsElementNamed(up, name)) return true;
    }
    return false;
}

void XmlNode::RemoveFromDocument() const {
    RequirePresent();
    if (heldText_) {
        node_.text().set("");
        return;
    }
    // pugixml frees a removed node's descendants by recursion, a level of the
    // stack per level of nesting: the deepest node goes first, one by one.
    pugi::xml_node current = node_;
    for (;;) {
        while (pugi::xml_node child = current.first_child()) current = child;
        if (current == node_) break;
        pugi::xml_node parent = current.parent();
        parent.remove_child(current);
        current = parent;
    }
    node_.parent().remove_child(node_);
}

// --- XmlDocument ------------------------------------------------------------

XmlNode XmlDocument::Root() const {
    if (!loaded_) return XmlNode(pugi::xml_node(), kNotLoadedRoot);
    return XmlNode(doc_->document_element());
}

void XmlDocument::Remove(const XmlNode& node) {
    const pugi::xml_node raw = node.Raw();
    const char* start = node.IsElement() ? StartOf(raw) : nullptr;
    const char* next = StartOf(raw.next_sibling());
    node.RemoveFromDocument();

    // The text from the start of the node to the start of the one after it is
    // the node's own and white space: no node left points into it. Text whose
    // end is not known, or that lies elsewhere (a value set after parsing),
    // breaks the run of text taken out.
    const std::less<const char*> before;
    const auto inText = [&](const char* at) {
        return at != nullptr && !before(at, text_) && before(at, textEnd_);
    };
    if (!inText(start) || !inText(next) || !before(start, next)) {
        removedTo_ = nullptr;
        return;
    }
    if (start != removedTo_) released_ = start;
    removedTo_ = next;
    released_ = ReleasePages(released_, removedTo_);
}

XmlDocument XmlDocument::NotLoaded(std::string reason) {
    XmlDocument document;
    document.error_ = std::move(reason);
    return document;
}

XmlDocument XmlDocument::Parse(DecodedXml text) {
    XmlDocument document;
    const char* begin = text.Text().data();
    const char* end = begin + text.Text().size();
    document.error_ = ParseInPlace(*document.doc_, std::move(text));
    document.loaded_ = document.error_.empty();
    if (document.loaded_ && static_cast<std::size_t>(end - begin) >= kReleaseFromTextSize) {
        document.text_ = begin;
        document.textEnd_ = end;
    }
    return document;
}

XmlDocument ParseXmlBytes(std::string_view bytes) {
    try {
        XmlBuffer raw(bytes.size());
        if (!bytes.empty()) std::memcpy(raw.Data(), bytes.data(), bytes.size());
        raw.SetSize(bytes.size());
        DecodedXml text;
        std::string error = DecodeXml(std::move(raw), text);
        if (!error.empty()) return XmlDocument::NotLoaded(std::move(error));
        return XmlDocument::Parse(std::move(text));
    } catch (const std::exception& e) {
        return XmlDocument::NotLoaded(e.what());
    }
}

}  // namespace veltran
