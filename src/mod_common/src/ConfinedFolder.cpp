/*
 * Opens a folder below a root by walking its relative path one part at a time with openat and
 * O_NOFOLLOW, keeping only the descriptor of the last part. Every later look, flush, rename and
 * removal is made relative to that descriptor, so a symbolic link swapped in along the path can't
 * send them elsewhere. When opening fails, the reason is kept in m_error and the descriptor stays
 * negative, and the other methods pass that negative descriptor on to their calls.
 */
#include "ConfinedFolder.h"

#include <fcntl.h>

#include <cerrno>

#include "mod_common/ReadFile.h"

namespace modcommon {

ConfinedFolder::ConfinedFolder(const std::string& root, const std::string& relative, FileSystem& fs)
    : m_fs(fs), m_path(root + relative) {
    constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW;
    // The root itself is a real path, free of links; O_NOFOLLOW only guards its last part.
    m_fd = m_fs.Open(root.size() > 1 ? root.substr(0, root.size() - 1) : root, kFolderFlags, 0);
    size_t start = 0;
    while (m_fd >= 0 && start < relative.size()) {
        size_t slash = relative.find('/', start);
        if (slash == std::string::npos) {
            slash = relative.size();
        }
        const int next = m_fs.OpenAt(m_fd, relative.substr(start, slash - start), kFolderFlags);
        // errno is saved across Close so that the reason a part failed to open survives to
        // m_error.
        const int err = errno;
        m_fs.Close(m_fd);
        m_fd = next;
        errno = err;
        // Each part's descriptor replaces its parent's, which is closed. For "a/b", a is opened,
        // then b within a.
        start = slash + 1;
    }
    if (m_fd < 0) {
        m_error = errno;
    }
    if (!m_path.empty() && m_path.back() != '/') {
        m_path += '/';
    }
}

ConfinedFolder::~ConfinedFolder() {
    if (m_fd >= 0) {
        m_fs.Close(m_fd);
    }
}

NameState ConfinedFolder::Look(const std::string& name, HashKind hashes) const {
    NameState state;
    // O_NONBLOCK keeps the open from hanging on a pipe planted under the name. ReadOpenFile then
    // refuses anything that is not a regular file, which leaves the kind as Other.
    const int fd = m_fs.OpenAt(m_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // Only a missing name is Absent. A symbolic link, which fails with ELOOP under O_NOFOLLOW,
        // or any other failure is Other.
        state.kind = errno == ENOENT ? NameState::Kind::Absent : NameState::Kind::Other;
        return state;
    }
    std::string bytes;
    if (!ReadOpenFile(fd, m_path + name, bytes)) {
        state.kind = NameState::Kind::File;
        state.content = ContentIdOf(bytes, hashes);
    }
    m_fs.Close(fd);
    return state;
}

int ConfinedFolder::FlushFile(const std::string& name) {
    const int fd = m_fs.OpenAt(m_fd, name, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) {
        return -1;
    }
    const int result = m_fs.Fsync(fd);
    const int err = errno;
    m_fs.Close(fd);
    errno = err;
    return result;
}

int ConfinedFolder::FlushNames() {
    return m_fs.Fsync(m_fd);
}

int ConfinedFolder::Rename(const std::string& from, const std::string& to) {
    return m_fs.RenameAt(m_fd, from, m_fd, to);
}

int ConfinedFolder::Unlink(const std::string& name) {
    return m_fs.UnlinkAt(m_fd, name);
}

}  // namespace modcommon
