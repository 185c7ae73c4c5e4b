// The journal of a multi-file commit: written and flushed before the first file is replaced,
// it names every target with its temporary and backup and what each held before and will hold
// after, so that whatever a killed process left can be finished or undone at the next start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mod_common/ContentHash.h"
#include "mod_common/FileSystem.h"

namespace modcommon {

// Every name is relative to a root that the recovery gets from its caller, never from the
// journal, and is acted on without following a symbolic link below that root.
struct JournalEntry {
    size_t root = 0;     // index into Journal::roots
    std::string name;    // the real file replaced, relative to its root: "Sources/Post.pl"
    std::string temp;    // beside the file: the new content waits here until it is renamed over it
    std::string backup;  // beside the file: a second name of the old file; empty when it was new
    std::optional<ContentId> before;  // nothing: the file did not exist
    ContentId after;
};

struct Journal {
    std::string title;  // what the commit was, for messages (e.g. "install YaBB 2.1\Polls.mod")
    bool undo = false;  // the writer decided to roll back: never finish this one
    std::vector<std::string> roots;  // real folders, ending in "/"
    std::vector<JournalEntry> files;
    // What fingerprinted the contents (and sealed the text): every ContentId above is of it.
    HashKind hashes = HashKind::Xxh3;

    std::string PathOf(const JournalEntry& entry) const { return roots[entry.root] + entry.name; }
};

std::string FormatJournal(const Journal& journal);

// The journal in `text`, or nothing with the reason in `whyNot`: torn, truncated, garbage, of
// another version, a name that is not a plain relative one, or a temporary or backup not named
// as our writes name them.
std::optional<Journal> ParseJournal(std::string_view text, std::string& whyNot);

// A name below a root: not empty, no leading "/", no NUL, and no empty, "." or ".." part.
bool IsRelativeName(std::string_view name);

// The hidden sibling names that writes use for temporaries ("tmp") and backups ("bak").
std::string SiblingName(const std::string& target, std::string_view tag);
bool IsSiblingName(const std::string& target, const std::string& candidate, std::string_view tag);
// The same for a bare name `candidate` in the folder of `target`.
bool IsSiblingLeaf(const std::string& target, const std::string& candidate, std::string_view tag);

// Removes the temporaries beside `target`: what a killed write of a single file leaves. With
// `onlyOfEndedWriters`, a temporary whose writing process still runs is left alone.
void RemoveTemporaries(const std::string& target, FileSystem& fs, bool onlyOfEndedWriters);

}  // namespace modcommon
