#include "input/discovery.h"
// Placeholder: filled in by the discovery work.
namespace veltran {
bool ListXmlFiles(const std::filesystem::path&, std::vector<std::string>& names) { names.clear(); return false; }
TPredpr* FindPredpr(const std::string&, const EnterpriseList&) { return nullptr; }
std::optional<EnterpriseList> FindIsFiles(const std::string&, const std::filesystem::path&, int, ProgressCallback, void*) { return std::nullopt; }
std::optional<EnterpriseList> FindKorrPensIsFiles(const std::string&, const std::filesystem::path&, int, ProgressCallback, void*) { return std::nullopt; }
void FindListFiles(EnterpriseList&, const std::filesystem::path&, ProgressCallback, void*) {}
}  // namespace veltran
