// Helpers shared by the engine tests: joining lines.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace enginetest {

// The lines joined with `lineBreak`, without one after the last.
inline std::string Lines(std::initializer_list<std::string_view> lines,
                         std::string_view lineBreak = "\r\n") {
    std::string out;
    bool first = true;
    for (std::string_view line : lines) {
        if (!first) {
            out.append(lineBreak);
        }
        out.append(line);
        first = false;
    }
    return out;
}

}  // namespace enginetest
