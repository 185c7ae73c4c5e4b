// The edit buffers: in-memory copies of the forum files a mod edits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mod_common/ContentHash.h"
#include "mod_common/FileIdentity.h"
#include "mod_common/FileSystem.h"
#include "mod_common/SafeWrite.h"
#include "mod_engine/Mod.h"

namespace kestrune {

struct TDataFile {
    std::string FileName;         // relative to the forum folder, spelt as the first step spells it
    uint8_t CrLfStyle = 1;        // 1 CR LF, 0 LF; meaningful only with the line-break check on
    std::string Content;          // with the check on, every line break is CR LF
    modcommon::ContentId ReadAs;  // what the file held when it was read
    // Taken before reading: the write-back replaces the file only while it is still this one.
    std::optional<modcommon::FileIdentity> Identity;
};

using DataFileList = std::vector<TDataFile>;

// The path of a step's file to edit: `forumFolder` (ending in "/") followed by `fileToEdit`,
// or nothing when the name would leave the forum folder: an absolute name, or one whose ".."
// parts climb above it. Mods come from strangers; such a file counts as not found (code 2).
//   ForumFilePath("/srv/forum/", "Sources/Post.pl") == "/srv/forum/Sources/Post.pl"
//   ForumFilePath("/srv/forum/", "../../etc/passwd") == std::nullopt
std::optional<std::string> ForumFilePath(const std::string& forumFolder,
                                         const std::string& fileToEdit);

// The distinct files the steps name: compared without regard to case, spelt as the first step
// that names one spells it, in the order of first use.
std::vector<std::string> DistinctFileNames(const TMod& mod);

// One file to edit as a run reads it into `file`. Nothing (and no failure) for a missing file, a
// folder or a name ForumFilePath refuses: steps on it fail with code 2. A file that exists but
// can't be read (or is a pipe or device) is named in the failure.
std::optional<modcommon::FileFailure> LoadDataFile(const std::string& forumFolder,
                                                   const std::string& name, bool linebreakCheck,
                                                   std::optional<TDataFile>& file);

// Loads every distinct file the steps name (names compared without regard to case) that
// exists under `forumFolder` (ending in "/"). Missing files, folders and names that
// ForumFilePath refuses get no buffer. A file that exists but can't be read (or is a pipe or
// device) leaves the list empty and is named in the failure.
std::optional<modcommon::FileFailure> LoadDataFiles(DataFileList& list, const TMod& mod,
                                                    const std::string& forumFolder,
                                                    bool linebreakCheck);

// The line break a buffer's file gets back when it is written with the line-break check on: the
// style the file had when it was read.
std::string_view WrittenLineBreak(const TDataFile& file);

// The bytes a buffer's file gets when it is written back.
std::string WrittenBytes(const TDataFile& file, bool linebreakCheck);

// What writing every buffer back means: each file's path and new bytes, with its own line-break
// style back when the check is on, and the identity it had when it was read.
std::vector<modcommon::PendingWrite> DataFileWrites(const DataFileList& list,
                                                    const std::string& forumFolder,
                                                    bool linebreakCheck);

// DataFileWrites for a run that is done with its buffers: each one's bytes move into its write,
// converted where they lie, so that a commit holds every file once. The buffers are left
// empty, their names and identities kept.
std::vector<modcommon::PendingWrite> MoveDataFileWrites(DataFileList& list,
                                                        const std::string& forumFolder,
                                                        bool linebreakCheck);

// Writes every buffer back, all or nothing (see modcommon::WriteFilesAtomically). A file that
// has gone, was replaced or changed since it was loaded, or became read-only, is not written:
// nothing is written and the failure names it and why.
std::optional<modcommon::FileFailure> WriteDataFiles(
    const DataFileList& list, const std::string& forumFolder, bool linebreakCheck,
    modcommon::FileSystem& fs = modcommon::DefaultFileSystem());

// The release point of a run's buffers.
void FreeDataFiles(DataFileList& list);

// Index of the buffer named exactly `name` (case counts), or -1.
int FindDataFile(const std::string& name, const DataFileList& list);

}  // namespace kestrune
