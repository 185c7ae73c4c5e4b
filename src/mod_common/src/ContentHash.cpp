/*
 * Fingerprints bytes as their size plus a 64-bit hash, written as sixteen lowercase hex digits,
 * computed by FNV-1a or XXH3 as the kind asks.
 */
#include "mod_common/ContentHash.h"

#include <xxhash.h>

#include <cstdint>
#include <cstdio>

namespace modcommon {
namespace {

uint64_t Fnv1a(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::string ContentHash(std::string_view bytes, HashKind kind) {
    const uint64_t hash =
        kind == HashKind::Fnv1a ? Fnv1a(bytes) : XXH3_64bits(bytes.data(), bytes.size());
    char text[17];
    // Zero padding keeps every hash exactly sixteen characters, the form the journal parser checks
    // with IsHash.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

ContentId ContentIdOf(std::string_view bytes, HashKind kind) {
    return {bytes.size(), ContentHash(bytes, kind), kind};
}

}  // namespace modcommon
