// A short fingerprint of a file's bytes, to tell after a crash whether a file holds the old or
// the new content of an interrupted write. Not for defending against a forger.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace modcommon {

// The function that made a fingerprint. Commits hash with XXH3, which runs at memory speed;
// journals left by the version before it were hashed with FNV-1a, and their recovery must
// hash the files the same way to recognise them.
enum class HashKind { Xxh3, Fnv1a };

// 64-bit hash of `bytes` as 16 lower-case hex digits.
std::string ContentHash(std::string_view bytes, HashKind kind = HashKind::Xxh3);

// A file's content as far as a recovery needs to tell it apart: size and ContentHash. Two ids
// made by different functions never compare equal.
struct ContentId {
    uint64_t size = 0;
    std::string hash;
    HashKind kind = HashKind::Xxh3;
    bool operator==(const ContentId&) const = default;
};

ContentId ContentIdOf(std::string_view bytes, HashKind kind = HashKind::Xxh3);

}  // namespace modcommon
