// The DOM layer on arbitrary bytes: decoding, parsing and every query.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/xml.h"

using namespace veltran;

namespace {

// Calls each read-only query on every element below a node, recursing only into element children
// and stopping past depth 64, which keeps deeply nested input from exhausting the stack.
void Walk(const XmlNode& node, int depth) {
    if (depth > 64) return;
    (void)node.Name();
    (void)node.Text();
    (void)node.Attribute("РегНомер");
    (void)node.FirstChildNode();
    for (const XmlNode& child : node.ChildNodes()) {
        if (child.IsElement()) Walk(child, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    XmlDocument doc = ParseXmlBytes(bytes);
    XmlNode root = doc.Root();
    // A document that did not load must throw XmlError on any query of its root; reaching the trap
    // means a query succeeded.
    if (!doc.Loaded()) {
        try {
            (void)root.Text();
            __builtin_trap();  // a document that did not load must have no root
        } catch (const XmlError&) {
        }
        return 0;
    }
    // For each name, Descendants, CountDescendants and FirstDescendant must agree on the count and
    // the first match.
    for (const char* name : {"Перечень", "ИС_СЗВ-4-1", "ПериодРаботы", "a"}) {
        auto all = root.Descendants(name);
        if (all.size() != root.CountDescendants(name)) __builtin_trap();
        if (!all.empty() && all.front().Raw() != root.FirstDescendant(name).Raw()) __builtin_trap();
        for (const auto& n : root.Children(name)) (void)n.Text();
    }
    // A child that is absent must throw on a query, not give a node whose text can be read.
    try {
        (void)root.Child("nothing-here").Text();
        __builtin_trap();
    } catch (const XmlError&) {
    }
    Walk(root, 0);
    return 0;
}
