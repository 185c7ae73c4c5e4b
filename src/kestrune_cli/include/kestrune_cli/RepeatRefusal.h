// What the command line says when the installer refuses a run because the forum files already
// show its result, whatever install.log says.
#pragma once

#include <string>

#include "kestrune_cli/CliSession.h"

namespace kestrune::cli {

// Prints the reason and the remedies for mod `name` and returns kExitBadInput.
int RepeatRefusal(CliSession& cli, const std::string& name, bool install);

}  // namespace kestrune::cli
