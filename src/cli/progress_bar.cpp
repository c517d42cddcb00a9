/*
 * Draws a run's progress as one terminal line, rewritten in place with a carriage return and an
 * erase-to-end-of-line sequence, and clears it when the run ends. Each line is cut to the
 * terminal's width. Finish also runs from the destructor, and drawn_ makes a second call write
 * nothing.
 */
#include "cli/progress_bar.h"

#include <algorithm>

#include "records/terminal_text.h"

#ifdef _WIN32
#include <io.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace veltran::cli {

namespace {

// Columns the terminal reports; 80 when the stream is no terminal, the query fails, or on Windows.
int TerminalWidth(std::FILE* stream) {
#ifndef _WIN32
    winsize ws{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
#else
    (void)stream;
#endif
    return 80;
}

// The leading part of a UTF-8 text that takes at most `columns` characters.
std::string FitColumns(const std::string& text, int columns) {
    std::size_t bytes = 0;
    int count = 0;
    while (bytes < text.size() && count < columns) {
        unsigned char c = static_cast<unsigned char>(text[bytes]);
        // Length comes from the lead byte alone, so a Cyrillic letter (lead below 0xE0) counts as
        // one column of two bytes; the min keeps a cut-off sequence within the text.
        std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        bytes = std::min(text.size(), bytes + len);
        ++count;
    }
    return text.substr(0, bytes);
}

}  // namespace

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

ProgressBar::ProgressBar(std::FILE* out, bool enabled) : out_(out), enabled_(enabled) {}

ProgressBar::~ProgressBar() {
    Finish();
}

void ProgressBar::Show(const Progress& progress) {
    if (!enabled_) return;
    const int min = progress.min;
    const int max = progress.max;
    const int pos = progress.position;
    // One column at the line's end is left free.
    const int width = TerminalWidth(out_) - 1;
    std::string line;
    if (max > min) {
        constexpr std::size_t kBar = 24;
        // With min 0, max 10 and position 4 the share is 5/10, 12 of the 24 cells are filled and
        // the count reads 5/10; the clamp keeps the bar between 0 and 24 cells.
        const double share = std::clamp(double(pos - min + 1) / double(max - min), 0.0, 1.0);
        const auto filled = static_cast<std::size_t>(share * kBar);
        line = "[" + std::string(filled, '#') + std::string(kBar - filled, '.') + "] " +
               std::to_string(pos - min + 1) + "/" + std::to_string(max - min) + " ";
    }
    line += TerminalSafe(progress.text);  // file names come from the employers
    std::fprintf(out_, "\r\033[K%s", FitColumns(line, width).c_str());
    std::fflush(out_);
    drawn_ = true;
}

void ProgressBar::Finish() {
    if (!drawn_) return;
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
    drawn_ = false;
}

}  // namespace veltran::cli
