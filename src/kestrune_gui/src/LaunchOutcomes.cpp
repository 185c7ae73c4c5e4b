// The launcher's outcome as the installer's logic takes it.
#include "kestrune_gui/LaunchOutcomes.h"

#include "platform/DisplayText.h"

namespace kestrunegui {

kestrune::LaunchResult ToLaunchResult(const platform::LaunchOutcome& outcome) {
    kestrune::LaunchResult result{outcome.opened, {}};
    for (const platform::LaunchAttempt& attempt : outcome.failed) {
        result.failed.push_back(
            {platform::PathBytes(attempt.program), attempt.reason.toStdString()});
    }
    return result;
}

}  // namespace kestrunegui
