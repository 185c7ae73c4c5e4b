// Cutting byte strings into lines. Each kind of file says which breaks end its lines; these are
// the rules our files use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace modcommon {

// The line break of every file of ours.
inline constexpr std::string_view kCrLf = "\r\n";

// One line as offsets into the text: [begin, end) without its line break; `next` is where
// the following line begins (the text's size after the last line).
struct LineSpan {
    size_t begin = 0;
    size_t end = 0;
    size_t next = 0;
};

// The line that starts at `pos` (< text.size()). A line ends at CR LF, a lone LF or a lone CR;
// the last line needs no break, and a break at the very end starts no further line.
LineSpan LineAt(std::string_view text, size_t pos);

// Every line by LineAt's rule: "a\r\nb\r\n" and "a\nb" both give {"a", "b"}; empty lines
// inside are kept.
std::vector<std::string> SplitLines(std::string_view text);

// Each line followed by CR LF, the form every file of ours is written in.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// The pieces between CR LF pairs, as text joined with CR LF splits back: "a\r\nb" and
// "a\r\nb\r\n" give {"a", "b"} and {"a", "b", ""}; lone CR and LF are content.
std::vector<std::string_view> SplitCrLf(std::string_view text);

// The lines as an editor numbers them: split at LF, a CR before it dropped; a text ending in
// LF has an empty last line.
std::vector<std::string_view> SplitLf(std::string_view text);

// Line number (from 1) of byte `position` of `text`, counting LFs before it.
size_t LineNumberAt(std::string_view text, size_t position);

}  // namespace modcommon
