// How applying one step of a mod ended.
#pragma once

namespace modcommon {

// The values are the installer's message numbers: its log and boxes show a failure as
// "ERR(N)", and its message texts are looked up by N.
enum class StepCode : int {
    Applied = 0,
    NotFound = 1,      // the text searched for is not in the file
    NoFile = 2,        // the file to edit does not exist (or the step does not)
    EmptySearch = 10,  // the text to find is empty (uninstalling: the action text)
    EmptyAction = 11,  // the text to put in is empty (uninstalling: the search text)
    PartOfLine = 12,   // the text stands in the file only as part of a line
    ReadOnly = 17,     // the file to edit can't be written
};

constexpr int MessageNumber(StepCode code) {
    return static_cast<int>(code);
}

// The file is there but the text is not, at all or not as whole lines: the failures a hint
// about the nearest text can explain.
constexpr bool IsSearchFailure(StepCode code) {
    return code == StepCode::NotFound || code == StepCode::PartOfLine;
}

}  // namespace modcommon
