/*
 * Turns the user's answer to a message box, shown through the given callback, into what the caller
 * does next. ConfirmUnsavedChanges tells whether the caller may go on past unsaved changes.
 * ConfirmSaveOverReadInPart tells where a partly read document may be saved. An unmodified or
 * fully read document passes without a box.
 */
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
            // After saving, the caller goes on only if the save cleared the modified flag. A
            // failed or cancelled save stops it.
            return !doc.Modified();
        case modcommon::BoxAnswer::No:
            return true;
        default:
            // Cancel, or any other answer, stops the caller.
            return false;
    }
}

SaveTarget ConfirmSaveOverReadInPart(const Document& doc, const modcommon::MessageBoxFn& box) {
    if (!doc.ReadInPart()) {
        return SaveTarget::CurrentFile;
    }
    modcommon::BoxRequest request{
        modcommon::BoxKind::Warning, modcommon::BoxButtons::YesNoCancel, std::string(kProgramTitle),
        doc.CurrentFile() +
            " could be read only in part, and this document holds only what was read.\r\n"
            "Replacing the file with it loses the rest of the file.\r\n\r\n"
            "Replace it anyway? (No saves the document as another file.)"};
    // No is the default, so accepting the box as it stands saves elsewhere instead of cutting the
    // file short.
    request.defaultButton = modcommon::BoxAnswer::No;
    switch (box(request)) {
        case modcommon::BoxAnswer::Yes:
            return SaveTarget::CurrentFile;
        case modcommon::BoxAnswer::No:
            return SaveTarget::OtherFile;
        default:
            return SaveTarget::None;
    }
}

}  // namespace oxel
