#include "reconcile/run.h"
// Placeholder: the run drivers.
namespace veltran {
std::vector<std::string> RunOrdinary(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, int, int, void*, ProgressCallback, bool&) { return {}; }
void TKorr_Pens::Run() {}
}  // namespace veltran
