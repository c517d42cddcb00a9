#pragma once
// Progress reports of a run: a progress bar's minimum, maximum and position,
// and a text. Discovery reports (0, N, i, text) per file; every other report
// is (0, 0, 0, text). Reports come on the thread that started the run, in the
// order of the work.

#include <functional>
#include <string>

namespace veltran {

struct Progress {
    int min = 0;
    int max = 0;
    int position = 0;
    std::string text;
};

using ProgressCallback = std::function<void(const Progress&)>;

// Calls the callback when there is one.
inline void Report(const ProgressCallback& callback, Progress progress) {
    if (callback) callback(progress);
}
inline void Report(const ProgressCallback& callback, std::string text) {
    if (callback) callback(Progress{0, 0, 0, std::move(text)});
}

}  // namespace veltran
