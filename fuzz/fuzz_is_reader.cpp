// The individual-data reader on an arbitrary document of an enterprise.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "input/is_reader.h"
#include "records/failure.h"

using namespace veltran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ScratchFile scratch;
    scratch.Write(data, size);
    Enterprise enterprise;
    enterprise.registrationNumber = "087-001-000001";
    enterprise.individualDataFiles = {scratch.Path().string(), scratch.Path().string()};
    try {
        ReadIndividualData(enterprise, 2010);
    } catch (const RunFailure&) {
        // A clear failure is an expected outcome; anything else escaping is a finding.
    }
    for (const auto& person : enterprise.insuredPersons) {
        BuildPeriodsByCode(*person);
        BuildPeriodsJoined(*person);
    }
    return 0;
}
