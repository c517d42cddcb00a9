// The XML layer against expat: the same bytes, decoded as the layer decodes
// them, load exactly when expat (told the text is UTF-8) accepts the decoded
// text, unless expat meets a DOCTYPE, which the layer always refuses. For
// documents both accept, the root element's name and the text inside the
// root agree too.
#include <expat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "input/xml.h"

using namespace veltran;

namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsBlank(std::string_view text) {
    for (const char c : text) {
        if (!IsXmlSpace(c)) return false;
    }
    return true;
}

// What expat saw: its verdict, a DOCTYPE, the root's name and the text inside
// the root as the layer keeps it (a run of text between two pieces of markup
// that is only white space is no node; CDATA is kept whatever it holds).
struct ExpatView {
    bool accepted = false;
    bool doctype = false;
    std::string root;
    std::string text;

    int depth = 0;
    bool inCdata = false;
    std::string run;

    void EndRun() {
        if (depth > 0 && (inCdata || !IsBlank(run))) text += run;
        run.clear();
    }
};

ExpatView& View(void* data) {
    return *static_cast<ExpatView*>(data);
}

ExpatView RunExpat(const std::string& decoded) {
    ExpatView view;
    // expat drops one leading byte-order mark even when told the encoding.
    // The decoded text has lost its own already, so one is put back for expat
    // to drop: a U+FEFF at the start of the text stays a character, as for us.
    const std::string bytes = "\xEF\xBB\xBF" + decoded;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &view);
    XML_SetStartDoctypeDeclHandler(parser, [](void* data, const XML_Char*, const XML_Char*,
                                              const XML_Char*, int) { View(data).doctype = true; });
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char**) {
            ExpatView& v = View(data);
            v.EndRun();
            if (v.depth == 0) v.root = name;
            ++v.depth;
        },
        [](void* data, const XML_Char*) {
            ExpatView& v = View(data);
            v.EndRun();
            --v.depth;
        });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int len) {
        View(data).run.append(s, static_cast<std::size_t>(len));
    });
    XML_SetCommentHandler(parser, [](void* data, const XML_Char*) { View(data).EndRun(); });
    XML_SetProcessingInstructionHandler(
        parser, [](void* data, const XML_Char*, const XML_Char*) { View(data).EndRun(); });
    XML_SetCdataSectionHandler(
        parser,
        [](void* data) {
            ExpatView& v = View(data);
            v.EndRun();
            v.inCdata = true;
        },
        [](void* data) {
            ExpatView& v = View(data);
            v.EndRun();
            v.inCdata = false;
        });
    view.accepted =
        XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return view;
}

// The text and CDATA inside the root, in document order. Text that comes
// first in an element is that element's value.
std::string LayerText(pugi::xml_node root) {
    std::string text = root.value();
    for (pugi::xml_node node = root.first_child(); node;) {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata || type == pugi::node_element) {
            text += node.value();
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != root && !node.next_sibling()) node = node.parent();
        if (node == root) break;
        node = node.next_sibling();
    }
    return text;
}

[[noreturn]] void Disagree(const char* what, const XmlDocument& doc) {
    std::fprintf(stderr, "expat and the XML layer disagree: %s (layer: %s)\n", what,
                 doc.Loaded() ? "loaded" : doc.LoadError().c_str());
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const XmlDocument doc = ParseXmlBytes(bytes);
    const std::optional<std::string> decoded = DecodeXmlBytes(bytes);
    if (!decoded) {
        if (doc.Loaded()) Disagree("a file that does not decode loaded", doc);
        return 0;
    }
    const ExpatView expat = RunExpat(*decoded);
    if (expat.doctype) {
        if (doc.Loaded()) Disagree("a document with a DOCTYPE loaded", doc);
        return 0;
    }
    if (doc.Loaded() != expat.accepted) {
        Disagree(expat.accepted ? "expat accepts" : "expat refuses", doc);
    }
    if (!doc.Loaded()) return 0;
    const pugi::xml_node root = doc.Root().Raw();
    if (expat.root != root.name()) Disagree("root element names differ", doc);
    if (expat.text != LayerText(root)) Disagree("texts differ", doc);
    return 0;
}
