// The changes between an original forum folder and an edited copy of it, as the steps of a new
// mod: one file node per changed text file, one action per changed region, in file order.
//
//   oxelcheck::FolderChanges changes = oxelcheck::CompareFolders("forum/", "forum-edited/");
//   if (!changes.error.empty()) { ... }   // a folder could not be read
#pragma once

#include <string>
#include <vector>

#include "oxel_check/ChangeSteps.h"
#include "oxel_core/Document.h"

namespace oxelcheck {

struct ChangedFile {
    std::string path;  // relative to the forum folder, "/"-separated
    std::vector<ChangeStep> steps;
};

// A change the mod does not make, and why.
struct LeftOut {
    std::string path;
    std::string reason;
};

struct FolderChanges {
    std::vector<ChangedFile> files;  // in path order; only files with at least one step
    std::vector<LeftOut> left;       // added, deleted and binary files, changed line-break
                                     // styles, and regions no step can make
    std::string error;               // a folder that could not be read; nothing else is set
    size_t ActionCount() const;
};

FolderChanges CompareFolders(const std::string& originalFolder, const std::string& editedFolder);

// Fills an empty document with the changes: a file node per file and its actions, as a new
// unsaved document. The texts are the forum's own bytes, so the mod takes the encoding they show
// (plain ASCII leaves it unsettled, single-byte until a forum file tells); the properties given
// (UTF-8, as typed or set) are put in that encoding.
void FillDocument(oxel::Document& doc, const FolderChanges& changes, const std::string& name,
                  const std::string& version, const std::string& author);

// The summary the command prints: a line per file with its actions, then what was left out.
std::string Summary(const FolderChanges& changes);

}  // namespace oxelcheck
