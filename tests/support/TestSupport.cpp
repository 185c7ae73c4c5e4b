/*
 * Test helpers built on the real file system. TempDir makes a uniquely named folder under the
 * system temp folder and deletes it, read-only contents included, when it goes out of scope.
 * ReadFile and WriteFile work in binary so CR LF bytes stay as given, and CrLf, ModStep and Lines
 * build .mod and ini fixture text line by line. FaultyFileSystem forwards each call to
 * modcommon::FileSystem but asks ShouldFail first, which counts the calls of one chosen kind on
 * matching paths and makes the listed counts return -1 with a chosen errno. LeftoverTemporaries
 * lists names that only a running write leaves behind.
 */
#include "TestSupport.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testsupport {

// TEST_DATA_DIR is a preprocessor macro; the result is its text, then "/", then the relative path,
// so callers give no leading slash.
std::string TestData(const std::string& relative) {
    return std::string(TEST_DATA_DIR) + "/" + relative;
}

// Names the folder kestrune-test-<pid>-<random>. create_directory returns false when the name
// already exists, so a clash just draws another number, up to 100 tries before throwing; its other
// errors throw filesystem_error.
TempDir::TempDir() {
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        auto candidate =
            std::filesystem::temp_directory_path() /
            ("kestrune-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

// Every call here takes an error_code, so the destructor never throws; a failure only leaves the
// folder behind.
TempDir::~TempDir() {
    std::error_code ec;
    // Tests may leave read-only files and folders behind; give write access back first.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Owner permissions are added, never set, so other bits stay; nofollow keeps a symlink's
        // target untouched. remove_all needs write access to each folder to delete its entries.
        std::filesystem::permissions(
            it->path(), std::filesystem::perms::owner_all,
            std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ec);
    }
    std::filesystem::remove_all(m_path, ec);
}

// Every line, the last too, gets CR LF: {"a","b"} gives "a\r\nb\r\n", and an empty list gives "".
std::string CrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\r\n";
    }
    return out;
}

// Nine lines, the file, the search text and the action each between an opening and a closing tag;
// tag "add after" gives "<add after>" and "</add after>".
std::vector<std::string> ModStep(const std::string& file, const std::string& search,
                                 const std::string& tag, const std::string& action) {
    return {"<edit file>",   file,   "</edit file>",  "<search for>", search, "</search for>",
            "<" + tag + ">", action, "</" + tag + ">"};
}

// Appends the parts in order with nothing between them.
std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> lines;
    for (const std::vector<std::string>& part : parts) {
        lines.insert(lines.end(), part.begin(), part.end());
    }
    return lines;
}

// Matches on the file name alone, so "a.tmp-1" counts in any subfolder; a missing folder leaves
// the iterator at its end through ec, giving an empty list rather than an exception.
std::vector<std::string> LeftoverTemporaries(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(".tmp-") != std::string::npos || name.find(".bak-") != std::string::npos ||
            name.find("install.journal") != std::string::npos) {
            found.push_back(it->path().string());
        }
    }
    return found;
}

// Streams the whole file through rdbuf in binary mode; throws when the file cannot be opened.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Creates missing parent folders and truncates an existing file. The stream is checked after
// writing, so a failed open throws too, since writing to an unopened stream sets failbit.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Removes only the three write bits and keeps the rest; the TempDir destructor adds owner
// permissions back so such files can still be deleted.
void MakeReadOnly(const std::filesystem::path& path) {
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
}

// A one-element set: FaultyFileSystem(FsCall::Write, 2, EIO) fails only the second write.
FaultyFileSystem::FaultyFileSystem(FsCall call, int nth, int err, std::string pathPart)
    : FaultyFileSystem(call, std::set<int>{nth}, err, std::move(pathPart)) {}

FaultyFileSystem::FaultyFileSystem(FsCall call, std::set<int> nths, int err, std::string pathPart)
    : m_call(call), m_nths(std::move(nths)), m_err(err), m_pathPart(std::move(pathPart)) {}

// The counter rises only for calls of the chosen kind whose path contains m_pathPart: with
// pathPart "YaBB" and nths {1,3}, the first and third such calls fail, while other paths pass
// uncounted. errno is set before returning so the caller's -1 carries the chosen error.
bool FaultyFileSystem::ShouldFail(FsCall call, const std::string& path) {
    if (call != m_call) {
        return false;
    }
    if (!m_pathPart.empty() && path.find(m_pathPart) == std::string::npos) {
        return false;
    }
    if (m_nths.count(++m_calls) == 0) {
        return false;
    }
    m_fired = true;
    errno = m_err;
    return true;
}

int FaultyFileSystem::Open(const std::string& path, int flags, mode_t mode) {
    return ShouldFail(FsCall::Open, path) ? -1 : FileSystem::Open(path, flags, mode);
}
// Write, Fsync, Close and Fchmod pass an empty path, so with a non-empty pathPart they never match
// and never fail.
ssize_t FaultyFileSystem::Write(int fd, const void* data, size_t size) {
    return ShouldFail(FsCall::Write, "") ? -1 : FileSystem::Write(fd, data, size);
}
int FaultyFileSystem::Fsync(int fd) {
    return ShouldFail(FsCall::Fsync, "") ? -1 : FileSystem::Fsync(fd);
}
int FaultyFileSystem::SyncFileSystem(const std::string& folder) {
    return ShouldFail(FsCall::SyncFileSystem, folder) ? -1 : FileSystem::SyncFileSystem(folder);
}
int FaultyFileSystem::Close(int fd) {
    if (ShouldFail(FsCall::Close, "")) {
        FileSystem::Close(fd);  // a failed close still releases the descriptor
        // Set again after the real close, which may have changed errno.
        errno = m_err;
        return -1;
    }
    return FileSystem::Close(fd);
}
int FaultyFileSystem::Fchmod(int fd, mode_t mode) {
    return ShouldFail(FsCall::Fchmod, "") ? -1 : FileSystem::Fchmod(fd, mode);
}
int FaultyFileSystem::Stat(const std::string& path, struct stat* st) {
    return ShouldFail(FsCall::Stat, path) ? -1 : FileSystem::Stat(path, st);
}
// Shares the Stat counter, so nths count Stat and Lstat calls together.
int FaultyFileSystem::Lstat(const std::string& path, struct stat* st) {
    return ShouldFail(FsCall::Stat, path) ? -1 : FileSystem::Lstat(path, st);
}
// Rename matches pathPart against the destination; Link below matches it against the source.
int FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
    return ShouldFail(FsCall::Rename, to) ? -1 : FileSystem::Rename(from, to);
}
int FaultyFileSystem::Link(const std::string& from, const std::string& to) {
    return ShouldFail(FsCall::Link, from) ? -1 : FileSystem::Link(from, to);
}
int FaultyFileSystem::Unlink(const std::string& path) {
    return ShouldFail(FsCall::Unlink, path) ? -1 : FileSystem::Unlink(path);
}
// OpenAt, RenameAt and UnlinkAt share the counters of Open, Rename and Unlink and match the name
// within the folder, not a full path.
int FaultyFileSystem::OpenAt(int folder, const std::string& name, int flags, mode_t mode) {
    return ShouldFail(FsCall::Open, name) ? -1 : FileSystem::OpenAt(folder, name, flags, mode);
}
int FaultyFileSystem::RenameAt(int fromFolder, const std::string& from, int toFolder,
                               const std::string& to) {
    return ShouldFail(FsCall::Rename, to) ? -1
                                          : FileSystem::RenameAt(fromFolder, from, toFolder, to);
}
int FaultyFileSystem::UnlinkAt(int folder, const std::string& name) {
    return ShouldFail(FsCall::Unlink, name) ? -1 : FileSystem::UnlinkAt(folder, name);
}

}  // namespace testsupport
