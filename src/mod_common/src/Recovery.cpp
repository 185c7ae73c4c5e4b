#include "mod_common/Recovery.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "mod_common/Journal.h"
#include "mod_common/ReadFile.h"
#include "mod_common/SafeWrite.h"

namespace modcommon {
namespace {

using Outcome = RecoveryResult::Outcome;

// What a file holds now, as the journal can tell: nothing when it is absent or unreadable.
std::optional<ContentId> Holds(const std::string& path) {
    std::string bytes;
    if (ReadRegularFile(path, bytes)) {
        return std::nullopt;
    }
    return ContentIdOf(bytes);
}

// The journal moved out of the way under a name of its own, so that it is reported once and
// kept for whoever wants to look at it.
std::string KeepAside(const std::string& journalPath, FileSystem& fs) {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = journalPath + ".untrusted-" + std::to_string(n);
        struct stat st {};
        if (fs.Lstat(aside, &st) != 0 && errno == ENOENT && fs.Rename(journalPath, aside) == 0) {
            fs.SyncFolder(FolderOf(journalPath));
            return aside;
        }
    }
    return journalPath;
}

struct FileState {
    bool isNew = false;      // the target holds the new content
    bool isOld = false;      // the target holds the old content (or is absent, for a new file)
    bool tempReady = false;  // the temporary holds the whole new content
};

}  // namespace

RecoveryResult RecoverJournal(const std::string& journalPath, FileSystem& fs) {
    RecoveryResult result;
    // A journal only counts once it is in place; the temporaries of one whose writing was cut
    // short go. Whoever writes a journal holds the lock the caller holds, so none is being
    // written now, not even by a live process.
    RemoveTemporaries(journalPath, fs, /*onlyOfEndedWriters=*/false);
    std::string text;
    struct stat st {};
    if (fs.Lstat(journalPath, &st) != 0) {
        return result;
    }
    std::string whyNot;
    std::optional<Journal> journal;
    if (auto reason = ReadRegularFile(journalPath, text)) {
        whyNot = "the journal can't be read: " + reason->reason;
    } else {
        journal = ParseJournal(text, whyNot);
    }
    if (!journal) {
        result.outcome = Outcome::Untrusted;
        const std::string aside = KeepAside(journalPath, fs);
        result.detail = whyNot + ". It was kept as " + aside +
                        "; no file was touched. Check the forum's files (kestrune-cli status).";
        return result;
    }
    result.title = journal->title;

    std::vector<FileState> states;
    bool finishable = !journal->undo;
    for (const JournalEntry& e : journal->files) {
        FileState s;
        const std::optional<ContentId> now = Holds(e.target);
        s.isNew = now && *now == e.after;
        s.isOld = e.before ? (now && *now == *e.before) : !now;
        s.tempReady = Holds(e.temp) == std::optional<ContentId>(e.after);
        finishable = finishable && (s.isNew || (s.isOld && s.tempReady));
        states.push_back(s);
    }

    std::string stuck;
    std::set<std::string> folders;
    std::set<std::string> keep;  // the only copies of originals
    for (size_t i = 0; i < journal->files.size(); ++i) {
        const JournalEntry& e = journal->files[i];
        const FileState& s = states[i];
        folders.insert(FolderOf(e.target));
        if (finishable) {
            if (!s.isNew && fs.Rename(e.temp, e.target) != 0) {
                stuck += e.path + " still holds its old content; its new content is in " + e.temp +
                         " (" + std::strerror(errno) + ").\n";
                keep.insert(e.temp);
            }
            continue;
        }
        if (s.isOld) {
            continue;
        }
        if (!s.isNew) {
            stuck += e.path + " holds neither its old nor its new content and was left alone";
            if (!e.backup.empty()) {
                stuck += "; its original is kept in " + e.backup;
                keep.insert(e.backup);
            }
            stuck += ".\n";
            continue;
        }
        if (!e.before) {
            if (fs.Unlink(e.target) != 0) {
                stuck += e.path + " was created and could not be removed (" + std::strerror(errno) +
                         ").\n";
            }
        } else if (Holds(e.backup) != e.before) {
            stuck += e.path + " holds the new content and its original was not found.\n";
        } else if (fs.Rename(e.backup, e.target) != 0) {
            stuck += e.path + " holds the new content (" + std::strerror(errno) +
                     "); its original is kept in " + e.backup + ".\n";
            keep.insert(e.backup);
        }
    }
    for (const std::string& folder : folders) {
        fs.SyncFolder(folder);
    }
    if (!stuck.empty()) {
        result.outcome = Outcome::Stuck;
        result.detail =
            stuck + "The journal " + journalPath + " is kept; the next start tries again.";
        return result;
    }
    for (const JournalEntry& e : journal->files) {
        for (const std::string* own : {&e.temp, &e.backup}) {
            if (!own->empty() && keep.count(*own) == 0) {
                fs.Unlink(*own);
            }
        }
    }
    for (const std::string& folder : folders) {
        fs.SyncFolder(folder);
    }
    fs.Unlink(journalPath);
    fs.SyncFolder(FolderOf(journalPath));
    result.outcome = finishable ? Outcome::Finished : Outcome::Undone;
    return result;
}

}  // namespace modcommon
