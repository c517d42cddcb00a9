// The cost of reading a run's files and nothing more: every "*.xml" file of the
// given directories is loaded once through the project's XML layer and walked
// (every element visited, every value text taken). The benchmark divides a
// whole run's time by this one.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "input/discovery.h"
#include "input/xml_load.h"

int main(int argc, char** argv) {
    std::size_t elements = 0, textBytes = 0, files = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::string> names;
        veltran::ListXmlFiles(argv[i], names);
        for (const auto& name : names) {
            veltran::XmlDocument doc =
                veltran::LoadXmlDocument(std::filesystem::path(argv[i]) / name);
            ++files;
            pugi::xml_node root = doc.Root().Raw();
            for (pugi::xml_node n = root; n;) {
                if (n.type() == pugi::node_element) {
                    ++elements;
                    textBytes += std::strlen(n.value());  // text that came first in it
                    for (pugi::xml_attribute a : n.attributes())
                        textBytes += std::strlen(a.value());
                } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
                    textBytes += std::strlen(n.value());
                }
                if (n.first_child()) {
                    n = n.first_child();
                    continue;
                }
                while (n && n != root && !n.next_sibling()) n = n.parent();
                if (!n || n == root) break;
                n = n.next_sibling();
            }
        }
    }
    std::printf("%zu files, %zu elements, %zu text bytes\n", files, elements, textBytes);
    return 0;
}
