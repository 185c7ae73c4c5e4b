// The question before a run that would repeat what the forum's files already show.
#pragma once

#include <string>

namespace kestrune {

// The question's text for installing (install = true) an installed mod, or uninstalling one
// that is not installed.
std::string RepeatRunQuestionText(bool install);

}  // namespace kestrune
