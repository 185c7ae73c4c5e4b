// Opening a step's forum file in the user's text editor.
#include "kestrune_core/OpenFileToEdit.h"

#include <filesystem>
#include <system_error>

#include "mod_common/AsciiText.h"
#include "mod_common/ReadFile.h"
#include "mod_engine/DataFiles.h"
#include "mod_engine/ErrorMessages.h"
#include "mod_engine/LineBreaks.h"

namespace kestrune {
std::string CouldNotOpenText(std::string_view what, const std::string& target,
                             const std::vector<LaunchAttempt>& failed) {
    std::string text =
        "Could not open " + std::string(what) + ":\r\n" + target + "\r\n\r\nPrograms tried:";
    for (const LaunchAttempt& attempt : failed) {
        text += "\r\n" + attempt.program + ": " + attempt.reason;
    }
    return text;
}

void OpenFileToEditClick(const std::string& forumFolder, const TStep& step,
                         const std::string& textEditor, const modcommon::MessageBoxFn& box,
                         const ProgramLauncher& launch) {
    const std::string path = forumFolder + step.FileToEdit;
    // A file outside the forum is not the mod's to edit: it counts as missing.
    if (!ForumFilePath(forumFolder, step.FileToEdit) || !modcommon::IsExistingFile(path)) {
        box({modcommon::BoxKind::Error, modcommon::BoxButtons::Ok, "Error",
             ErrorBoxText(2, {path})});
        return;
    }
    // Notepad joins the lines of a file without CR LF into one, and saving then ruins it.
    std::string bytes;
    modcommon::ReadRegularFile(path, bytes);
    if (!DetectLineBreakStyle(bytes) &&
        modcommon::AsciiLower(textEditor).find("notepad") != std::string::npos) {
        box({modcommon::BoxKind::Warning, modcommon::BoxButtons::Ok, "Warning", ErrorBoxText(18)});
    }
    OpenFileWithProgram(textEditor, path, box, launch);
}

void OpenFileWithProgram(const std::string& program, const std::string& file,
                         const modcommon::MessageBoxFn& box, const ProgramLauncher& launch) {
    if (!modcommon::IsExistingFile(file)) {
        box({modcommon::BoxKind::Warning, modcommon::BoxButtons::Ok, "Warning",
             ErrorBoxText(2, {file})});
        return;
    }
    if (!launch) {
        return;
    }
    const LaunchResult result = launch(program, file);
    if (!result.opened) {
        box({modcommon::BoxKind::Error, modcommon::BoxButtons::Ok, "Error",
             CouldNotOpenText("the file to edit", file, result.failed)});
    }
}

}  // namespace kestrune
