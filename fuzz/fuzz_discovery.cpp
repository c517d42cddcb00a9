// Discovery's examination of one file, in both modes, and the List choice,
// keeping what reading the file gives as a run does.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "input/discovery.h"
#include "input/file_contents.h"

using namespace veltran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ScratchFile scratch;
    scratch.Write(data, size);
    std::vector<SkippedFile> skipped;
    FileContents contents;
    auto ordinary =
        FindIndividualDataFiles("", scratch.Dir(), 2010, DataKind::Initial, {}, skipped, &contents);
    auto korrPens = FindIndividualDataFiles("", scratch.Dir(), 2010, DataKind::CorrectivePension,
                                            {}, skipped, &contents);
    if (!ordinary || !korrPens) __builtin_trap();  // the directory always holds one file

    EnterpriseList enterprises;
    for (auto* found : {&*ordinary, &*korrPens}) {
        for (auto& e : *found) enterprises.push_back(std::move(e));
    }
    auto fixed = std::make_unique<Enterprise>();
    fixed->registrationNumber = "087-001-000001";
    enterprises.push_back(std::move(fixed));
    FindListFiles(enterprises, scratch.Dir(), 2010, {}, skipped, &contents);
    return 0;
}
