// Splitting texts at CR LF.
#include "oxelcheck/CrLfLines.h"

#include <algorithm>

namespace oxelcheck {

// Splits only at CR LF pairs, so a lone CR or LF stays inside a line; the views point into `text`.
// Empty text gives one empty line, and "a\r\nb\r\n" gives "a", "b" and "".
std::vector<std::string_view> SplitCrLf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

// One-based line number, found by counting LF bytes before `position`; positions past the end,
// npos among them, are clamped to the end.
size_t LineNumberAt(std::string_view text, size_t position) {
    position = std::min(position, text.size());
    return static_cast<size_t>(
               std::count(text.begin(), text.begin() + static_cast<long>(position), '\n')) +
           1;
}

std::string_view TrimRightBlanks(std::string_view line) {
    // Only spaces and tabs are stripped, and an all-blank line gives an empty view.
    size_t end = line.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

}  // namespace oxelcheck
