#pragma once
// Progress of a run on a terminal: one line, redrawn in place.

#include <cstdio>
#include <string>

namespace veltran::cli {

class ProgressBar {
public:
    // Draws nothing unless `enabled`.
    ProgressBar(std::FILE* out, bool enabled);
    ~ProgressBar();

    void Show(int min, int max, int pos, const std::string& text);
    // Clears the line so that later output starts clean.
    void Finish();

    // Fits the progress callback's signature; `sink` is a ProgressBar.
    static void Callback(void* sink, int min, int max, int pos, const std::string& text);

private:
    std::FILE* out_;
    bool enabled_;
    bool drawn_ = false;
};

// True when the stream is a terminal.
bool IsTerminal(std::FILE* stream);

}  // namespace veltran::cli
