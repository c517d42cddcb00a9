#pragma once
// XML document access: the few DOM operations the readers rely on, on top of
// pugixml. Files are decoded to UTF-8 first (byte-order mark, else the
// encoding of the XML declaration, else UTF-8). A file that does not decode,
// is not well-formed (judged as strictly as expat judges it: xml_wellformed.h)
// or carries a DOCTYPE does not load: its document has no root, and the first
// query on that root throws XmlError.

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veltran {

// A query on a missing node: the root of a document that did not load, or an
// element or attribute that is not there.
class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A node of a document, or a missing node that remembers what was asked for,
// so that the error of its first use can name it. Cheap to copy; valid while
// its document lives.
class XmlNode {
public:
    XmlNode() = default;
    XmlNode(pugi::xml_node node, std::string_view wanted = {})
        : node_(node), wanted_(node ? std::string_view() : wanted) {}

    bool IsNull() const { return !node_; }
    explicit operator bool() const { return static_cast<bool>(node_); }

    // Element name; empty for other kinds of node.
    std::string_view Name() const;
    bool IsElement() const { return node_.type() == pugi::node_element; }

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
    bool HasChild(std::string_view name) const { return static_cast<bool>(Child(name)); }

    // All child nodes (elements, comments, processing instructions, text) in
    // document order.
    std::vector<XmlNode> ChildNodes() const;
    // The first child node of any kind; a missing node when none.
    XmlNode FirstChildNode() const;

    // The value of an attribute, or nothing when absent.
    std::optional<std::string> Attribute(std::string_view name) const;
    // The value of an attribute; throws XmlError naming it when absent.
    std::string RequiredAttribute(std::string_view name) const;

    // The value text: the text and CDATA of the node and all its descendants,
    // with leading and trailing white space removed. Throws XmlError on a
    // missing node.
    std::string Text() const;

    pugi::xml_node Raw() const { return node_; }

private:
    void RequirePresent() const;

    pugi::xml_node node_;
    std::string wanted_;  // name asked for when the node is missing (kept only then)
};

class XmlDocument {
public:
    // The root element; a missing node when the file did not load.
    XmlNode Root() const;
    bool Loaded() const { return loaded_; }
    // Why the file did not load; empty when it did.
    const std::string& LoadError() const { return error_; }

private:
    friend XmlDocument LoadXmlDocument(const std::filesystem::path& path);
    friend XmlDocument ParseXmlBytes(std::string_view bytes);
    std::unique_ptr<pugi::xml_document> doc_ = std::make_unique<pugi::xml_document>();
    bool loaded_ = false;
    std::string error_;
};

// Loads a file. Never throws: a file that cannot be read, decoded or parsed
// gives a document without a root.
XmlDocument LoadXmlDocument(const std::filesystem::path& path);

// Loads a known sequence of files one ahead of their use, on a helper thread,
// for a reader that works through them one by one while nothing else can use
// the second core. While it lives, LoadXmlDocument on the thread that made it
// hands out the next file of the sequence, already loaded, when exactly that
// file is asked for; any other file loads as usual.
class XmlReadAhead {
public:
    explicit XmlReadAhead(std::vector<std::filesystem::path> paths);
    ~XmlReadAhead();
    XmlReadAhead(const XmlReadAhead&) = delete;
    XmlReadAhead& operator=(const XmlReadAhead&) = delete;

    // The next document of the sequence when `path` is its file; nothing otherwise.
    std::optional<XmlDocument> Take(const std::filesystem::path& path);

private:
    void StartNext();

    std::vector<std::filesystem::path> paths_;
    std::size_t next_ = 0;  // the file being loaded ahead
    std::future<XmlDocument> pending_;
    XmlReadAhead* previous_;  // the one this thread had before, back in force afterwards
};

// How many times LoadXmlDocument was called in this process, from any thread.
// Lets tests check that a run loads each input file no more often than it must.
std::size_t XmlFilesLoaded();

// The same for bytes already in memory.
XmlDocument ParseXmlBytes(std::string_view bytes);

// Decodes a document's bytes to UTF-8 by its byte-order mark, else the encoding
// of its XML declaration, else as UTF-8. Nothing when the encoding is unknown
// or the bytes do not decode.
std::optional<std::string> DecodeXmlBytes(std::string_view bytes);

}  // namespace veltran
