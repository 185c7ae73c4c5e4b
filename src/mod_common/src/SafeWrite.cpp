#include "mod_common/SafeWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "mod_common/Journal.h"
#include "mod_common/ReadFile.h"

namespace modcommon {
namespace {

struct Slot {
    const PendingWrite* request = nullptr;
    std::string target;       // the real file: a symlink's final target
    std::string temp;         // cleared once it is renamed over the target (or was never made)
    std::string plannedTemp;  // as the journal names it, whatever became of it
    std::string backup;       // second name of the old file, kept until every rename succeeded
    bool existed = false;
    struct stat old {};
    std::optional<ContentId> before;  // journaled commits only
    size_t root = 0;                  // journaled commits: the root the target lies in
    std::string name;                 // and its name below that root
};

// The file the path finally names, so that writing a symlink replaces its target and the
// link itself stays in place.
std::string ResolveTarget(const std::string& path, FileSystem& fs) {
    std::filesystem::path p(path);
    struct stat st {};
    std::string next;
    for (int hops = 0; hops < 40 && fs.Lstat(p.string(), &st) == 0 && S_ISLNK(st.st_mode) &&
                       fs.ReadLink(p.string(), next) == 0;
         ++hops) {
        const std::filesystem::path step(next);
        p = step.is_absolute() ? step : p.parent_path() / step;
    }
    return p.lexically_normal().string();
}

class Commit {
  public:
    // `syncFolders` false leaves the new names to a later flush of the whole file system.
    Commit(const std::vector<PendingWrite>& files, FileSystem& fs, const JournalPlace* journal,
           bool syncFolders = true)
        : m_slots(files.size()),
          m_fs(fs),
          m_place(journal),
          m_syncFolders(syncFolders),
          m_batch(files.size() > 1 || journal != nullptr) {
        for (size_t i = 0; i < files.size(); ++i) {
            m_slots[i].request = &files[i];
        }
    }

    std::optional<FileFailure> Run() {
        if (m_place != nullptr) {
            for (const std::string& root : m_place->roots) {
                auto real = RealFolder(root, m_fs);
                if (real && std::find(m_roots.begin(), m_roots.end(), *real) == m_roots.end()) {
                    m_roots.push_back(*real);
                }
            }
        }
        for (Slot& s : m_slots) {
            if (auto failure = Examine(s)) {
                return failure;
            }
        }
        if (m_place != nullptr) {
            if (auto failure = WriteJournal(false)) {
                return failure;
            }
        }
        for (Slot& s : m_slots) {
            if (auto failure = WriteTemp(s, !m_batch)) {
                return Abandon(std::move(*failure));
            }
        }
        if (m_batch) {
            for (Slot& s : m_slots) {
                if (s.existed && m_fs.Link(s.target, s.backup) != 0) {
                    int err = errno;
                    s.backup.clear();
                    return Abandon({s.request->path, ErrnoReason(err), {}});
                }
            }
            if (auto failure = FlushFileSystems()) {
                return Abandon(std::move(*failure));
            }
        }
        for (size_t i = 0; i < m_slots.size(); ++i) {
            if (auto failure = Switch(m_slots[i])) {
                return RollBack(i, std::move(*failure));
            }
        }
        for (Slot& s : m_slots) {
            RemoveIfNamed(s.backup);
        }
        SyncTargetFolders();
        RemoveJournal();
        return std::nullopt;
    }

  private:
    std::optional<FileFailure> Examine(Slot& s) {
        const std::string& path = s.request->path;
        // One lstat answers for a path that is no link, as most are: whether it is still the
        // file that was read, where it leads, and the mode and owner the new file takes.
        struct stat link {};
        const bool found = m_fs.Lstat(path, &link) == 0;
        if (!found && errno != ENOENT) {
            return FileFailure{path, ErrnoReason(errno), {}};
        }
        if (found && !S_ISLNK(link.st_mode)) {
            if (s.request->expected) {
                if (auto refusal = ReplaceRefusal(link, link, *s.request->expected)) {
                    return FileFailure{path, *refusal, {}};
                }
            }
            s.target = std::filesystem::path(path).lexically_normal().string();
            s.old = link;
        } else {
            if (s.request->expected) {
                if (auto refusal = ReplaceRefusal(path, *s.request->expected, m_fs)) {
                    return FileFailure{path, *refusal, {}};
                }
            }
            s.target = ResolveTarget(path, m_fs);
            if (m_fs.Stat(s.target, &s.old) != 0) {
                if (errno != ENOENT) {
                    return FileFailure{path, ErrnoReason(errno), {}};
                }
                s.old = {};
            }
        }
        if (s.old.st_mode != 0) {
            if (S_ISDIR(s.old.st_mode)) {
                return FileFailure{path, ErrnoReason(EISDIR), {}};
            }
            if ((s.old.st_mode & 0222) == 0) {
                return FileFailure{path, "the file is read-only", {}};
            }
            s.existed = true;
        }
        if (m_place != nullptr) {
            if (auto failure = Confine(s)) {
                return failure;
            }
        }
        s.temp = s.plannedTemp = SiblingName(s.target, "tmp");
        if (s.existed && m_batch) {
            s.backup = SiblingName(s.target, "bak");
        }
        if (m_place != nullptr && s.existed && s.request->before && s.request->expected) {
            s.before = s.request->before;
        } else if (m_place != nullptr && s.existed) {
            std::string old;
            if (auto reason = ReadRegularFile(s.target, old)) {
                return FileFailure{path, reason->reason, {}};
            }
            s.before = ContentIdOf(old);
        }
        return std::nullopt;
    }

    // A recovery finds the file again as root + name, opening one name at a time without
    // following a link: that only works when the name is the real target's, below a real root.
    std::optional<FileFailure> Confine(Slot& s) {
        const std::string folder = FolderOf(s.target);
        // Resolved once per folder: a mod's files mostly share a few, and each resolution
        // reads every part of the path again.
        auto [known, added] = m_realFolders.try_emplace(folder);
        if (added) {
            known->second = RealFolder(folder.empty() ? "." : folder, m_fs);
            if (!known->second) {
                const int err = errno;
                m_realFolders.erase(known);
                return FileFailure{s.request->path, ErrnoReason(err), {}};
            }
        }
        const std::optional<std::string>& real = known->second;
        const std::string target = *real + std::filesystem::path(s.target).filename().string();
        for (size_t i = 0; i < m_roots.size(); ++i) {
            const std::string& root = m_roots[i];
            if (target.compare(0, root.size(), root) == 0 &&
                IsRelativeName(std::string_view(target).substr(root.size()))) {
                s.target = target;
                s.root = i;
                s.name = target.substr(root.size());
                return std::nullopt;
            }
        }
        return FileFailure{s.request->path,
                           "the file is reached through a symbolic link that leads outside the "
                           "forum folder; a run there could not be put right after a crash",
                           {}};
    }

    std::optional<FileFailure> WriteJournal(bool undo) {
        Journal journal;
        journal.title = m_place->title;
        journal.undo = undo;
        journal.roots = m_roots;
        for (const Slot& s : m_slots) {
            journal.files.push_back({s.root, s.name, std::string(LeafOf(s.plannedTemp)),
                                     std::string(LeafOf(s.backup)), s.before,
                                     ContentIdOf(s.request->bytes)});
        }
        if (!undo) {
            struct stat st {};
            if (m_fs.Lstat(m_place->path, &st) == 0) {
                return FileFailure{
                    m_place->path, "an interrupted run has not been finished or undone yet", {}};
            }
        }
        // The journal's bytes are flushed now; its name is made durable by the flush of its
        // file system that comes before the first switch anyway, which saves a flush a run.
        // Whoever may write the journal could make a recovery replace files: ours alone.
        std::vector<PendingWrite> text = {{m_place->path, FormatJournal(journal)}};
        text[0].newMode = 0600;
        auto failure = Commit(text, m_fs, nullptr, /*syncFolders=*/undo).Run();
        if (failure && !undo) {
            RemoveJournal();  // it may have been switched in before the failure
        }
        return failure;
    }

    std::optional<FileFailure> WriteTemp(Slot& s, bool flush) {
        const std::string& path = s.request->path;
        int fd = m_fs.Open(s.temp, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            int err = errno;
            s.temp.clear();  // not ours: never remove what we did not create
            return FileFailure{path, ErrnoReason(err), {}};
        }
        auto fail = [&](int err) {
            m_fs.Close(fd);
            return FileFailure{path, ErrnoReason(err), {}};
        };
        const std::string& bytes = s.request->bytes;
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = m_fs.Write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return fail(errno);
            }
            if (n == 0) {
                return fail(ENOSPC);
            }
            done += static_cast<size_t>(n);
        }
        if (s.existed) {
            if (m_fs.Fchmod(fd, s.old.st_mode & 07777) != 0) {
                return fail(errno);
            }
            // Keep the forum's owner when an administrator runs us as root; a failure to do
            // so only matters to root, who will then own the file.
            [[maybe_unused]] int ignored = m_fs.Fchown(fd, s.old.st_uid, s.old.st_gid);
        } else if (s.request->newMode && m_fs.Fchmod(fd, *s.request->newMode) != 0) {
            return fail(errno);
        }
        if (flush && m_fs.Fsync(fd) != 0) {
            return fail(errno);
        }
        if (m_fs.Close(fd) != 0) {
            return FileFailure{path, ErrnoReason(errno), {}};
        }
        return std::nullopt;
    }

    std::optional<FileFailure> FlushFileSystems() {
        std::vector<std::pair<std::string, const std::string*>> folders;  // folder, file named
        for (const Slot& s : m_slots) {
            folders.emplace_back(FolderOf(s.temp), &s.request->path);
        }
        if (m_place != nullptr) {
            folders.emplace_back(FolderOf(m_place->path), &m_place->path);
        }
        std::set<dev_t> flushed;
        std::set<std::string> seen;
        for (const auto& [folder, named] : folders) {
            if (!seen.insert(folder).second) {
                continue;  // its file system is flushed already
            }
            struct stat st {};
            if (m_fs.Stat(folder.empty() ? "." : folder, &st) == 0 &&
                !flushed.insert(st.st_dev).second) {
                continue;
            }
            if (m_fs.SyncFileSystem(folder) != 0) {
                return FileFailure{*named, ErrnoReason(errno), {}};
            }
        }
        return std::nullopt;
    }

    std::optional<FileFailure> Switch(Slot& s) {
        // The last look before the switch: the file must still be the one that was read.
        if (s.request->expected) {
            if (auto refusal = ReplaceRefusal(s.request->path, *s.request->expected, m_fs)) {
                return FileFailure{s.request->path, *refusal, {}};
            }
        }
        if (m_fs.Rename(s.temp, s.target) != 0) {
            return FileFailure{s.request->path, ErrnoReason(errno), {}};
        }
        s.temp.clear();
        return std::nullopt;
    }

    // Before any file was replaced: nothing to undo, only our own files to remove.
    FileFailure Abandon(FileFailure failure) {
        for (Slot& s : m_slots) {
            RemoveIfNamed(s.temp);
            RemoveIfNamed(s.backup);
        }
        RemoveJournal();
        return failure;
    }

    // The switch of slot `failed` failed: put the ones before it back. An original that can't
    // be put back keeps its backup, and the journal stays for the next start to try again.
    FileFailure RollBack(size_t failed, FileFailure failure) {
        if (m_place != nullptr) {
            WriteJournal(true);  // from here on, a recovery must undo, never finish
        }
        std::string stuck;
        for (size_t j = 0; j < failed; ++j) {
            Slot& done = m_slots[j];
            if (!done.existed) {
                if (m_fs.Unlink(done.target) != 0) {
                    stuck += done.request->path + " was created and could not be removed (" +
                             ErrnoReason(errno) + ").\n";
                }
            } else if (m_fs.Rename(done.backup, done.target) == 0) {
                done.backup.clear();
            } else {
                stuck += done.request->path + " holds the new content (" + ErrnoReason(errno) +
                         "); its original is kept in " + done.backup + ".\n";
                done.temp.clear();
                done.backup.clear();  // the only copy of the original: never removed
            }
        }
        for (Slot& s : m_slots) {
            RemoveIfNamed(s.temp);
            RemoveIfNamed(s.backup);
        }
        SyncTargetFolders();
        if (stuck.empty()) {
            RemoveJournal();
        } else {
            failure.state = stuck;
            if (m_place != nullptr) {
                failure.state += "The journal " + m_place->path +
                                 " is kept; the next start tries again to put them back.\n";
            }
        }
        return failure;
    }

    // Durably: a journal that came back after a power cut would have the next start finish a
    // run that was reported as failed, or see one that succeeded as interrupted.
    void RemoveJournal() {
        if (m_place != nullptr) {
            m_fs.Unlink(m_place->path);
            const std::string folder = FolderOf(m_place->path);
            m_fs.SyncFolder(folder.empty() ? "." : folder);
        }
    }

    void RemoveIfNamed(std::string& path) {
        if (!path.empty()) {
            m_fs.Unlink(path);
            path.clear();
        }
    }

    // Each folder once: a mod that edits many files of one folder would otherwise pay for the
    // same flush again and again.
    void SyncTargetFolders() {
        if (!m_syncFolders) {
            return;
        }
        std::set<std::string> folders;
        for (const Slot& s : m_slots) {
            if (!s.target.empty()) {
                folders.insert(FolderOf(s.target));
            }
        }
        for (const std::string& folder : folders) {
            m_fs.SyncFolder(folder.empty() ? "." : folder);
        }
    }

    std::vector<Slot> m_slots;
    FileSystem& m_fs;
    const JournalPlace* m_place;
    std::vector<std::string> m_roots;  // the journal's roots, resolved
    std::map<std::string, std::optional<std::string>> m_realFolders;  // folder: its real path
    bool m_syncFolders;
    // Many files are flushed together, one commit per file system, where a flush each would
    // cost a commit each; backups, which only a batch needs, must be durable too before the
    // first switch.
    bool m_batch;
};

}  // namespace

std::optional<FileFailure> WriteFilesAtomically(const std::vector<PendingWrite>& files,
                                                FileSystem& fs) {
    return Commit(files, fs, nullptr).Run();
}

std::optional<FileFailure> WriteFileAtomically(const std::string& path, const std::string& bytes,
                                               FileSystem& fs) {
    return WriteFilesAtomically({PendingWrite{path, bytes, std::nullopt}}, fs);
}

std::optional<FileFailure> MakeFolders(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return FileFailure(folder, "The folder cannot be made (" + ec.message() + ")");
    }
    return std::nullopt;
}

std::optional<FileFailure> CommitFiles(const std::vector<PendingWrite>& files,
                                       const JournalPlace& journal, FileSystem& fs) {
    return Commit(files, fs, &journal).Run();
}

}  // namespace modcommon
