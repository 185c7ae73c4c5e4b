// Asking before a run that would put a mod in twice or take out what is not there.
#include "kestrune_viewmodel/RepeatRunQuestion.h"

namespace kestrune {

std::string RepeatRunQuestionText(bool install) {
    if (install) {
        return "The forum's files show this mod as installed already: installing it again "
               "would put its lines in twice.\r\n\r\nDo you want to install it anyway?";
    }
    return "The forum's files show this mod as not installed: there is nothing of it to take "
           "out.\r\n\r\nDo you want to uninstall it anyway?";
}

}  // namespace kestrune
