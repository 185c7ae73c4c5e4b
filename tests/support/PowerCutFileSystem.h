// A file system that loses power after its k-th operation: every later call fails, and once
// RestoreDurableState has run the watched folders hold only what had been flushed, as a machine
// would find them after a power cut: names created, renamed or removed survive only when their
// folder (or the whole file system) was synced, and a file's bytes only when it was fsynced.
// Its flushes only note what became durable: the tests never wait on the real disk.
//
// Without RestoreDurableState the same stop is a killed process: what it wrote stays, in memory
// only until flushed. The start after the kill continues on that disk with
// PowerCutFileSystem(killed, cutAfter), which knows what the killed one never flushed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "mod_common/FileSystem.h"

namespace testsupport {

class PowerCutFileSystem final : public modcommon::FileSystem {
  public:
    // Whatever is in `folders` (and below) now counts as durable. `cutAfter` < 0: never.
    PowerCutFileSystem(std::vector<std::string> folders, int cutAfter);
    // The same disk after the process that used `killed` died: only what it flushed is durable.
    PowerCutFileSystem(const PowerCutFileSystem& killed, int cutAfter);

    // Operations that change or flush something, counted so far.
    int operations() const { return m_operations; }
    bool powerLost() const { return m_cutAfter >= 0 && m_operations >= m_cutAfter; }

    // Rewrites the watched folders to their durable state.
    void RestoreDurableState();

    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Write(int fd, const void* data, size_t size) override;
    int Fsync(int fd) override;
    int SyncFileSystem(const std::string& folder) override;
    int SyncFolder(const std::string& folder) override;
    int Close(int fd) override;
    int Fchmod(int fd, mode_t mode) override;
    int Fchown(int fd, uid_t owner, gid_t group) override;
    int Stat(const std::string& path, struct stat* st) override;
    int Lstat(const std::string& path, struct stat* st) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Link(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int OpenAt(int folder, const std::string& name, int flags, mode_t mode) override;
    int RenameAt(int fromFolder, const std::string& from, int toFolder,
                 const std::string& to) override;
    int UnlinkAt(int folder, const std::string& name) override;

  private:
    bool Operate();  // false once the power is gone
    int IdOf(ino_t inode);
    std::vector<std::string> WatchedFiles(const std::string& folder, bool recursive) const;
    void SyncNames(const std::string& named, bool recursive);
    void SyncData(int id, const std::string& path);

    std::vector<std::string> m_folders;
    int m_cutAfter;
    int m_operations = 0;
    int m_nextId = 1;
    std::map<ino_t, int> m_idOfInode;           // the file each inode holds now
    std::map<std::string, int> m_durableNames;  // path -> file
    std::map<int, std::string> m_durableData;   // file -> bytes
};

}  // namespace testsupport
