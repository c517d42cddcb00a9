#include "input/xml.h"
// Placeholder: filled in by the XML access work.
namespace veltran {
std::string_view XmlNode::Name() const { return {}; }
std::vector<XmlNode> XmlNode::Descendants(std::string_view) const { return {}; }
std::size_t XmlNode::CountDescendants(std::string_view) const { return 0; }
XmlNode XmlNode::FirstDescendant(std::string_view) const { return {}; }
std::vector<XmlNode> XmlNode::Children(std::string_view) const { return {}; }
XmlNode XmlNode::Child(std::string_view) const { return {}; }
std::vector<XmlNode> XmlNode::ChildNodes() const { return {}; }
XmlNode XmlNode::FirstChildNode() const { return {}; }
std::optional<std::string> XmlNode::Attribute(std::string_view) const { return std::nullopt; }
std::string XmlNode::RequiredAttribute(std::string_view) const { return {}; }
std::string XmlNode::Text() const { return {}; }
void XmlNode::RequirePresent() const {}
XmlNode XmlDocument::Root() const { return {}; }
XmlDocument LoadXmlDocument(const std::filesystem::path&) { return {}; }
XmlDocument ParseXmlBytes(std::string_view) { return {}; }
std::optional<std::string> DecodeXmlBytes(std::string_view) { return std::nullopt; }
}  // namespace veltran
