#include "records/text.h"
// Placeholder: filled in by the records work.
namespace veltran {
std::string UpperRu(std::string_view t) { return std::string(t); }
int CompareBasisCodes(std::string_view a, std::string_view b) { return a.compare(b); }
std::size_t CharCount(std::string_view t) { return t.size(); }
std::string FirstChar(std::string_view t) { return std::string(t.substr(0, 1)); }
std::string ReplaceCharAt(std::string_view t, std::size_t, std::string_view) { return std::string(t); }
std::optional<std::int32_t> ParseInt(std::string_view) { return std::nullopt; }
std::optional<double> ParseDecimal(std::string_view) { return std::nullopt; }
std::string FormatFloat(double) { return {}; }
std::string HtmlEscape(std::string_view t) { return std::string(t); }
}  // namespace veltran
