// Preloaded into a kestrune-cli child by the tests, with no hook in the program itself: counts
// the file-system calls that change files under one folder, and can kill the process or hold
// it just before a given one. The environment drives it:
//   KESTRUNE_TEST_ROOT=folder     only calls on paths under it (or on files opened under it)
//                                 count; without it the library does nothing
//   KESTRUNE_TEST_TRACE=file      one line per counted call, appended before the call runs:
//                                 "<n>\t<call>\t<path>[\t<second path>]"
//   KESTRUNE_TEST_KILL_BEFORE=n   SIGKILL instead of performing call n (counted from 1)
//   KESTRUNE_TEST_PAUSE_BEFORE=n  before call n, write a byte to fd W and wait for one on fd R,
//   KESTRUNE_TEST_PAUSE_FDS=W,R   both inherited from the test
// Reads, stats and directory listings never count, so loading libraries and locales does not
// shift the numbers: a run of the same command on the same files counts the same calls.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

extern "C" {
int __open_2(const char* path, int flags);
int __openat_2(int dirfd, const char* path, int flags);
int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
              unsigned int flags);
}

namespace {

// The next definition of `name` after ours: libc's, or a sanitizer's that leads to it.
template <typename Fn>
Fn Real(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

ssize_t RealWrite(int fd, const void* data, size_t size) {
    static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, data, size);
}

int RealClose(int fd) {
    static auto real = Real<int (*)(int)>("close");
    return real(fd);
}

long EnvNumber(const char* name) {
    const char* text = std::getenv(name);
    return text == nullptr ? 0 : std::strtol(text, nullptr, 10);
}

class Probe {
  public:
    Probe() {
        if (const char* root = std::getenv("KESTRUNE_TEST_ROOT")) {
            m_root = root;
            while (m_root.size() > 1 && m_root.back() == '/') {
                m_root.pop_back();
            }
        }
        m_killBefore = EnvNumber("KESTRUNE_TEST_KILL_BEFORE");
        m_pauseBefore = EnvNumber("KESTRUNE_TEST_PAUSE_BEFORE");
        if (const char* fds = std::getenv("KESTRUNE_TEST_PAUSE_FDS")) {
            std::sscanf(fds, "%d,%d", &m_pausedFd, &m_releaseFd);
        }
        if (const char* trace = std::getenv("KESTRUNE_TEST_TRACE"); trace && !m_root.empty()) {
            m_trace = Real<int (*)(const char*, int, ...)>("open")(
                trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        }
    }

    bool active() const { return !m_root.empty(); }

    // The absolute form of `path` as given relative to `dirfd`, or "" when it can't be told.
    std::string Absolute(int dirfd, const char* path) {
        if (path == nullptr) {
            return {};
        }
        if (path[0] == '/') {
            return path;
        }
        if (dirfd != AT_FDCWD) {
            std::lock_guard<std::mutex> hold(m_mutex);
            auto it = m_fds.find(dirfd);
            return it == m_fds.end() ? std::string() : it->second + "/" + path;
        }
        char cwd[4096];
        return ::getcwd(cwd, sizeof cwd) == nullptr ? std::string() : std::string(cwd) + "/" + path;
    }

    bool Under(const std::string& path) const {
        return active() && path.compare(0, m_root.size(), m_root) == 0 &&
               (path.size() == m_root.size() || path[m_root.size()] == '/');
    }

    std::string PathOf(int fd) {
        std::lock_guard<std::mutex> hold(m_mutex);
        auto it = m_fds.find(fd);
        return it == m_fds.end() ? std::string() : it->second;
    }

    void Opened(int fd, const std::string& path) {
        if (fd >= 0 && Under(path)) {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_fds[fd] = path;
        }
    }

    void Closed(int fd) {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_fds.erase(fd);
    }

    // Called just before a call that changes something under the root.
    void Count(const char* call, const std::string& path, const std::string& second = {}) {
        long n = 0;
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            n = ++m_count;
        }
        if (m_trace >= 0) {
            std::string line = std::to_string(n) + "\t" + call + "\t" + path;
            if (!second.empty()) {
                line += "\t" + second;
            }
            line += "\n";
            [[maybe_unused]] ssize_t ignored = RealWrite(m_trace, line.data(), line.size());
        }
        if (n == m_killBefore) {
            ::kill(::getpid(), SIGKILL);
        }
        if (n == m_pauseBefore) {
            Pause();
        }
    }

  private:
    void Pause() {
        char byte = 'p';
        [[maybe_unused]] ssize_t ignored = RealWrite(m_pausedFd, &byte, 1);
        // A byte or the test's end of the pipe closing lets us go on.
        while (::read(m_releaseFd, &byte, 1) < 0 && errno == EINTR) {
        }
        RealClose(m_pausedFd);
        RealClose(m_releaseFd);
    }

    std::string m_root;
    long m_killBefore = 0;
    long m_pauseBefore = 0;
    int m_pausedFd = -1;
    int m_releaseFd = -1;
    int m_trace = -1;
    long m_count = 0;
    std::map<int, std::string> m_fds;  // opened under the root, and still open
    std::mutex m_mutex;
};

// Never destroyed: libraries' own destructors may still close files after ours would run.
Probe& TheProbe() {
    static Probe* probe = new Probe;
    return *probe;
}

bool Changes(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

bool NeedsMode(int flags) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

int OpenAt(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
    Probe& probe = TheProbe();
    const std::string absolute = probe.active() ? probe.Absolute(dirfd, path) : std::string();
    if (Changes(flags) && probe.Under(absolute)) {
        probe.Count(name, absolute);
    }
    static auto openat = Real<int (*)(int, const char*, int, ...)>("openat");
    const int fd = openat(dirfd, path, flags, mode);
    if (probe.active()) {
        const int err = errno;
        probe.Opened(fd, absolute);
        errno = err;
    }
    return fd;
}

// A call on an open file: counted when the file was opened under the root.
void CountFd(const char* name, int fd) {
    Probe& probe = TheProbe();
    if (probe.active()) {
        if (const std::string path = probe.PathOf(fd); !path.empty()) {
            probe.Count(name, path);
        }
    }
}

void CountPath(const char* name, int dirfd, const char* path) {
    Probe& probe = TheProbe();
    if (probe.active()) {
        if (const std::string absolute = probe.Absolute(dirfd, path); probe.Under(absolute)) {
            probe.Count(name, absolute);
        }
    }
}

// A call on two paths counts when either lies under the root.
void CountPair(const char* name, int fromDir, const char* from, int toDir, const char* to) {
    Probe& probe = TheProbe();
    if (probe.active()) {
        const std::string a = probe.Absolute(fromDir, from);
        const std::string b = probe.Absolute(toDir, to);
        if (probe.Under(a) || probe.Under(b)) {
            probe.Count(name, a, b);
        }
    }
}

mode_t ModeArgument(int flags, va_list args) {
    return NeedsMode(flags) ? static_cast<mode_t>(va_arg(args, unsigned int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenAt("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenAt("open", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenAt("open", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenAt("open", dirfd, path, flags, mode);
}

int __open_2(const char* path, int flags) {
    return OpenAt("open", AT_FDCWD, path, flags, 0);
}

int __openat_2(int dirfd, const char* path, int flags) {
    return OpenAt("open", dirfd, path, flags, 0);
}

int creat(const char* path, mode_t mode) {
    return OpenAt("open", AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int close(int fd) {
    TheProbe().Closed(fd);
    return RealClose(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
    CountFd("write", fd);
    return RealWrite(fd, data, size);
}

int fsync(int fd) {
    CountFd("fsync", fd);
    static auto real = Real<int (*)(int)>("fsync");
    return real(fd);
}

int fdatasync(int fd) {
    CountFd("fdatasync", fd);
    static auto real = Real<int (*)(int)>("fdatasync");
    return real(fd);
}

int syncfs(int fd) {
    CountFd("syncfs", fd);
    static auto real = Real<int (*)(int)>("syncfs");
    return real(fd);
}

int fchmod(int fd, mode_t mode) {
    CountFd("fchmod", fd);
    static auto real = Real<int (*)(int, mode_t)>("fchmod");
    return real(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
    CountFd("fchown", fd);
    static auto real = Real<int (*)(int, uid_t, gid_t)>("fchown");
    return real(fd, owner, group);
}

int flock(int fd, int operation) {
    CountFd("flock", fd);
    static auto real = Real<int (*)(int, int)>("flock");
    return real(fd, operation);
}

int rename(const char* from, const char* to) {
    CountPair("rename", AT_FDCWD, from, AT_FDCWD, to);
    static auto real = Real<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    CountPair("rename", fromDir, from, toDir, to);
    static auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    CountPair("rename", fromDir, from, toDir, to);
    static auto real = Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return real(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) {
    CountPair("link", AT_FDCWD, from, AT_FDCWD, to);
    static auto real = Real<int (*)(const char*, const char*)>("link");
    return real(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    CountPair("link", fromDir, from, toDir, to);
    static auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
    CountPath("unlink", AT_FDCWD, path);
    static auto real = Real<int (*)(const char*)>("unlink");
    return real(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    CountPath("unlink", dirfd, path);
    static auto real = Real<int (*)(int, const char*, int)>("unlinkat");
    return real(dirfd, path, flags);
}

int mkdir(const char* path, mode_t mode) {
    CountPath("mkdir", AT_FDCWD, path);
    static auto real = Real<int (*)(const char*, mode_t)>("mkdir");
    return real(path, mode);
}

}  // extern "C"
