// The main window's messages about pages it could not open.
#include "kestrune_viewmodel/WindowMessages.h"

namespace kestrune {

std::string CouldNotOpenPageText(const std::string& page,
                                 const std::vector<LaunchAttempt>& failed) {
    std::string text = "Could not open the web page:\r\n" + page + "\r\n\r\nPrograms tried:";
    for (const LaunchAttempt& attempt : failed) {
        text += "\r\n" + attempt.program + ": " + attempt.reason;
    }
    return text;
}

}  // namespace kestrune
