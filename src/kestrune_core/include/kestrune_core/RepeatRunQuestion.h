// The question before a run that would repeat what the forum's files already show.
#pragma once

#include <string>

#include "mod_common/MessageBox.h"
#include "mod_engine/Mod.h"

namespace kestrune {

// The question's text for installing (install = true) an installed mod, or uninstalling one
// that is not installed.
std::string RepeatRunQuestionText(bool install);

// Judges `mod` on the files under `forumFolder`; when the run would repeat their state, asks
// through `box` (Yes and No) and returns the answer as true for Yes. Any other state: true,
// without asking.
bool ConfirmRunOverFiles(const TMod& mod, const std::string& forumFolder, bool linebreakCheck,
                         bool install, const modcommon::MessageBoxFn& box);

}  // namespace kestrune
