// Finishing or undoing a journaled commit (see CommitFiles) that a killed process or a stopped
// machine left half done. Safe to run at every start, and again after a crash of its own.
#pragma once

#include <string>

#include "mod_common/FileSystem.h"

namespace modcommon {

struct RecoveryResult {
    enum class Outcome {
        Nothing,    // no journal: nothing was interrupted
        Finished,   // every new content was safely on disk: the commit was completed
        Undone,     // it was not: every file has its old content again
        Untrusted,  // the journal can't be trusted; it was kept aside and nothing was touched
        Stuck,      // some file could not be put right; the journal and backups are kept
    };
    Outcome outcome = Outcome::Nothing;
    std::string title;   // the journal's title, when it could be read
    std::string detail;  // Untrusted and Stuck: why, and which files hold what
};

// Looks for the journal at `journalPath` and finishes or undoes its commit. Call it holding the
// lock that every writer of that journal holds (for Kestrune, ProgramFolderLock). Every temporary
// and backup it names is removed afterwards, and the journal last; so are temporaries left by a
// killed write of the journal itself.
RecoveryResult RecoverJournal(const std::string& journalPath, FileSystem& fs = DefaultFileSystem());

}  // namespace modcommon
