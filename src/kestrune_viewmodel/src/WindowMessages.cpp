// The main window's messages about pages it could not open and dropped mod files.
#include "kestrune_viewmodel/WindowMessages.h"

namespace kestrune {

std::string CouldNotOpenPageText(const std::string& page,
                                 const std::vector<LaunchAttempt>& failed) {
    return CouldNotOpenText("the web page", page, failed);
}

modcommon::BoxRequest ReplaceModQuestion(const std::string& there, const std::string& dropped,
                                         bool recorded) {
    modcommon::BoxRequest request;
    request.kind = modcommon::BoxKind::Warning;
    request.buttons = modcommon::BoxButtons::YesNo;
    request.defaultButton = modcommon::BoxAnswer::No;
    request.text =
        "The mod folder already holds a different file of this name:\r\n" + there + "\r\n\r\n";
    if (recorded) {
        // Uninstalling goes by the file in the folder, whatever put the mod in.
        request.text +=
            "install.log records this mod as installed: uninstalling it would then take out "
            "what the new file puts in, not what the old one did.\r\n\r\n";
    }
    request.text += "Do you want to replace it with\r\n" + dropped + "?";
    return request;
}

}  // namespace kestrune
