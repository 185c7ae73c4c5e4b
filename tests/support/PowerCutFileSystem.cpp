/*
 * Simulates a power cut on the real file system for tests: counted calls pass through to
 * modcommon::FileSystem until cutAfter of them have run, and after that they fail with EIO.
 * Alongside, it models what would survive. Each file gets an id tied to its inode, m_durableNames
 * maps a path to an id as of the last folder sync, and m_durableData maps an id to its bytes as of
 * the last fsync. Fsync, SyncFolder and SyncFileSystem update that model from the real disk, and
 * RestoreDurableState rewrites the watched folders from it.
 */
#include "PowerCutFileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "TestSupport.h"

namespace testsupport {
namespace fs = std::filesystem;

namespace {

// The path a descriptor was opened as, for the flushes of folders held open.
std::string PathOfDescriptor(int fd) {
    // Works only where /proc/self/fd exists; the link gives the path the descriptor refers to,
    // which turns a synced folder descriptor back into a folder for SyncNames.
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
}

// Real and without a trailing "/", as a folder held open reports its own path.
std::string RealFolderPath(const std::string& folder) {
    // weakly_canonical resolves symlinks and dot parts so that stored paths compare equal to the
    // paths /proc reports; the size > 1 check keeps a lone "/".
    std::string path = fs::weakly_canonical(folder).string();
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

PowerCutFileSystem::PowerCutFileSystem(std::vector<std::string> folders, int cutAfter)
    : m_folders(std::move(folders)), m_cutAfter(cutAfter) {
    // Folders are made real first, so the paths WatchedFiles yields match the ones later syncs
    // compute.
    for (std::string& folder : m_folders) {
        folder = RealFolderPath(folder);
    }
    for (const std::string& folder : m_folders) {
        // Every file present at construction counts as fully flushed, both its name and its
        // current bytes.
        for (const std::string& path : WatchedFiles(folder, true)) {
            struct stat st {};
            ::stat(path.c_str(), &st);
            const int id = IdOf(st.st_ino);
            m_durableNames[path] = id;
            m_durableData[id] = ReadFile(path);
        }
    }
}

// Copies the killed instance's whole model (ids, durable names, durable bytes), then resets the
// count so the new cut point counts from zero.
PowerCutFileSystem::PowerCutFileSystem(const PowerCutFileSystem& killed, int cutAfter)
    : PowerCutFileSystem(killed) {
    m_cutAfter = cutAfter;
    m_operations = 0;
}

// With cutAfter 2, calls 1 and 2 run and the third fails; a refused call is not counted.
bool PowerCutFileSystem::Operate() {
    if (powerLost()) {
        errno = EIO;
        return false;
    }
    ++m_operations;
    return true;
}

// Gives each inode a small id on first sight; ids count up from 1 and are never reused, so a new
// file on a recycled inode, renumbered by Open, never inherits the old file's flushed bytes.
int PowerCutFileSystem::IdOf(ino_t inode) {
    auto [it, added] = m_idOfInode.emplace(inode, 0);
    if (added) {
        it->second = m_nextId++;
    }
    return it->second;
}

std::vector<std::string> PowerCutFileSystem::WatchedFiles(const std::string& folder,
                                                          bool recursive) const {
    std::vector<std::string> files;
    std::error_code ec;
    auto add = [&](const fs::directory_entry& entry) {
        // Folders and symlinks are skipped, and iteration errors go into ec, so a missing folder
        // yields an empty list.
        if (entry.is_regular_file(ec) && !entry.is_symlink(ec)) {
            files.push_back(entry.path().lexically_normal().string());
        }
    };
    if (recursive) {
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            add(*it);
        }
    } else {
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            add(entry);
        }
    }
    return files;
}

void PowerCutFileSystem::SyncNames(const std::string& named, bool recursive) {
    const std::string folder = RealFolderPath(named);
    const std::string prefix = folder + "/";
    // First every recorded name under the folder is dropped (only direct children unless
    // recursive), then the files now present are added back; for folder /w, /w/a is direct, while
    // /w/s/b is dropped only when recursive.
    for (auto it = m_durableNames.begin(); it != m_durableNames.end();) {
        const bool inside = it->first.rfind(prefix, 0) == 0 &&
                            (recursive || it->first.find('/', prefix.size()) == std::string::npos);
        it = inside ? m_durableNames.erase(it) : std::next(it);
    }
    for (const std::string& path : WatchedFiles(folder, recursive)) {
        struct stat st {};
        // A file removed between listing and stat is skipped.
        if (::stat(path.c_str(), &st) == 0) {
            m_durableNames[path] = IdOf(st.st_ino);
        }
    }
}

void PowerCutFileSystem::SyncData(int id, const std::string& path) {
    // Called from Fsync with a /proc/self/fd path, this reads the open file even if its name has
    // changed since.
    m_durableData[id] = ReadFile(path);
}

void PowerCutFileSystem::RestoreDurableState() {
    for (const std::string& folder : m_folders) {
        // Every regular file in the watched folders is deleted first; folders themselves stay in
        // place.
        for (const std::string& path : WatchedFiles(folder, true)) {
            fs::remove(path);
        }
    }
    // Each durable name is written back with its id's flushed bytes, so two names sharing an id,
    // as after Link, get separate copies of the same bytes.
    for (const auto& [path, id] : m_durableNames) {
        auto data = m_durableData.find(id);
        // A file whose bytes were never flushed comes back empty.
        WriteFile(path, data == m_durableData.end() ? std::string() : data->second);
    }
}

int PowerCutFileSystem::Open(const std::string& path, int flags, mode_t mode) {
    if (!Operate()) {
        return -1;
    }
    int fd = FileSystem::Open(path, flags, mode);
    if (fd >= 0) {
        struct stat st {};
        ::fstat(fd, &st);
        if (flags & O_CREAT) {
            m_idOfInode[st.st_ino] = m_nextId++;  // a new file, even if the inode is reused
        }
    }
    return fd;
}

ssize_t PowerCutFileSystem::Write(int fd, const void* data, size_t size) {
    return Operate() ? FileSystem::Write(fd, data, size) : -1;
}

int PowerCutFileSystem::Fsync(int fd) {
    if (!Operate()) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return -1;
    }
    // fsync on a folder flushes its entries, so only the names directly inside it become durable;
    // on a file it flushes that file's bytes.
    if (S_ISDIR(st.st_mode)) {
        SyncNames(PathOfDescriptor(fd), false);
    } else {
        SyncData(IdOf(st.st_ino), "/proc/self/fd/" + std::to_string(fd));
    }
    return 0;
}

int PowerCutFileSystem::SyncFileSystem(const std::string& folder) {
    struct stat where {};
    // Flushes everything watched, whichever folder is passed; that folder only has to exist, with
    // an empty string meaning the current folder.
    if (!Operate() || ::stat(folder.empty() ? "." : folder.c_str(), &where) != 0) {
        return -1;
    }
    for (const std::string& watched : m_folders) {
        SyncNames(watched, true);
        for (const std::string& path : WatchedFiles(watched, true)) {
            struct stat st {};
            ::stat(path.c_str(), &st);
            SyncData(IdOf(st.st_ino), path);
        }
    }
    return 0;
}

int PowerCutFileSystem::SyncFolder(const std::string& folder) {
    struct stat st {};
    if (!Operate() || ::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) {
        return -1;
    }
    // stat succeeded but the path is no folder, so ENOTDIR is set explicitly.
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return -1;
    }
    SyncNames(folder, false);
    return 0;
}

int PowerCutFileSystem::Close(int fd) {
    if (powerLost()) {
        ::close(fd);  // the process still owns it; only the disk is gone
        errno = EIO;
        return -1;
    }
    // Before the cut, a close counts as an operation like any change.
    ++m_operations;
    return FileSystem::Close(fd);
}

int PowerCutFileSystem::Fchmod(int fd, mode_t mode) {
    return Operate() ? FileSystem::Fchmod(fd, mode) : -1;
}

int PowerCutFileSystem::Fchown(int fd, uid_t owner, gid_t group) {
    return Operate() ? FileSystem::Fchown(fd, owner, group) : -1;
}

int PowerCutFileSystem::Stat(const std::string& path, struct stat* st) {
    // Stat and Lstat fail after the cut but never count towards it, so reads don't shift the point
    // where the cut lands.
    if (powerLost()) {
        errno = EIO;
        return -1;
    }
    return FileSystem::Stat(path, st);
}

int PowerCutFileSystem::Lstat(const std::string& path, struct stat* st) {
    if (powerLost()) {
        errno = EIO;
        return -1;
    }
    return FileSystem::Lstat(path, st);
}

int PowerCutFileSystem::Rename(const std::string& from, const std::string& to) {
    return Operate() ? FileSystem::Rename(from, to) : -1;
}

int PowerCutFileSystem::Link(const std::string& from, const std::string& to) {
    return Operate() ? FileSystem::Link(from, to) : -1;
}

int PowerCutFileSystem::Unlink(const std::string& path) {
    return Operate() ? FileSystem::Unlink(path) : -1;
}

int PowerCutFileSystem::OpenAt(int folder, const std::string& name, int flags, mode_t mode) {
    if (!Operate()) {
        return -1;
    }
    int fd = FileSystem::OpenAt(folder, name, flags, mode);
    // As in Open, a newly created file gets a fresh id even if its inode was used before.
    if (fd >= 0 && (flags & O_CREAT)) {
        struct stat st {};
        ::fstat(fd, &st);
        m_idOfInode[st.st_ino] = m_nextId++;
    }
    return fd;
}

int PowerCutFileSystem::RenameAt(int fromFolder, const std::string& from, int toFolder,
                                 const std::string& to) {
    return Operate() ? FileSystem::RenameAt(fromFolder, from, toFolder, to) : -1;
}

int PowerCutFileSystem::UnlinkAt(int folder, const std::string& name) {
    return Operate() ? FileSystem::UnlinkAt(folder, name) : -1;
}

}  // namespace testsupport
