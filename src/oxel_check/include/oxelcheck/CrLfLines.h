// A mod's texts and the converted forum buffers are lines joined by CR LF; these split them
// the same way everywhere the editor reasons about lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace oxelcheck {

// The lines of `text` split at CR LF. "a\r\nb" gives {"a", "b"}, "a\r\n" gives {"a", ""}: a
// trailing break leaves an empty last line, as a mod's text means it.
std::vector<std::string_view> SplitCrLf(std::string_view text);

// Line number (from 1) of byte `position` of `text`.
size_t LineNumberAt(std::string_view text, size_t position);

// The bytes with blanks and tabs at the end removed.
std::string_view TrimRightBlanks(std::string_view line);

}  // namespace oxelcheck
