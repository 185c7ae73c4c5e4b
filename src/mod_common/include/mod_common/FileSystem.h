// The file-system calls that writes go through, behind an interface so a test can make any
// single call fail (disk full, permission denied, ...) and check that nothing was lost.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace modcommon {

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Each call mirrors its POSIX namesake: -1 and errno on failure.
    virtual int Open(const std::string& path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    // Flushes everything written to the file system that holds `folder` (syncfs).
    virtual int SyncFileSystem(const std::string& folder);
    // Makes the folder's entries (names created, renamed or removed in it) durable (fsync).
    virtual int SyncFolder(const std::string& folder);
    virtual int Close(int fd);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fchown(int fd, uid_t owner, gid_t group);
    virtual int Stat(const std::string& path, struct stat* st);
    virtual int Lstat(const std::string& path, struct stat* st);
    // readlink into `target`: 0 on success.
    virtual int ReadLink(const std::string& path, std::string& target);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Link(const std::string& from, const std::string& to);
    virtual int Unlink(const std::string& path);
    // realpath into `resolved`: 0 on success.
    virtual int RealPath(const std::string& path, std::string& resolved);

    // The same inside a folder held open as `folder` (openat, renameat, unlinkat), for acting
    // below a folder without following a symbolic link on the way. Fsync flushes a folder's
    // names when given a folder's descriptor.
    virtual int OpenAt(int folder, const std::string& name, int flags, mode_t mode = 0);
    virtual int RenameAt(int fromFolder, const std::string& from, int toFolder,
                         const std::string& to);
    virtual int UnlinkAt(int folder, const std::string& name);
};

// The real file system.
FileSystem& DefaultFileSystem();

// The folder that holds `path` (no trailing "/"): what SyncFolder flushes after a name in it
// changed.
std::string FolderOf(const std::string& path);

// The part of `path` after its last "/": the name of a file in its folder.
std::string_view LeafOf(std::string_view path);

// The folder's real path, every symbolic link and "." or ".." resolved, ending in "/"; nothing
// when it can't be resolved (it does not exist, say).
std::optional<std::string> RealFolder(const std::string& folder,
                                      FileSystem& fs = DefaultFileSystem());

}  // namespace modcommon
