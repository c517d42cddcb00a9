#pragma once
// The XML documents the readers query: the few DOM operations they rely on,
// on top of pugixml. A document is built from text decoded to UTF-8
// (xml_decode.h) and judged well-formed as strictly as expat judges it
// (xml_wellformed.h); one that is not, or carries a DOCTYPE, does not load:
// it has no root, and the first query on that root throws XmlError. Files are
// loaded through xml_load.h.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "input/xml_decode.h"

namespace veltran {

// A query on a missing node: the root of a document that did not load, or an
// element or attribute that is not there.
class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A node of a document, or a missing node that remembers what was asked for,
// so that the error of its first use can name it. Cheap to copy; valid while
// its document lives and, for a missing node, while the name asked for does.
class XmlNode {
public:
    XmlNode() = default;
    XmlNode(pugi::xml_node node, std::string_view wanted = {})
        : node_(node), wanted_(node ? std::string_view() : wanted) {}

    bool IsNull() const { return !node_; }
    explicit operator bool() const { return static_cast<bool>(node_); }

    // Element name; empty for other kinds of node.
    std::string_view Name() const;
    bool IsElement() const { return !heldText_ && node_.type() == pugi::node_element; }

    // All descendant elements of that name in document order, this node excluded.
    std::vector<XmlNode> Descendants(std::string_view name) const;
    // Number of such descendants, without collecting them.
    std::size_t CountDescendants(std::string_view name) const;
    // First descendant element of that name, in document order; missing when none.
    XmlNode FirstDescendant(std::string_view name) const;

    // The child elements of that name, in document order.
    std::vector<XmlNode> Children(std::string_view name) const;
    // The first child element of that name; a missing node when none.
    XmlNode Child(std::string_view name) const;
    // The next element of that name after this node among its siblings; a
    // missing node when none. With Child, walks the children of a name
    // without collecting them.
    XmlNode NextSibling(std::string_view name) const;
    bool HasChild(std::string_view name) const { return static_cast<bool>(Child(name)); }
    // For each name, what Child gives for it, found in one walk over the
    // children rather than one walk per name:
    //   auto [start, end] = line.FirstChildren({"ДатаНачала", "ДатаКонца"});
    template <std::size_t N>
    std::array<XmlNode, N> FirstChildren(const std::string_view (&names)[N]) const {
        static_assert(N <= 32);
        RequirePresent();
        std::array<XmlNode, N> found;  // null nodes
        FindElements(Container().first_child(), names, found.data(), N);
        return found;
    }

    // All child nodes (elements, comments, processing instructions, text) in
    // document order.
    std::vector<XmlNode> ChildNodes() const;
    // The first child node of any kind; a missing node when none.
    XmlNode FirstChildNode() const;

    // The value of an attribute, or nothing when absent.
    std::optional<std::string> Attribute(std::string_view name) const;
    // For each name, what Attribute gives for it, found in one walk over the
    // attributes rather than one walk per name. The values are views into the
    // document, valid while it holds this node.
    template <std::size_t N>
    std::array<std::optional<std::string_view>, N> Attributes(
        const std::string_view (&names)[N]) const {
        std::array<std::optional<std::string_view>, N> found;
        FindAttributes(names, found.data(), N);
        return found;
    }
    // The value of an attribute; throws XmlError naming it when absent.
    std::string RequiredAttribute(std::string_view name) const;

    // The value text: the text and CDATA of the node and all its descendants,
    // with leading and trailing white space removed. Throws XmlError on a
    // missing node.
    std::string Text() const;

    // Whether an element of that name encloses this node.
    bool HasAncestor(std::string_view name) const;

    // The pugixml node. Text that comes first in an element is kept as that
    // element's value (xml.cpp): as a node here it has no pugixml node, and
    // gives a null one.
    pugi::xml_node Raw() const { return heldText_ ? pugi::xml_node() : node_; }

private:
    friend class XmlDocument;

    // Takes the node, with all it holds, out of its document and frees their
    // nodes.
    void RemoveFromDocument() const;
    // The text held as the value of `element`, as a node of its own.
    static XmlNode HeldTextOf(pugi::xml_node element);
    // The node whose children and attributes are this node's: none for text.
    pugi::xml_node Container() const { return heldText_ ? pugi::xml_node() : node_; }
    void RequirePresent() const;
    // For each name, the first element of it from `from` on among its
    // siblings, into `found` (null nodes, which keep the names not found).
    static void FindElements(pugi::xml_node from, const std::string_view* names, XmlNode* found,
                             std::size_t count);
    void FindAttributes(const std::string_view* names, std::optional<std::string_view>* found,
                        std::size_t count) const;

    pugi::xml_node node_;
    bool heldText_ = false;  // stands for the text node_ holds, not node_
    // The name asked for when the node is missing (kept only then). Names are
    // the readers' literals, which outlive every node: nothing is copied.
    std::string_view wanted_;
};

class XmlDocument {
public:
    // The root element; a missing node when the document did not load.
    XmlNode Root() const;
    bool Loaded() const { return loaded_; }
    // Why the document did not load; empty when it did.
    const std::string& LoadError() const { return error_; }

    // Takes a node of this document, with all it holds, out of it and frees
    // their nodes: for a document read once, part by part. In a document of
    // some megabytes the memory of their text goes back to the system too, in
    // whole pages, once nodes taken out one after another fill them. No handle
    // to those nodes may be used afterwards.
    void Remove(const XmlNode& node);
    // Whether Remove gives memory back before the document goes: in a smaller
    // document taking nodes out only costs time.
    bool WorthTakingApart() const { return text_ != nullptr; }

    // A document that did not load, for this reason.
    static XmlDocument NotLoaded(std::string reason);
    // Parses decoded text, which the document takes over.
    static XmlDocument Parse(DecodedXml text);

private:
    std::unique_ptr<pugi::xml_document> doc_ = std::make_unique<pugi::xml_document>();
    bool loaded_ = false;
    std::string error_;
    // The text the nodes point into; none when it is too small to hand back.
    const char* text_ = nullptr;
    const char* textEnd_ = nullptr;
    // Nodes taken out one after another: where the node after the last one
    // starts, and how far from the first one's start their text is handed back.
    const char* removedTo_ = nullptr;
    const char* released_ = nullptr;
};

// A document of bytes in memory: decoded, judged and parsed as a file is.
XmlDocument ParseXmlBytes(std::string_view bytes);

}  // namespace veltran
