#pragma once
// Progress reports of a run: the sink the caller handed over, then minimum,
// maximum and position of a progress bar, and a text. Discovery reports
// (0, N, i, text) per file; every other report is (0, 0, 0, text).

#include <string>

namespace veltran {

using ProgressCallback = void (*)(void* sink, int min, int max, int pos, const std::string& text);

// Calls the callback when there is one.
inline void Report(ProgressCallback callback, void* sink, int min, int max, int pos,
                   const std::string& text) {
    if (callback) callback(sink, min, max, pos, text);
}

}  // namespace veltran
