// Finishing or undoing a journaled commit (see CommitFiles) that a killed process or a stopped
// machine left half done. Safe to run at every start, and again after a crash of its own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mod_common/FileSystem.h"

namespace modcommon {

struct RecoveryResult {
    enum class Outcome {
        Nothing,     // no journal: nothing was interrupted
        Finished,    // every new content was safely on disk: the commit was completed
        Undone,      // it was not: every file has its old content again
        Untrusted,   // the journal can't be trusted; it was kept aside and nothing was touched
        Stuck,       // some file could not be put right; the journal and backups are kept
        OtherForum,  // the run was on another forum: left in place for a start there to finish
    };
    Outcome outcome = Outcome::Nothing;
    std::string title;        // the journal's title, when it could be read
    std::string detail;       // Untrusted and Stuck: why, and which files hold what
    std::string otherFolder;  // OtherForum: that forum's real folder, ending in "/"
};

// Tells whether a folder holds a forum, for a journal that names one other than the caller's.
using ForumTest = std::function<bool(const std::string& folder)>;

// Looks for the journal at `journalPath` and finishes or undoes its commit. Call it holding the
// lock that every writer of that journal holds (for Kestrune, ProgramFolderLock).
//
// Only a run of ours is acted on: the journal must be a regular file of this user (or root) that
// no one else may write, and its roots exactly `trustedRoots` (the folders this start works on,
// resolved here). A journal whose roots are its own folder and another folder that `isForum`
// accepts is a run on another forum and stays. Anything else is kept aside untouched.
//
// Every file is reached from its root without following a link, and is replaced or removed
// only when it holds what the journal says. New contents are flushed before they are renamed
// in. Every temporary and backup it names is removed afterwards, and the journal last; so are
// temporaries left by a killed write of the journal itself.
RecoveryResult RecoverJournal(const std::string& journalPath,
                              const std::vector<std::string>& trustedRoots,
                              FileSystem& fs = DefaultFileSystem(), const ForumTest& isForum = {});

// The journal at `journalPath` when it is a run on another forum, as RecoverJournal would
// report it (OtherForum, with its title and that forum's folder); nothing otherwise. Only reads.
std::optional<RecoveryResult> OtherForumRun(const std::string& journalPath,
                                            const std::vector<std::string>& trustedRoots,
                                            const ForumTest& isForum,
                                            FileSystem& fs = DefaultFileSystem());

}  // namespace modcommon
