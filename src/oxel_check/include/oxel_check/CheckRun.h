// The check: a mod's bytes as Save writes them, read by the installer's reader, installed on a
// forum's files in memory and then uninstalled again, the way the installer's fast run does it
// with its line-break check on. Nothing on disk is changed. The Check tab and `oxel --check`
// both show its report.
//
//   oxelcheck::CheckReport report = oxelcheck::CheckDocument(doc, "/srv/forum/YaBB.pl");
//   if (!report.Passes()) ...   // a step does not install, or uninstalling leaves other bytes
#pragma once

#include <string>
#include <vector>

#include "mod_common/StepCode.h"
#include "oxel_core/Document.h"

namespace oxelcheck {

enum class UninstallResult {
    NotRun,    // the install failed, so there is nothing to take back
    Restored,  // taking it out gives back the bytes it changed
    Failed,    // taking it out fails with `uninstallCode`
    Differs,   // taking it out works, yet leaves other bytes than the original (see `cause`)
};

struct CheckRow {
    const oxel::ActionNode* node = nullptr;  // the tree's action of the step; null when none
    int step = 0;  // the installer's number, from 1; 0 for an action the installer doesn't read
    std::string fileToEdit;
    bool unreadable = false;  // a file of the mod could not be read, so no step ran
    // The installer reads this step otherwise than the tree holds it, or not at all; says how.
    std::string reading;
    bool notRead = false;  // the tree's action is no step of the installer's
    modcommon::StepCode code = modcommon::StepCode::Applied;  // the install's
    std::string message;  // the installer's message for `code`, or why a file can't be read
    std::string hint;     // why a search failed (NotFound or PartOfLine)
    UninstallResult uninstall = UninstallResult::NotRun;
    modcommon::StepCode uninstallCode = modcommon::StepCode::Applied;
    size_t uninstallLine = 0;           // where taking it out lands, from 1, when that is the fault
    std::string cause;                  // why taking it out does not give the original back
    std::vector<std::string> warnings;  // what can still go wrong with a step that works

    bool Installed() const {
        return !unreadable && !notRead && code == modcommon::StepCode::Applied;
    }
    bool Restores() const { return uninstall == UninstallResult::Restored; }
    // The install failed, the uninstall does not give the original bytes back, or the installer
    // reads the step otherwise than the author wrote it.
    bool HasProblem() const { return !Installed() || !Restores() || !reading.empty(); }
};

struct CheckReport {
    std::string script;  // the forum's main script checked against
    // The forum's main script is missing: nothing was run and there are no rows.
    std::string forumMissing;
    // The installer refuses the mod for a fault of its reading (the reader's message); every row
    // counts as not installing.
    std::string parseFault;
    std::vector<CheckRow> rows;

    // Every step the installer reads installs, and taking them out gives back the original bytes:
    // what a real install and uninstall would show.
    bool Passes() const;
};

// The row's install result as the Check tab shows it: "ok", "error N: <message>", or for an
// unreadable file only the reason.
std::string InstallText(const CheckRow& row);

// The row's uninstall result: "gives the original back", "fails, code N", "lands at line N",
// "the file differs from the original", or "-" when there was nothing to take back.
std::string UninstallText(const CheckRow& row);

// Everything wrong with the row in one text: the reading, the failed install and the hint, and
// the uninstall's cause; empty for a step that works.
std::string CauseText(const CheckRow& row);

// The main script of the forum in `folder`: one of the name of `usualScript` (the settings'),
// YaBB.pl, YaBB.cgi or index.php that is there, in that order; the first of them when none is.
std::string ForumScriptIn(const std::string& folder, const std::string& usualScript);

// The document as Save would write it, checked on the forum whose main script is
// `forumScriptPath`: its folder holds the files, and its name adapts the top-level script names
// as the installer does. One row per step the installer reads, each with the tree's action it
// comes from. `editedFolder`, when given, is the edited copy the mod was made from: a file that
// the steps turn into that copy's bytes shows that they land where they belong.
CheckReport CheckDocument(const oxel::Document& doc, const std::string& forumScriptPath,
                          const std::string& editedFolder = {});

// The same on a mod's bytes (`modPath` names it in messages); `tree` is the editor's reading of
// those bytes, compared with the installer's.
CheckReport CheckModBytes(const std::string& modBytes, const std::string& modPath,
                          const oxel::Document& tree, const std::string& forumScriptPath,
                          const std::string& editedFolder = {});

}  // namespace oxelcheck
