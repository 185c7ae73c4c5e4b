#include "mod_common/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

std::optional<FileFailure> ReadOpenFile(int fd, const std::string& path, std::string& bytes) {
    auto fail = [&path](std::string reason) {
        return std::optional<FileFailure>(FileFailure{path, std::move(reason)});
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return fail(std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    std::string content;
    content.reserve(static_cast<size_t>(st.st_size));
    char chunk[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        content.append(chunk, static_cast<size_t>(got));
    }
    bytes = std::move(content);
    return std::nullopt;
}

bool IsExistingFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace modcommon
