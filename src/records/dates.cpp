#include "records/dates.h"
// Placeholder: filled in by the records work.
namespace veltran {
TDate MakeDate(int, int, int) { return 0; }
std::optional<TDate> ParseDate(std::string_view) { return std::nullopt; }
std::string FormatDate(TDate) { return {}; }
int YearOf(TDate) { return 0; }
TDate YearStart(int) { return 0; }
TDate YearEnd(int) { return 0; }
}  // namespace veltran
