// The question before a run that would repeat what the forum's files already show.
#pragma once

#include <string>

#include "mod_common/MessageBox.h"

namespace kestrune {

// The question's text for installing (install = true) an installed mod, or uninstalling one
// that is not installed.
std::string RepeatRunQuestionText(bool install);

// The whole question: a warning, Yes and No, with No the default, since Yes would put the mod's
// lines in a second time (or take out lines that are not the mod's).
modcommon::BoxRequest RepeatRunQuestion(bool install);

}  // namespace kestrune
