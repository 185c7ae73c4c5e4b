// The main window's own messages about pages it could not open.
#pragma once

#include <string>
#include <vector>

#include "kestrune_core/OpenFileToEdit.h"
#include "mod_common/MessageBox.h"

namespace kestrune {

// No program could open the web page `page`: it names every program tried with its reason,
// as the failure to open a file to edit does.
std::string CouldNotOpenPageText(const std::string& page, const std::vector<LaunchAttempt>& failed);

}  // namespace kestrune
