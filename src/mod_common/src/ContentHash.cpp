#include "mod_common/ContentHash.h"

#include <cstdint>
#include <cstdio>

namespace modcommon {

std::string ContentHash(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

ContentId ContentIdOf(std::string_view bytes) {
    return {bytes.size(), ContentHash(bytes)};
}

}  // namespace modcommon
