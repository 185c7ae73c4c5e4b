// The changes between an original forum folder and an edited copy of it, as the steps of a new
// mod: one file node per changed text file, one action per changed region, in file order.
//
//   oxelcheck::FolderChanges changes = oxelcheck::CompareFolders("forum/", "forum-edited/");
//   if (!changes.error.empty()) { ... }   // a folder could not be read
#pragma once

#include <optional>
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

// A property given for the new mod that the encoding its changes show can't hold.
struct PropertyNotHeld {
    oxel::Property property;
    std::string character;  // the first one that can't be held, as UTF-8
    // The changed files' bytes are single-byte; else they are plain ASCII, and the mod is
    // single-byte only until something shows otherwise.
    bool shownByForum = false;
};

// The first of the given properties (UTF-8, as typed or set; Id, Version, Author) that the
// mod's encoding can't hold: the window asks before it makes the mod UTF-8, the command line
// refuses.
std::optional<PropertyNotHeld> FirstPropertyNotHeld(const FolderChanges& changes,
                                                    const std::string& name,
                                                    const std::string& version,
                                                    const std::string& author);

// Fills an empty document with the changes: a file node per file and its actions, as a new
// unsaved document. The texts are the forum's own bytes, so the mod takes the encoding they show
// (plain ASCII leaves it unsettled, single-byte until a forum file tells); the properties given
// (UTF-8, as typed or set) are put in that encoding. When it can't hold one of them (see
// FirstPropertyNotHeld; the author was asked), the whole mod becomes UTF-8.
void FillDocument(oxel::Document& doc, const FolderChanges& changes, const std::string& name,
                  const std::string& version, const std::string& author);

// The summary the command prints: a line per file with its actions, then what was left out.
std::string Summary(const FolderChanges& changes);

}  // namespace oxelcheck
