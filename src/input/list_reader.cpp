#include "input/list_reader.h"
#include "input/is_reader.h"
// Placeholder: filled in by the List reading work.
namespace veltran {
void ReadPerech(EnterpriseList& es, int year) { for (auto& e : es) if (!e->FilePerech.empty()) ReadIsPersons(*e, year); }
std::string JoinOsnLgot(const XmlNode&) { return {}; }
void ReadPoimSpisok(TPredpr&, const XmlNode&) {}
void ReadWorkerPeriods(TLgotnik&, const XmlNode&, std::vector<TErrors>&) {}
}  // namespace veltran
