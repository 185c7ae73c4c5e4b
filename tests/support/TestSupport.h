// Helpers every test may use: temporary folders, whole-file I/O, and a file system whose
// calls can be made to fail one at a time.
#pragma once

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "mod_common/FileSystem.h"

namespace testsupport {

// A fresh folder under the system's temp folder, removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The folder as a string ending in "/", as the programs keep folders.
    std::string folder() const { return m_path.string() + "/"; }
    std::string file(const std::string& relative) const { return (m_path / relative).string(); }

  private:
    std::filesystem::path m_path;
};

// A file or folder of tests/data, e.g. TestData("engine/two-files.mod").
std::string TestData(const std::string& relative);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
void MakeReadOnly(const std::filesystem::path& path);

// What a write of ours leaves only while it runs, anywhere below `folder`: temporaries ".tmp-",
// backups ".bak-" and a run's journal "install.journal".
std::vector<std::string> LeftoverTemporaries(const std::string& folder);

// Each line followed by CR LF, as our programs write them: mod and ini texts for fixtures.
std::string CrLf(const std::vector<std::string>& lines);

// One step of a .mod file as lines: the file, the search text and the action text under its tag
// ("replace", "add after" or "add before").
std::vector<std::string> ModStep(const std::string& file, const std::string& search,
                                 const std::string& tag, const std::string& action);

// Lists of lines one after another: CrLf(Lines({{"<id>", "Polls", "</id>"}, ModStep(...)})).
std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts);

// Names the kinds of call that FaultyFileSystem can fail.
enum class FsCall { Open, Write, Fsync, SyncFileSystem, Close, Fchmod, Stat, Rename, Link, Unlink };

// Passes every call to the real file system, except the nth (counted from 1) call of one
// kind, or each of several, optionally only for paths that contain a given text: those fail
// with an errno. A call inside a folder held open counts as its path-based kind (OpenAt as
// Open), its name as the path; Lstat counts as Stat, a look at a file either way.
class FaultyFileSystem : public modcommon::FileSystem {
  public:
    FaultyFileSystem(FsCall call, int nth, int err, std::string pathPart = "");
    FaultyFileSystem(FsCall call, std::set<int> nths, int err, std::string pathPart = "");

    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Write(int fd, const void* data, size_t size) override;
    int Fsync(int fd) override;
    int SyncFileSystem(const std::string& folder) override;
    int Close(int fd) override;
    int Fchmod(int fd, mode_t mode) override;
    int Stat(const std::string& path, struct stat* st) override;
    int Lstat(const std::string& path, struct stat* st) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Link(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int OpenAt(int folder, const std::string& name, int flags, mode_t mode) override;
    int RenameAt(int fromFolder, const std::string& from, int toFolder,
                 const std::string& to) override;
    int UnlinkAt(int folder, const std::string& name) override;

    bool fired() const { return m_fired; }

  private:
    bool ShouldFail(FsCall call, const std::string& path);

    FsCall m_call;
    std::set<int> m_nths;
    int m_err;
    std::string m_pathPart;
    int m_calls = 0;  // of kind m_call on matching paths
    bool m_fired = false;
};

}  // namespace testsupport
