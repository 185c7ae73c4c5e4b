/*
 * Reads a whole regular file into the caller's string with POSIX calls, returning no value on
 * success and the failure's reason text otherwise.
 */
#include "modcommon/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace modcommon {

std::optional<std::string> ReadRegularFile(const std::string& path, std::string& bytes) {
    // O_NONBLOCK: opening a pipe must not wait for a writer (it is refused below).
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::string(std::strerror(errno));
    }
    auto fail = [fd](int err) {
        ::close(fd);
        return std::optional<std::string>(std::strerror(err));
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return fail(errno);
    }
    // Checked with fstat on the open descriptor, so the refusal applies to the very file that was
    // opened.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::string("not a regular file");
    }
    bytes.clear();
    // The size is only a hint: the loop reads until end of file, so a file that changes size is
    // still read whole.
    bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // `bytes` may already hold part of the file here.
            return fail(errno);
        }
        if (got == 0) {
            break;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return std::nullopt;
}

}  // namespace modcommon
