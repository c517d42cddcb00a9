// The cost of writing a run's protocols and nothing more: for every file of
// SOURCE_DIR, a file of the same name and size is written to OUT_DIR the way
// a run writes its protocols (a temporary file renamed over its name, each
// group waited for on the disk at once). Prints the seconds the writing took;
// the benchmark sets them beside the run that wrote SOURCE_DIR.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "records/save_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(argv[1])) {
        if (entry.is_regular_file()) {
            files.emplace_back(entry.path().filename().string(), entry.file_size());
        }
    }
    std::sort(files.begin(), files.end());
    std::uintmax_t largest = 0;
    for (const auto& file : files) largest = std::max(largest, file.second);
    const std::string filler(static_cast<std::size_t>(largest), 'x');

    const auto start = std::chrono::steady_clock::now();
    veltran::SaveFileBatch batch(argv[2]);
    std::uintmax_t bytes = 0;
    for (const auto& [name, size] : files) {
        auto file = std::make_unique<veltran::SaveFile>(fs::path(argv[2]) / name, "Файл");
        file->Write(std::string_view(filler).substr(0, static_cast<std::size_t>(size)));
        file->Close();
        batch.Add(std::move(file));
        if (batch.Size() >= veltran::SaveFileBatch::kGroupSize) batch.Commit();
        bytes += size;
    }
    batch.Commit();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%zu files, %ju bytes, %.6f s\n", files.size(), bytes, took.count());
    return 0;
}
