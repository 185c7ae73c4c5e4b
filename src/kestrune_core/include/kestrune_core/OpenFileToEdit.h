// Opening a step's forum file in the user's text editor, from the manual display.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mod_common/MessageBox.h"
#include "mod_engine/Mod.h"

namespace kestrune {

// One program that could not open the file, and why, in words for the user.
struct LaunchAttempt {
    std::string program;  // e.g. "notepad.exe", or "the desktop's default application"
    std::string reason;   // e.g. "not found"
};

// What became of opening a file: opened by some program, or every failed attempt in order.
struct LaunchResult {
    bool opened = true;
    std::vector<LaunchAttempt> failed;
};

// Opens `file` with `program` (one parameter, unquoted), or with whatever the launcher falls
// back on when `program` can't be started, without waiting for it.
using ProgramLauncher =
    std::function<LaunchResult(const std::string& program, const std::string& file)>;

// The message when nothing could open `target` ("Could not open " + what + ...), naming every
// program tried and why it failed.
std::string CouldNotOpenText(std::string_view what, const std::string& target,
                             const std::vector<LaunchAttempt>& failed);

// Opens `step`'s file (forumFolder + FileToEdit) in `textEditor`. A missing file gives the
// error box of code 2 and nothing else; a file without CR LF line breaks, with an editor whose
// name contains "notepad" in any case, gives the warning of code 18 and is opened all the same.
void OpenFileToEditClick(const std::string& forumFolder, const TStep& step,
                         const std::string& textEditor, const modcommon::MessageBoxFn& box,
                         const ProgramLauncher& launch);

// Starts `program` on `file` if the file still exists; otherwise the warning box of code 2.
// When nothing could open the file, an error box names the file and every program tried with
// its reason: otherwise the click would seem to do nothing.
void OpenFileWithProgram(const std::string& program, const std::string& file,
                         const modcommon::MessageBoxFn& box, const ProgramLauncher& launch);

}  // namespace kestrune
