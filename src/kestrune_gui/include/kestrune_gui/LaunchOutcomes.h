// What the platform's launcher reports, in the words the installer's logic takes.
#pragma once

#include "kestrune_core/OpenFileToEdit.h"
#include "platform/Launcher.h"

namespace kestrunegui {

kestrune::LaunchResult ToLaunchResult(const platform::LaunchOutcome& outcome);

}  // namespace kestrunegui
