// A hint for a search that fails only because the mod and the forum file spell its
// characters in different bytes: one is UTF-8, the other single-byte.
#pragma once

#include <string>
#include <string_view>

namespace kestrune::cli {

// Error 1: when `searched`, converted from UTF-8 to single-byte or the reverse, occurs in
// `content` as whole lines, which encoding each is and the line where it would match.
// Empty otherwise (and always for plain ASCII, which reads the same in both).
//   EncodingHint("a\r\n\xBB b\r\n", "\xC2\xBB b") ==
//       "hint: the mod's text is UTF-8, the file is single-byte; converted, it would match at "
//       "line 2:\n  2| \xBB b\n"
std::string EncodingHint(std::string_view content, std::string_view searched);

}  // namespace kestrune::cli
