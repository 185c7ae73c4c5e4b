#include "oxel_core/UnsavedChanges.h"

namespace oxel {

bool ConfirmUnsavedChanges(const Document& doc, const modcommon::MessageBoxFn& box,
                           const std::function<void()>& save) {
    if (!doc.Modified()) {
        return true;
    }
    const std::string file = doc.CurrentFile().empty() ? "File" : doc.CurrentFile();
    switch (box({modcommon::BoxKind::Information, modcommon::BoxButtons::YesNoCancel,
                 "Confirmation", file + " has changed.\r\nDo you want to save the changes?"})) {
        case modcommon::BoxAnswer::Yes:
            save();
            return !doc.Modified();
        case modcommon::BoxAnswer::No:
            return true;
        default:
            return false;
    }
}

}  // namespace oxel
