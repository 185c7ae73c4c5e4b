// The Check tab's run: a document's steps, as they stand, installed on the forum's files in
// memory and then uninstalled again, the way the installer's fast run does it with its
// line-break check on. Nothing on disk is changed.
//
//   std::vector<oxelcheck::CheckRow> rows = oxelcheck::CheckDocument(doc, "/srv/forum/YaBB.pl");
#pragma once

#include <string>
#include <vector>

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
    int code = 0;  // the install's code: 0 ok, the installer's error code, or -1: unreadable file
    std::string message;  // the installer's message for `code`
    std::string hint;     // why a search failed (codes 1 and 12)
    UninstallResult uninstall = UninstallResult::NotRun;
    int uninstallCode = 0;
    std::vector<std::string> warnings;  // what makes the step fragile
};

// One row per step (level-1 node) in document order, on the forum whose main script is
// `forumScriptPath`: its folder holds the files, and its name adapts the top-level script names
// as the installer does. A file that exists but can't be read fails every step on it.
std::vector<CheckRow> CheckDocument(const oxel::Document& doc, const std::string& forumScriptPath);

// The folder of the forum's main script, with a trailing "/"; empty when no script is set.
std::string ForumFolderOf(const std::string& forumScriptPath);

}  // namespace oxelcheck
