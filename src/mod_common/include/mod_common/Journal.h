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

struct JournalEntry {
    std::string path;    // as the writer named it, inside one of the journal's roots
    std::string target;  // the real file replaced (a symlink's final target)
    std::string temp;    // the new content waits here until it is renamed over the target
    std::string backup;  // a second name of the old file; empty when the target was new
    std::optional<ContentId> before;  // nothing: the target did not exist
    ContentId after;
};

struct Journal {
    std::string title;  // what the commit was, for messages (e.g. "install YaBB 2.1\Polls.mod")
    bool undo = false;  // the writer decided to roll back: never finish this one
    std::vector<std::string> roots;  // folders (ending in "/") every path must lie in
    std::vector<JournalEntry> files;
};

std::string FormatJournal(const Journal& journal);

// The journal in `text`, or nothing with the reason in `whyNot`: torn, truncated, garbage, a
// path outside the roots, or a temporary or backup not named as our writes name them.
std::optional<Journal> ParseJournal(std::string_view text, std::string& whyNot);

// The hidden sibling names that writes use for temporaries ("tmp") and backups ("bak").
std::string SiblingName(const std::string& target, std::string_view tag);
bool IsSiblingName(const std::string& target, const std::string& candidate, std::string_view tag);

// Removes the temporaries beside `target`: what a killed write of a single file leaves. With
// `onlyOfEndedWriters`, a temporary whose writing process still runs is left alone.
void RemoveTemporaries(const std::string& target, FileSystem& fs, bool onlyOfEndedWriters);

}  // namespace modcommon
