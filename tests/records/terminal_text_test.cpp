// Texts from the input shown on a terminal: control characters and bytes
// that are not UTF-8 are written out, everything else is kept.

#include "records/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace veltran {
namespace {

TEST(TerminalSafe, ControlsAndStrayBytesAreShownNotObeyed) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Пачка 1.xml", "Пачка 1.xml"},
        {"\x1B]0;title\x07", "\\x1B]0;title\\x07"},
        {"tab\there\nDEL\x7F", "tab\\x09here\\x0ADEL\\x7F"},
        // U+009B, the introducer, in UTF-8, and as one byte of no UTF-8.
        {"\u009B2J", "\\x9B2J"},
        {"a\2332Jb", "a\\x9B2Jb"},
        // A Windows-1251 name.
        {"\xCF\xE5\xF0", "\\xCF\\xE5\\xF0"},
        // U+FFFD itself, U+00A0 and U+2014 are text.
        {"\xEF\xBF\xBD\xC2\xA0\xE2\x80\x94", "\xEF\xBF\xBD\xC2\xA0\xE2\x80\x94"},
    };
    for (const auto& c : cases) EXPECT_EQ(TerminalSafe(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace veltran
