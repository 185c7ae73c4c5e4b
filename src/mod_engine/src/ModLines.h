// Finding tags in a line of a mod without regard to case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrune::modlines {

// Bit g is set when `line` contains the opening tag of block g (ModTags[2g]) in any case.
uint16_t OpeningTagsIn(std::string_view line);

// Position of the first occurrence of `tag` (lower case) in `line`, letters compared without
// regard to case; npos when absent.
size_t FindTag(std::string_view line, std::string_view tag);

}  // namespace kestrune::modlines
