// Asking before a run that would put a mod in twice or take out what is not there.
#include "kestrune_viewmodel/RepeatRunQuestion.h"

namespace kestrune {

// Builds the question's text; `install` picks which mismatch between the forum's files and the
// requested run is described, and both wordings offer Ctrl+click on the tick as the way that
// changes no file.
std::string RepeatRunQuestionText(bool install) {
    if (install) {
        return "The forum's files show this mod as installed already: installing it again "
               "would put its lines in twice.\r\n\r\nIf only install.log is behind, Ctrl+click "
               "the tick instead: that marks the mod as installed and changes no file.\r\n\r\n"
               "Do you want to install it anyway?";
    }
    return "The forum's files show this mod as not installed: there is nothing of it to take "
           "out.\r\n\r\nIf only install.log is behind, Ctrl+click the tick instead: that marks "
           "the mod as not installed and changes no file.\r\n\r\nDo you want to uninstall it "
           "anyway?";
}

// Wraps that text in a Yes/No warning box; the caption stays empty, so the box shows the program's
// title.
modcommon::BoxRequest RepeatRunQuestion(bool install) {
    modcommon::BoxRequest request;
    request.kind = modcommon::BoxKind::Warning;
    request.buttons = modcommon::BoxButtons::YesNo;
    request.text = RepeatRunQuestionText(install);
    // No is what Return presses, so a reflex Return refuses the repeat run.
    request.defaultButton = modcommon::BoxAnswer::No;
    return request;
}

}  // namespace kestrune
