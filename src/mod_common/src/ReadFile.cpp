#include "mod_common/ReadFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace modcommon {

std::optional<FileFailure> ReadRegularFile(const std::string& path, std::string& bytes) {
    // O_NONBLOCK: opening a pipe must not wait for a writer (it is refused below).
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return FileFailure{path, std::strerror(errno)};
    }
    auto failure = ReadOpenFile(fd, path, bytes);
    ::close(fd);
    return failure;
}

namespace {

// A large fresh buffer would take one page fault for every page it fills; asking for its pages
// at once costs one call. Kernels without MADV_POPULATE_WRITE say no, and the faults come as
// before.
void PrefaultCapacity(std::string& buffer) {
#ifdef MADV_POPULATE_WRITE
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    if (buffer.capacity() < 16 * page) {
        return;
    }
    const auto start = reinterpret_cast<uintptr_t>(buffer.data());
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    const uintptr_t end = (start + buffer.capacity()) & ~(page - 1);
    if (end > first) {
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
#else
    (void)buffer;
#endif
}

// Reads the regular file open as `fd`, examined as `st`, straight into the string: its size
// is known, so the bytes land once, with no chunk copied in between. A file that grows
// meanwhile is still read to its end. `headroom` more bytes are reserved behind the content.
std::optional<FileFailure> ReadExamined(int fd, const struct stat& st, const std::string& path,
                                        std::string& bytes, size_t headroom = 0) {
    auto fail = [&path](std::string reason) {
        return std::optional<FileFailure>(FileFailure{path, std::move(reason)});
    };
    if (!S_ISREG(st.st_mode)) {
        return fail(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    std::string content;
    // One byte more than the size, so that reaching the end needs no second allocation.
    content.reserve(static_cast<size_t>(st.st_size) + 1 + headroom);
    PrefaultCapacity(content);
    content.resize(static_cast<size_t>(st.st_size) + 1);
    size_t done = 0;
    for (;;) {
        if (done == content.size()) {
            content.resize(content.size() * 2);
        }
        ssize_t got = ::read(fd, content.data() + done, content.size() - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    content.resize(done);
    bytes = std::move(content);
    return std::nullopt;
}

}  // namespace

std::optional<FileFailure> ReadOpenFile(int fd, const std::string& path, std::string& bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return FileFailure{path, std::strerror(errno)};
    }
    return ReadExamined(fd, st, path, bytes);
}

std::optional<FileFailure> ReadFileToEdit(const std::string& path, std::string& bytes,
                                          FileIdentity& identity, bool& missing) {
    missing = false;
    // O_NOFOLLOW first tells a link from a file without a separate lstat: most files are not.
    bool symlink = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP) {
        symlink = true;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
    if (fd < 0) {
        missing = errno == ENOENT || errno == ENOTDIR;
        return missing ? std::nullopt : std::optional(FileFailure{path, std::strerror(errno)});
    }
    struct stat st {};
    std::optional<FileFailure> failure;
    if (::fstat(fd, &st) != 0) {
        failure = FileFailure{path, std::strerror(errno)};
    } else if (S_ISDIR(st.st_mode)) {
        missing = true;
    } else {
        identity = IdentityOf(st, symlink);
        // Room for a mod's edits to grow the text where it lies: a string that outgrows its
        // capacity doubles it and copies itself, which would hold every file twice.
        failure = ReadExamined(fd, st, path, bytes, static_cast<size_t>(st.st_size) / 16);
    }
    ::close(fd);
    return failure;
}

bool IsExistingFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace modcommon
