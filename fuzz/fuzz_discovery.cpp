// Discovery's examination of one file, in both modes, and the List choice.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "input/discovery.h"

using namespace veltran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ScratchFile scratch;
    scratch.Write(data, size);
    std::vector<SkippedFile> skipped;
    auto ordinary =
        FindIndividualDataFiles("", scratch.Dir(), 2010, DataKind::Initial, {}, skipped);
    auto korrPens =
        FindIndividualDataFiles("", scratch.Dir(), 2010, DataKind::CorrectivePension, {}, skipped);
    if (!ordinary || !korrPens) __builtin_trap();  // the directory always holds one file

    EnterpriseList enterprises;
    for (auto* found : {&*ordinary, &*korrPens}) {
        for (auto& e : *found) enterprises.push_back(std::move(e));
    }
    auto fixed = std::make_unique<Enterprise>();
    fixed->registrationNumber = "087-001-000001";
    enterprises.push_back(std::move(fixed));
    FindListFiles(enterprises, scratch.Dir(), {}, skipped);
    return 0;
}
