#pragma once
// Progress of a run on a terminal: one line, redrawn in place.

#include <cstdio>
#include <string>

#include "records/progress.h"

namespace veltran::cli {

class ProgressBar {
public:
    // Draws nothing unless `enabled`.
    ProgressBar(std::FILE* out, bool enabled);
    ~ProgressBar();

    void Show(const Progress& progress);
    // Clears the line so that later output starts clean.
    void Finish();

    // A progress callback that shows its reports here.
    ProgressCallback Callback() {
        return [this](const Progress& progress) { Show(progress); };
    }

private:
    std::FILE* out_;
    bool enabled_;
    bool drawn_ = false;
};

// True when the stream is a terminal.
bool IsTerminal(std::FILE* stream);

}  // namespace veltran::cli
