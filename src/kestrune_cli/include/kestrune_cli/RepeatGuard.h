// The guard against installing a mod twice, or uninstalling one that is not there, judged by
// the forum files whatever install.log says.
#pragma once

#include <optional>

#include "kestrune_cli/CliSession.h"

namespace kestrune::cli {

// Before a run of listed mod `item`: returns kExitBadInput, with the reason and the remedy
// printed, when the files already show what the run would make of them. With --force it lets
// the run go.
std::optional<int> GuardAgainstRepeat(CliSession& cli, int item, const TMod& mod, bool install);

}  // namespace kestrune::cli
