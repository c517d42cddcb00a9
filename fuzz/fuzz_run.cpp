// A whole ordinary run on one List file and one individual-data file: what the
// readers accept must also get through the reconciliation, the protocol
// writer and the summary page. The input is the List, the separator line "\n=====\n", then the
// individual data; an odd length picks actual periods, an even one boundary
// periods.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "records/failure.h"
#include "run/run.h"

using namespace veltran;

namespace {

struct RunDirs {
    std::filesystem::path lists, is, protocols;
    RunDirs() {
        namespace fs = std::filesystem;
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        base /= "veltran-fuzz-run-" + std::to_string(getpid());
        lists = base / "lists";
        is = base / "is";
        protocols = base / "protocols";
        for (const auto& dir : {lists, is, protocols}) fs::create_directories(dir);
    }
    ~RunDirs() {
        std::error_code ec;
        std::filesystem::remove_all(lists.parent_path(), ec);
    }
};

void Write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static RunDirs dirs;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty()) return 0;
    RunRequest request;
    request.listDir = dirs.lists.string();
    request.individualDataDir = dirs.is.string();
    request.protocolDir = dirs.protocols.string();
    request.year = 2010;
    request.summary = true;
    request.periodMode = (size & 1) ? PeriodMode::Actual : PeriodMode::Boundary;
    constexpr std::string_view kSeparator = "\n=====\n";
    const std::size_t split = input.find(kSeparator);
    const std::string_view list = input.substr(0, split);
    const std::string_view is =
        split == std::string_view::npos ? input : input.substr(split + kSeparator.size());
    Write(dirs.lists / "list.xml", list);
    Write(dirs.is / "is.xml", is);

    try {
        Run(request);
    } catch (const RunFailure&) {
        // A clear failure is an expected outcome; anything else escaping is a finding.
    }
    for (const auto& entry : std::filesystem::directory_iterator(dirs.protocols)) {
        std::filesystem::remove(entry.path());
    }
    return 0;
}
