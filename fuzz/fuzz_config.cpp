// The configuration file reader on arbitrary bytes: every key must come back
// as text or its default, never a crash.
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "run/config.h"

using namespace veltran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ScratchFile scratch;
    scratch.Write(data, size);
    using namespace std::chrono;
    Config config = ReadConfig(scratch.Path(), year_month_day{year{2011}, month{3}, day{15}});
    (void)config;
    return 0;
}
