// Turning the changes of one text file into steps whose searches land where they belong, both
// when the steps are installed in order and when they are uninstalled in order.
//
//   FileSteps steps = StepsForChange(originalBytes, editedBytes);
//   // steps.steps: one action per changed region; steps.left: changes no step can make
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "oxel_core/TItem.h"

namespace oxelcheck {

struct ChangeStep {
    int32_t kind = oxel::kKindReplace;  // oxel::kKindReplace, kKindAddBefore or kKindAddAfter
    std::string searchText;             // lines joined with CR LF
    std::string actionText;
    size_t line = 0;  // first changed line of the original, from 1, for summaries
};

struct FileSteps {
    std::vector<ChangeStep> steps;
    std::vector<std::string> left;  // why a change could not be made by a step, one each
};

// Both texts must be of one line-break style each and the same style (the caller checks).
// Changes that touch the last line of a file without a final line break, that add or remove
// the final line break, or whose lines hold a mod tag, go to `left`; the steps make the rest.
FileSteps StepsForChange(std::string_view original, std::string_view edited);

}  // namespace oxelcheck
