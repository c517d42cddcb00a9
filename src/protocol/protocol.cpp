#include "protocol/protocol.h"
// Placeholder: filled in by the protocol work.
namespace veltran {
std::string ProtocolFileName(int, const std::string&) { return {}; }
std::string WriteProtocol(const std::string&, const std::string&, const TPredpr&, const TVeltran&, const std::string&, int) { return {}; }
std::string WriteNoFilesPage(PageKind, const std::string&, const std::string&, const std::string&, int) { return {}; }
std::string WriteNoSuitableFilesPage(PageKind, const std::string&, const std::string&, const std::string&, int) { return {}; }
std::string WriteRepeatedNumberPage(PageKind, const std::string&, const std::string&, const std::string&, int, const std::vector<TError_RegNum>&) { return {}; }
}  // namespace veltran
