// Crash-safe, all-or-nothing writing of one or several whole files.
//
//   std::vector<modcommon::PendingWrite> files = {{"/forum/YaBB.pl", newText}};
//   if (auto failure = modcommon::WriteFilesAtomically(files)) {
//       report(failure->path, failure->reason);   // no original was changed
//   }
//
// A run that must survive the machine stopping half-way passes a journal as well (see
// CommitFiles): whatever a killed process leaves is then finished or undone by RecoverJournal.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mod_common/ContentHash.h"
#include "mod_common/FileFailure.h"
#include "mod_common/FileIdentity.h"
#include "mod_common/FileSystem.h"

namespace modcommon {

struct PendingWrite {
    PendingWrite() = default;
    PendingWrite(std::string target, std::string content,
                 std::optional<FileIdentity> readAs = std::nullopt,
                 std::optional<ContentId> heldBefore = std::nullopt)
        : path(std::move(target)),
          bytes(std::move(content)),
          expected(std::move(readAs)),
          before(std::move(heldBefore)) {}

    std::string path;   // target; a symlink is written through, and stays a link
    std::string bytes;  // the whole new content
    // When set, the file must still be the one that was read (see ReplaceRefusal), checked
    // before anything is written and again just before it is replaced.
    std::optional<FileIdentity> expected;
    // What the file held when it was read, for the journal; when unset (or without
    // `expected`, which vouches that it is still so) the commit reads the file to find out.
    std::optional<ContentId> before;
    // The permissions of a file that is new; one that exists keeps its own.
    std::optional<mode_t> newMode;
};

// Writes every file to a temporary beside its target, flushes it, gives it the target's
// permissions and owner, and only when all are written renames them over the targets. If any
// step fails, every target keeps its old content (renames already done are rolled back), the
// temporaries are removed, and the failure names the file and the reason.
std::optional<FileFailure> WriteFilesAtomically(const std::vector<PendingWrite>& files,
                                                FileSystem& fs = DefaultFileSystem());

// One file; the same guarantees.
std::optional<FileFailure> WriteFileAtomically(const std::string& path, const std::string& bytes,
                                               FileSystem& fs = DefaultFileSystem());

// Makes the folder and any missing parents, for a first write into it. The failure names the
// folder: "The folder cannot be made (File exists)" when a file stands in its place.
std::optional<FileFailure> MakeFolders(const std::string& folder);

// Where a commit keeps its journal, and what it tells a later recovery.
struct JournalPlace {
    std::string path;                // e.g. program folder + "install.journal"
    std::string title;               // e.g. "install YaBB 2.1\Polls.mod"
    std::vector<std::string> roots;  // the folders every written file lies in; resolved here
};

// WriteFilesAtomically whose switch survives a crash: before the first file is replaced a
// journal naming every target, temporary and backup is flushed to `journal.path`, and it is
// removed last. A commit refuses to start while an earlier journal is still there, and refuses
// a file whose real target (a symbolic link followed) lies outside every root, for a recovery
// only acts below the roots its caller names.
std::optional<FileFailure> CommitFiles(const std::vector<PendingWrite>& files,
                                       const JournalPlace& journal,
                                       FileSystem& fs = DefaultFileSystem());

}  // namespace modcommon
