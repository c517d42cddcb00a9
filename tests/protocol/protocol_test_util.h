#pragma once
// Helpers of the protocol tests: a protocol's text as lines, and a line by
// line comparison that names the first line that differs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltran::test {

// Splits text whose every line ends in CR LF; a bare LF or CR fails the test.
inline std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text does not end with CR LF: " << text.substr(start);
            lines.push_back(text.substr(start));
            break;
        }
        std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line break in " << line;
        lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

inline std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

inline void ExpectLines(const std::vector<std::string>& actual,
                        const std::vector<std::string>& expected) {
    const std::size_t n = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << "line " << i + 1 << " differs\n  actual:   " << actual[i]
                          << "\n  expected: " << expected[i];
            return;
        }
    }
    if (actual.size() != expected.size()) {
        ADD_FAILURE() << "line count " << actual.size() << ", expected " << expected.size()
                      << (actual.size() > n ? "; first extra line: " + actual[n]
                                            : "; first missing line: " + expected[n]);
    }
}

}  // namespace veltran::test
