#pragma once
// Reading an enterprise's List: seasons, staffing positions and named lists,
// and then its individual data.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "input/file_contents.h"
#include "input/xml.h"
#include "records/records.h"

namespace veltran {

// The "Предприятие" elements of a loaded List file by registration number,
// each with its number in document order (1 for the first), so that any
// number's part of the file is found without going through all of it.
class ListFileIndex {
public:
    explicit ListFileIndex(const XmlDocument& document);

    struct Element {
        std::size_t number = 0;
        XmlNode node;
    };
    const std::vector<Element>& Of(const std::string& regNum) const;
    // The number of the first element without "РегНомер"; 0 when none lacks it.
    std::size_t FirstWithoutNumber() const { return firstWithoutNumber_; }
    // Whether some element stands inside another: then one may stand inside
    // a worker of the other, whose nodes must stay when it has been read.
    bool HasNestedElements() const { return nested_; }

private:
    std::unordered_map<std::string, std::vector<Element>> byNumber_;
    std::size_t firstWithoutNumber_ = 0;
    bool nested_ = false;
};

// What the List file gives one registration number, read as into an
// enterprise that has read nothing yet. Never throws: a failure is kept in it.
// The workers of its named lists are taken out of the document as they are
// read, unless an element of the index stands inside another; the rest of
// the document stays as it was.
ListContent ReadListContent(XmlDocument& document, const std::string& file,
                            const std::string& regNum, int year, const ListFileIndex& index);

// Reads the List and then the individual data of every enterprise that has a
// List file, from `contents` where they hold the file, else from the file.
// Throws RunFailure on a value that does not convert or a missing required
// item; the message names the file, the element and the value.
void ReadEnterprises(EnterpriseList& enterprises, int year, FileContents* contents = nullptr);

}  // namespace veltran
