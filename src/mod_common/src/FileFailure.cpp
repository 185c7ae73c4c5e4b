/*
 * Turns an errno value into the system's text for it, and joins a message, the failing path and
 * its reason into one text, each part on its own line with the break the caller gives.
 */
#include "mod_common/FileFailure.h"

#include <cstring>

namespace modcommon {

std::string ErrnoReason(int err) {
    return std::strerror(err);
}

std::string FailureText(std::string_view what, const FileFailure& failure,
                        std::string_view lineBreak) {
    std::string text(what);
    text.append(lineBreak).append(failure.path).append(lineBreak).append(failure.reason);
    return text;
}

}  // namespace modcommon
