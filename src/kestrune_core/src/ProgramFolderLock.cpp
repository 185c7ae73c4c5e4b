/*
 * Holds an exclusive flock on a folder for the object's lifetime, across processes too.
 */
#include "kestrune_core/ProgramFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace kestrune {

ProgramFolderLock::ProgramFolderLock(const std::string& programFolder) {
    // An empty name locks the current directory. If the open fails, the object holds no lock.
    m_fd = ::open(programFolder.empty() ? "." : programFolder.c_str(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd >= 0) {
        // Retries only after a signal interrupts the wait.
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
}

ProgramFolderLock::~ProgramFolderLock() {
    if (m_fd >= 0) {
        ::close(m_fd);  // releases the lock
    }
}

}  // namespace kestrune
