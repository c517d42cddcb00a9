#include "input/is_reader.h"
// Placeholder: filled in by the individual-data reading work.
namespace veltran {
void ReadIsPersons(TPredpr&, int) {}
void ReadIsPeriods(TLgotnik&, const XmlNode&, std::vector<TWarning_DopInfo>&, std::optional<TWarning_28PDRK>&) {}
}  // namespace veltran
