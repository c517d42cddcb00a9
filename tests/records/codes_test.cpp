#include "records/codes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace veltran {
namespace {

// The 12th character becomes a blank, counted in characters, not bytes; a
// number of fewer than 12 characters is no number.
TEST(NormalInsuranceNumber, TwelfthCharacterBecomesABlank) {
    struct Case {
        std::string written;
        std::optional<std::string> normal;
    };
    const Case cases[] = {
        {"123-456-789 01", "123-456-789 01"},
        {"123-456-789-01", "123-456-789 01"},
        {"12345678901234567", "12345678901 34567"},
        {"123456789012", "12345678901 "},
        {"12345678901", std::nullopt},
        {"", std::nullopt},
        // Cyrillic letters are two bytes each: twelve bytes, six characters.
        {"абвгде", std::nullopt},
        {"абв-456-789-01", "абв-456-789 01"},
        {"123-456-789-Я1", "123-456-789 Я1"},
        {"123-456-789Я01", "123-456-789 01"},
        // A stray continuation byte belongs to the character before it.
        {"123-456-789-\x80"
         "01",
         "123-456-789 01"},
        {"123-456-789\x80-01", "123-456-789\x80 01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalInsuranceNumber(c.written), c.normal) << c.written;
    }
}

}  // namespace
}  // namespace veltran
