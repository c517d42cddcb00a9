// The List reader on an arbitrary document chosen as an enterprise's List.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "input/list_reader.h"
#include "records/failure.h"

using namespace veltran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ScratchFile scratch;
    scratch.Write(data, size);
    EnterpriseList enterprises;
    auto enterprise = std::make_unique<Enterprise>();
    enterprise->registrationNumber = "087-001-000001";
    enterprise->listFile = scratch.Path().string();
    enterprises.push_back(std::move(enterprise));
    try {
        ReadEnterprises(enterprises, 2010);
    } catch (const RunFailure&) {
        // A clear failure is an expected outcome; anything else escaping is a finding.
    }
    return 0;
}
