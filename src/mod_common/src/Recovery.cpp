#include "mod_common/Recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "ConfinedFolder.h"
#include "mod_common/FileSystem.h"
#include "mod_common/Journal.h"
#include "mod_common/ReadFile.h"

namespace modcommon {
namespace {

using Outcome = RecoveryResult::Outcome;

// The journal, when its file may be trusted and its text is whole. Anyone who may write it
// could make a recovery replace or remove files, so only this user (or root) may have.
std::optional<Journal> ReadJournal(const std::string& path, FileSystem& fs, std::string& whyNot) {
    const int fd = fs.Open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0);
    if (fd < 0) {
        whyNot = errno == ELOOP ? std::string("the journal is a symbolic link")
                                : "the journal can't be read: " + ErrnoReason(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) != 0) {
        whyNot = "the journal can't be read: " + ErrnoReason(errno);
    } else if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        whyNot = "the journal belongs to another user";
    } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        whyNot = "the journal may be changed by other users";
    } else if (auto failure = ReadOpenFile(fd, path, text)) {
        whyNot = "the journal can't be read: " + failure->reason;
    }
    fs.Close(fd);
    if (!whyNot.empty()) {
        return std::nullopt;
    }
    return ParseJournal(text, whyNot);
}

std::set<std::string> RealRoots(const std::vector<std::string>& folders, FileSystem& fs) {
    std::set<std::string> roots;
    for (const std::string& folder : folders) {
        if (auto real = RealFolder(folder, fs)) {
            roots.insert(*real);
        }
    }
    return roots;
}

// The other forum's folder, when the journal's roots are its own folder (the program folder a
// commit keeps it in) and one other forum.
std::optional<std::string> OtherForumOf(const Journal& journal, const std::string& journalPath,
                                        const std::set<std::string>& ours, const ForumTest& isForum,
                                        FileSystem& fs) {
    const std::set<std::string> roots(journal.roots.begin(), journal.roots.end());
    const std::string folder = FolderOf(journalPath);
    const std::optional<std::string> home = RealFolder(folder.empty() ? "." : folder, fs);
    if (!isForum || !home || roots == ours || roots.size() != 2 || roots.count(*home) == 0) {
        return std::nullopt;
    }
    const std::string other = *roots.begin() == *home ? *roots.rbegin() : *roots.begin();
    struct stat st {};
    if (RealFolder(other, fs) != other || fs.Stat(other, &st) != 0 || !S_ISDIR(st.st_mode) ||
        !isForum(other)) {
        return std::nullopt;
    }
    return other;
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
    ConfinedFolder* folder = nullptr;
    std::string leaf;
    bool isNew = false;       // the target holds the new content
    bool isOld = false;       // the target holds the old content (or is absent, for a new file)
    bool tempReady = false;   // the temporary holds the whole new content
    bool keepTemp = false;    // the only copy of a new content
    bool keepBackup = false;  // the only copy of an original
};

// One recovery of a journal whose roots are the caller's.
class Recovery {
  public:
    Recovery(const Journal& journal, const std::string& journalPath, FileSystem& fs)
        : m_journal(journal), m_journalPath(journalPath), m_fs(fs) {}

    // Opens the folder of every file; why the journal can't be trusted when one is reached
    // only through a symbolic link or a file.
    std::optional<std::string> OpenFolders() {
        for (const JournalEntry& e : m_journal.files) {
            const std::string& root = m_journal.roots[e.root];
            const std::string parent = FolderOf(e.name);
            auto [at, added] = m_folders.try_emplace(root + parent, nullptr);
            if (added) {
                at->second = std::make_unique<ConfinedFolder>(root, parent, m_fs);
            }
            const int err = at->second->error();
            if (err == ELOOP || err == ENOTDIR) {
                return "the journal names a file whose folder is a symbolic link or a file: " +
                       m_journal.PathOf(e);
            }
            m_states.push_back({at->second.get(), std::string(LeafOf(e.name))});
        }
        return std::nullopt;
    }

    RecoveryResult Run() {
        RecoveryResult result;
        result.title = m_journal.title;
        // A killed commit may not have made the journal's name durable yet. Whatever this
        // recovery flushes must not outlive it: a power cut would leave it unexplained.
        if (m_fs.SyncFolder(JournalFolder()) != 0) {
            result.outcome = Outcome::Stuck;
            result.detail = "The journal " + m_journalPath + " could not be flushed (" +
                            ErrnoReason(errno) + "); the next start tries again.";
            return result;
        }
        bool finishable = !m_journal.undo;
        for (size_t i = 0; i < m_journal.files.size(); ++i) {
            const JournalEntry& e = m_journal.files[i];
            FileState& s = m_states[i];
            const NameState now = Look(s, s.leaf);
            s.isNew = now.Holds(e.after);
            s.isOld = e.before ? now.Holds(*e.before) : now.kind == NameState::Kind::Absent;
            s.tempReady = Look(s, e.temp).Holds(e.after);
            finishable = finishable && (s.isNew || (s.isOld && s.tempReady));
        }
        // What a killed commit wrote may still be in memory only: finished without a flush, a
        // power cut could leave the files empty with no backup left to undo from.
        finishable = finishable && FlushNewContents();
        finishable ? Finish() : Undo();
        FlushFolders(&m_stuck);
        if (!m_stuck.empty()) {
            result.outcome = Outcome::Stuck;
            result.detail =
                m_stuck + "The journal " + m_journalPath + " is kept; the next start tries again.";
            return result;
        }
        RemoveOwnFiles();
        FlushFolders(nullptr);
        m_fs.Unlink(m_journalPath);
        m_fs.SyncFolder(JournalFolder());
        result.outcome = finishable ? Outcome::Finished : Outcome::Undone;
        return result;
    }

  private:
    NameState Look(const FileState& s, const std::string& name) const {
        return s.folder->open() ? s.folder->Look(name, m_journal.hashes)
                                : NameState{NameState::Kind::Other, {}};
    }

    std::string JournalFolder() const {
        const std::string folder = FolderOf(m_journalPath);
        return folder.empty() ? "." : folder;
    }

    // The new contents still to be renamed in, then every folder (the temporaries' and
    // backups' names) made durable first.
    bool FlushNewContents() {
        for (size_t i = 0; i < m_states.size(); ++i) {
            FileState& s = m_states[i];
            if (!s.isNew && s.folder->FlushFile(m_journal.files[i].temp) != 0) {
                return false;
            }
        }
        for (auto& [path, folder] : m_folders) {
            if (folder->FlushNames() != 0) {
                return false;
            }
        }
        return true;
    }

    void Finish() {
        for (size_t i = 0; i < m_states.size(); ++i) {
            const JournalEntry& e = m_journal.files[i];
            FileState& s = m_states[i];
            if (!s.isNew && s.folder->Rename(e.temp, s.leaf) != 0) {
                m_stuck += m_journal.PathOf(e) +
                           " still holds its old content; its new content is in " +
                           s.folder->path() + e.temp + " (" + ErrnoReason(errno) + ").\n";
                s.keepTemp = true;
            }
        }
    }

    void Undo() {
        for (size_t i = 0; i < m_states.size(); ++i) {
            const JournalEntry& e = m_journal.files[i];
            FileState& s = m_states[i];
            const std::string path = m_journal.PathOf(e);
            if (s.isOld) {
                continue;
            }
            if (!s.isNew) {
                m_stuck += path + " holds neither its old nor its new content and was left alone";
                if (!e.backup.empty()) {
                    m_stuck += "; its original is kept in " + s.folder->path() + e.backup;
                    s.keepBackup = true;
                }
                m_stuck += ".\n";
                continue;
            }
            if (!e.before) {
                if (s.folder->Unlink(s.leaf) != 0) {
                    m_stuck += path + " was created and could not be removed (" +
                               ErrnoReason(errno) + ").\n";
                }
            } else if (!Look(s, e.backup).Holds(*e.before)) {
                m_stuck += path + " holds the new content and its original was not found.\n";
            } else if (s.folder->Rename(e.backup, s.leaf) != 0) {
                m_stuck += path + " holds the new content (" + ErrnoReason(errno) +
                           "); its original is kept in " + s.folder->path() + e.backup + ".\n";
                s.keepBackup = true;
            }
        }
    }

    // A temporary goes when it holds the new content or fewer bytes (a write cut short), a
    // backup when it holds the old content; whatever else stands under those names stays.
    void RemoveOwnFiles() {
        for (size_t i = 0; i < m_states.size(); ++i) {
            const JournalEntry& e = m_journal.files[i];
            FileState& s = m_states[i];
            const NameState temp = Look(s, e.temp);
            if (!s.keepTemp && temp.kind == NameState::Kind::File &&
                (temp.content == e.after || temp.content.size < e.after.size)) {
                s.folder->Unlink(e.temp);
            }
            if (!s.keepBackup && e.before && Look(s, e.backup).Holds(*e.before)) {
                s.folder->Unlink(e.backup);
            }
        }
    }

    // A failure goes to `stuck` when the next step relies on the flush.
    void FlushFolders(std::string* stuck) {
        for (auto& [path, folder] : m_folders) {
            if (folder->open() && folder->FlushNames() != 0 && stuck != nullptr) {
                *stuck +=
                    "The folder " + path + " could not be flushed (" + ErrnoReason(errno) + ").\n";
            }
        }
    }

    const Journal& m_journal;
    const std::string& m_journalPath;
    FileSystem& m_fs;
    std::map<std::string, std::unique_ptr<ConfinedFolder>> m_folders;  // by real path
    std::vector<FileState> m_states;                                   // one per journal entry
    std::string m_stuck;
};

RecoveryResult RunOnOtherForum(const Journal& journal, std::string folder) {
    RecoveryResult result;
    result.outcome = Outcome::OtherForum;
    result.title = journal.title;
    result.otherFolder = std::move(folder);
    return result;
}

}  // namespace

RecoveryResult RecoverJournal(const std::string& journalPath,
                              const std::vector<std::string>& trustedRoots, FileSystem& fs,
                              const ForumTest& isForum) {
    RecoveryResult result;
    // A journal only counts once it is in place; the temporaries of one whose writing was cut
    // short go. Whoever writes a journal holds the lock the caller holds, so none is being
    // written now, not even by a live process.
    RemoveTemporaries(journalPath, fs, /*onlyOfEndedWriters=*/false);
    struct stat st {};
    if (fs.Lstat(journalPath, &st) != 0) {
        return result;
    }
    std::string whyNot;
    std::optional<Journal> journal = ReadJournal(journalPath, fs, whyNot);
    if (journal) {
        const std::set<std::string> ours = RealRoots(trustedRoots, fs);
        if (std::set<std::string>(journal->roots.begin(), journal->roots.end()) == ours) {
            Recovery recovery(*journal, journalPath, fs);
            auto unreachable = recovery.OpenFolders();
            if (!unreachable) {
                return recovery.Run();
            }
            whyNot = *unreachable;
        } else if (auto other = OtherForumOf(*journal, journalPath, ours, isForum, fs)) {
            return RunOnOtherForum(*journal, *other);
        } else {
            whyNot = "the journal is of a run on other folders than the ones in use";
        }
    }
    result.outcome = Outcome::Untrusted;
    const std::string aside = KeepAside(journalPath, fs);
    result.detail = whyNot + ". It was kept as " + aside +
                    "; no file was touched. Check the forum's files (kestrune-cli status).";
    return result;
}

std::optional<RecoveryResult> OtherForumRun(const std::string& journalPath,
                                            const std::vector<std::string>& trustedRoots,
                                            const ForumTest& isForum, FileSystem& fs) {
    std::string whyNot;
    std::optional<Journal> journal = ReadJournal(journalPath, fs, whyNot);
    if (!journal) {
        return std::nullopt;
    }
    auto other = OtherForumOf(*journal, journalPath, RealRoots(trustedRoots, fs), isForum, fs);
    if (!other) {
        return std::nullopt;
    }
    return RunOnOtherForum(*journal, *other);
}

}  // namespace modcommon
