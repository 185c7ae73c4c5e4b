// A short fingerprint of a file's bytes, to tell after a crash whether a file holds the old or
// the new content of an interrupted write. Not for defending against a forger.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace modcommon {

// 64-bit FNV-1a of `bytes` as 16 lower-case hex digits.
std::string ContentHash(std::string_view bytes);

// A file's content as far as a recovery needs to tell it apart: size and ContentHash.
struct ContentId {
    uint64_t size = 0;
    std::string hash;
    bool operator==(const ContentId&) const = default;
};

ContentId ContentIdOf(std::string_view bytes);

}  // namespace modcommon
