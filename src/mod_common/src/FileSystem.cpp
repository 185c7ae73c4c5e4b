/*
 * Wraps the system calls the file code makes in one FileSystem class, so callers go through an
 * object; DefaultFileSystem gives one shared instance. Every open adds O_CLOEXEC, so descriptors
 * are not inherited by programs this process starts. The helpers at the end split a path into
 * folder and leaf, and resolve a folder to its real path ending in "/".
 */
#include "mod_common/FileSystem.h"

#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace modcommon {

int FileSystem::Open(const std::string& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags | O_CLOEXEC, mode);
}
ssize_t FileSystem::Write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}
int FileSystem::Fsync(int fd) {
    return ::fsync(fd);
}
int FileSystem::SyncFileSystem(const std::string& folder) {
    // An empty folder means the current one. syncfs flushes the whole file system holding the
    // folder, not just the folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    int result = ::syncfs(fd);
    // errno is kept across close so the caller sees why syncfs failed.
    int err = errno;
    ::close(fd);
    errno = err;
    return result;
}
int FileSystem::SyncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    int result = ::fsync(fd);
    int err = errno;
    ::close(fd);
    errno = err;
    return result;
}
int FileSystem::Close(int fd) {
    return ::close(fd);
}
int FileSystem::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
int FileSystem::Fchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}
int FileSystem::Lstat(const std::string& path, struct stat* st) {
    return ::lstat(path.c_str(), st);
}
int FileSystem::ReadLink(const std::string& path, std::string& target) {
    char buffer[PATH_MAX];
    // readlink adds no NUL, so the count it returns sets the length of the target.
    ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (n < 0) {
        return -1;
    }
    target.assign(buffer, static_cast<size_t>(n));
    return 0;
}
int FileSystem::Stat(const std::string& path, struct stat* st) {
    return ::stat(path.c_str(), st);
}
int FileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}
int FileSystem::Link(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str());
}
int FileSystem::Unlink(const std::string& path) {
    return ::unlink(path.c_str());
}
int FileSystem::RealPath(const std::string& path, std::string& resolved) {
    // Given a null buffer, realpath allocates the result, which is freed here once copied.
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        return -1;
    }
    resolved = real;
    std::free(real);
    return 0;
}
int FileSystem::OpenAt(int folder, const std::string& name, int flags, mode_t mode) {
    return ::openat(folder, name.c_str(), flags | O_CLOEXEC, mode);
}
int FileSystem::RenameAt(int fromFolder, const std::string& from, int toFolder,
                         const std::string& to) {
    return ::renameat(fromFolder, from.c_str(), toFolder, to.c_str());
}
int FileSystem::UnlinkAt(int folder, const std::string& name) {
    // With flag 0, only a non-folder name is removed; a folder makes the call fail.
    return ::unlinkat(folder, name.c_str(), 0);
}

FileSystem& DefaultFileSystem() {
    // The function-local static is built once, on first use.
    static FileSystem fs;
    return fs;
}

std::string FolderOf(const std::string& path) {
    // The result has no trailing separator: "/a/b.txt" gives "/a", and a bare "b.txt" gives "".
    return std::filesystem::path(path).parent_path().string();
}

std::string_view LeafOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    // A path without a slash is its own leaf.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> RealFolder(const std::string& folder, FileSystem& fs) {
    std::string real;
    if (folder.empty() || fs.RealPath(folder, real) != 0) {
        return std::nullopt;
    }
    // The slash is added only when missing, so "/srv/forum" becomes "/srv/forum/" while "/" stays
    // "/".
    if (real.back() != '/') {
        real += '/';
    }
    return real;
}

}  // namespace modcommon
