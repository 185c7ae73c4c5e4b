// What the Check tab tells an author about one step besides its result: why a failing search
// failed, and what makes a working one fragile. All on the buffer as the steps before it left
// it, with CR LF line breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mod_common/StepCode.h"

namespace oxelcheck {

// Whole-line occurrences of the non-empty `search` in `content`, counted up to `limit`, with
// the byte position of the first (npos when there is none). The engine takes the first.
struct WholeLineCount {
    size_t count = 0;
    size_t first = std::string_view::npos;
};
WholeLineCount CountWholeLines(std::string_view content, std::string_view search, size_t limit = 2);

// For a search that failed with NotFound or PartOfLine (only part of a line): the line where it
// stands in part, or the file line nearest to its first missing line, or that the mod's text and
// the file are in different encodings.
std::string FailureHint(std::string_view content, std::string_view search,
                        modcommon::StepCode code);

inline constexpr const char* kEndsInEmptyLineWarning =
    "The search text ends in an empty line that the file doesn't have there.";

// The search text ends in an empty line, and without it stands in `content` as whole lines: the
// file has another line there, or its end.
bool EndsInEmptyLine(std::string_view content, std::string_view search);

// The warnings for a step that searches `search` in `content`:
//   - it stands as whole lines more than once (the first is taken), unless `placeProven`: the
//     steps were shown to land where they belong;
//   - it ends in an empty line the file doesn't have there;
//   - a line of it differs from a file line only in trailing blanks.
std::vector<std::string> FragileStepWarnings(std::string_view content, std::string_view search,
                                             bool placeProven = false);

}  // namespace oxelcheck
