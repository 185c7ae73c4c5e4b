/*
 * Splits text into lines and maps a byte position to its line number. LineAt finds where one
 * line's content ends and where the next begins, taking CR LF, lone CR or lone LF as one break;
 * SplitLines loops over it. SplitCrLf and SplitLf return views into the caller's text, which must
 * outlive them. JoinLinesCrLf ends every line, the last included, with CR LF.
 */
#include "mod_common/TextLines.h"

#include <algorithm>

namespace modcommon {

LineSpan LineAt(std::string_view text, size_t pos) {
    // A plain loop: find_first_of would call memchr on its two-byte set for every byte.
    size_t brk = pos;
    while (brk < text.size() && text[brk] != '\r' && text[brk] != '\n') {
        ++brk;
    }
    // No break left: end and next both equal the text size, which ends SplitLines's loop.
    if (brk == text.size()) {
        return {pos, brk, brk};
    }
    size_t next = brk + 1;
    if (text[brk] == '\r' && next < text.size() && text[next] == '\n') {
        ++next;
    }
    return {pos, brk, next};
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    // A final break adds no empty line: "a\nb\n" gives "a", "b", and empty text gives no lines.
    for (size_t pos = 0; pos < text.size();) {
        const LineSpan line = LineAt(text, pos);
        lines.emplace_back(text.substr(line.begin, line.end - line.begin));
        pos = line.next;
    }
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// Only CR LF splits; a lone CR or LF stays in the line. The result is never empty: "a\r\n" gives
// "a" and "".
std::vector<std::string_view> SplitCrLf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

std::vector<std::string_view> SplitLf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        const size_t lf = text.find('\n', start);
        std::string_view line =
            text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        // Drops one CR before each LF, and one CR that ends the last line.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (lf == std::string_view::npos) {
            return lines;
        }
        start = lf + 1;
    }
}

size_t LineNumberAt(std::string_view text, size_t position) {
    // Counts LFs before the clamped position, from 1; a lone CR starts no new line here.
    position = std::min(position, text.size());
    return static_cast<size_t>(
               std::count(text.begin(), text.begin() + static_cast<long>(position), '\n')) +
           1;
}

}  // namespace modcommon
