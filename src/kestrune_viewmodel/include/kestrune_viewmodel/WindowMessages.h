// The main window's own messages about pages it could not open and files dropped on its list.
#pragma once

#include <string>
#include <vector>

#include "kestrune_core/OpenFileToEdit.h"
#include "mod_common/MessageBox.h"

namespace kestrune {

// No program could open the web page `page`: it names every program tried with its reason,
// as the failure to open a file to edit does.
std::string CouldNotOpenPageText(const std::string& page, const std::vector<LaunchAttempt>& failed);

// A dropped mod file `dropped` whose name a different file `there` already has in the mod
// folder: replace it? A warning with Yes and No, No the default: the file there is lost on Yes.
// `recorded`: install.log records that mod as installed.
modcommon::BoxRequest ReplaceModQuestion(const std::string& there, const std::string& dropped,
                                         bool recorded);

}  // namespace kestrune
