// The Check tab's run: a document's steps, as they stand, installed on the forum's files in
// memory and then uninstalled again, the way the installer's fast run does it with its
// line-break check on. Nothing on disk is changed.
//
//   std::vector<oxelcheck::CheckRow> rows = oxelcheck::CheckDocument(doc, "/srv/forum/YaBB.pl");
#pragma once

#include <string>
#include <vector>

#include "mod_common/StepCode.h"
#include "oxel_core/Document.h"

namespace oxelcheck {

enum class UninstallResult {
    NotRun,    // the install failed, so there is nothing to take back
    Restored,  // the uninstall worked and the file is back to its original bytes
    Failed,    // the uninstall failed with `uninstallCode`
    Differs,   // every uninstall on the file worked, yet its bytes are not the original's
};

struct CheckRow {
    const oxel::ActionNode* node = nullptr;  // the action node of the step
    int step = 0;                            // from 1, as the status bar counts
    std::string fileToEdit;
    bool unreadable = false;  // a file of the mod could not be read, so no step ran
    modcommon::StepCode code = modcommon::StepCode::Applied;  // the install's
    std::string message;  // the installer's message for `code`, or why a file can't be read
    std::string hint;     // why a search failed (NotFound or PartOfLine)
    UninstallResult uninstall = UninstallResult::NotRun;
    modcommon::StepCode uninstallCode = modcommon::StepCode::Applied;

    bool Installed() const { return !unreadable && code == modcommon::StepCode::Applied; }
    // The install failed, or the uninstall does not give the original bytes back.
    bool HasProblem() const { return !Installed() || uninstall != UninstallResult::Restored; }
    std::vector<std::string> warnings;  // what makes the step fragile
};

// The row's install result as the Check tab shows it: "ok", "error N: <message>", or for an
// unreadable file only the reason.
std::string InstallText(const CheckRow& row);

// The row's uninstall result: "gives the original back", "fails, code N", "the file differs
// from the original", or "-" when there was nothing to take back.
std::string UninstallText(const CheckRow& row);

// One row per step (level-1 node) in document order, on the forum whose main script is
// `forumScriptPath`: its folder holds the files, and its name adapts the top-level script names
// as the installer does. A file that exists but can't be read fails every step on it.
std::vector<CheckRow> CheckDocument(const oxel::Document& doc, const std::string& forumScriptPath);

}  // namespace oxelcheck
