// A short fingerprint of a file's bytes, to tell after a crash whether a file holds the old or
// the new content of an interrupted write. Not for defending against a forger.
#pragma once

#include <string>
#include <string_view>

namespace modcommon {

// 64-bit FNV-1a of `bytes` as 16 lower-case hex digits.
std::string ContentHash(std::string_view bytes);

}  // namespace modcommon
