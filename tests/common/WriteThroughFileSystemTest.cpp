// The crash-safe write must make every system call through the FileSystem it is given: fault
// injection and the power-cut tests only see what passes through it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "TestSupport.h"
#include "mod_common/SafeWrite.h"

namespace fs = std::filesystem;
using modcommon::PendingWrite;
using modcommon::WriteFilesAtomically;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Serves paths under a root that does not exist from a real folder, and records each kind of
// call. A call that bypassed it would name the missing root and fail or find nothing.
class RedirectingFileSystem final : public modcommon::FileSystem {
  public:
    // Every path handed to the write starts with this root; because the root does not exist, only
    // this class can make such a path reach a real file.
    static constexpr const char* kRoot = "/no-such-root-for-kestrune-tests";

    explicit RedirectingFileSystem(fs::path real) : m_real(std::move(real)) {}

    // A multiset counts each kind of call; the tests only ask whether a kind occurred at all.
    const std::multiset<std::string>& calls() const { return m_calls; }

    int Open(const std::string& path, int flags, mode_t mode) override {
        // Calls that take a path get it translated. Calls on a descriptor pass straight through,
        // since the descriptor already refers to the real file.
        return Seen("Open", FileSystem::Open(Real(path), flags, mode));
    }
    // Write returns ssize_t, so it records the call itself instead of going through Seen, which
    // takes and returns int.
    ssize_t Write(int fd, const void* data, size_t size) override {
        m_calls.insert("Write");
        return FileSystem::Write(fd, data, size);
    }
    int Fsync(int fd) override { return Seen("Fsync", FileSystem::Fsync(fd)); }
    int SyncFileSystem(const std::string& folder) override {
        return Seen("SyncFileSystem", FileSystem::SyncFileSystem(Real(folder)));
    }
    int SyncFolder(const std::string& folder) override {
        return Seen("SyncFolder", FileSystem::SyncFolder(Real(folder)));
    }
    int Close(int fd) override { return Seen("Close", FileSystem::Close(fd)); }
    int Fchmod(int fd, mode_t mode) override {
        return Seen("Fchmod", FileSystem::Fchmod(fd, mode));
    }
    int Fchown(int fd, uid_t owner, gid_t group) override {
        return Seen("Fchown", FileSystem::Fchown(fd, owner, group));
    }
    int Stat(const std::string& path, struct stat* st) override {
        return Seen("Stat", FileSystem::Stat(Real(path), st));
    }
    int Lstat(const std::string& path, struct stat* st) override {
        return Seen("Lstat", FileSystem::Lstat(Real(path), st));
    }
    int ReadLink(const std::string& path, std::string& target) override {
        return Seen("ReadLink", FileSystem::ReadLink(Real(path), target));
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Seen("Rename", FileSystem::Rename(Real(from), Real(to)));
    }
    int Link(const std::string& from, const std::string& to) override {
        return Seen("Link", FileSystem::Link(Real(from), Real(to)));
    }
    int Unlink(const std::string& path) override {
        return Seen("Unlink", FileSystem::Unlink(Real(path)));
    }

  private:
    // The prefix check reports the path as a test failure but still maps it. substr skips the root
    // and its slash, so kRoot + "/Post.pl" maps to m_real / "Post.pl". std::min keeps the bare
    // root, such as a folder to sync, from going out of range, and maps it to m_real itself.
    std::string Real(const std::string& path) const {
        const std::string root = kRoot;
        EXPECT_EQ(path.compare(0, root.size(), root), 0)
            << "a path outside the served root: " << path;
        return (m_real / path.substr(std::min(path.size(), root.size() + 1))).string();
    }
    int Seen(const char* call, int result) {
        m_calls.insert(call);
        return result;
    }

    fs::path m_real;
    std::multiset<std::string> m_calls;
};

std::string Virtual(const std::string& name) {
    return std::string(RedirectingFileSystem::kRoot) + "/" + name;
}

TEST(WriteThroughFileSystem, ABatchMakesEveryCallThroughTheGivenFileSystem) {
    TempDir dir;
    WriteFile(dir.file("Display.pl"), "old display\n");
    fs::permissions(dir.file("Display.pl"), fs::perms(0640));
    // A relative link in the same folder; the write is given the link's virtual path.
    fs::create_symlink("Display.pl", dir.file("Shown.pl"));
    RedirectingFileSystem redirect(dir.path());

    // One file through a symlink, one that is new: links, flushes, renames, owner and mode.
    auto failure =
        WriteFilesAtomically({PendingWrite{Virtual("Shown.pl"), "new display\n", std::nullopt},
                              PendingWrite{Virtual("Post.pl"), "new post\n", std::nullopt}},
                             redirect);

    // The streamed reason is only evaluated when the assertion fails, which is exactly when
    // failure holds a value.
    ASSERT_FALSE(failure.has_value()) << failure->reason;
    EXPECT_TRUE(fs::is_symlink(dir.file("Shown.pl")));
    EXPECT_EQ(ReadFile(dir.file("Display.pl")), "new display\n");
    EXPECT_EQ(fs::status(dir.file("Display.pl")).permissions(), fs::perms(0640));
    EXPECT_EQ(ReadFile(dir.file("Post.pl")), "new post\n");
    // Display.pl, Shown.pl and Post.pl alone: the batch left nothing else behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
    // A kind missing from the record means that step either did not happen or bypassed the given
    // FileSystem.
    for (const char* call : {"Lstat", "ReadLink", "Stat", "Open", "Write", "Fchmod", "Fchown",
                             "Close", "Link", "SyncFileSystem", "Rename", "Unlink", "SyncFolder"}) {
        EXPECT_GT(redirect.calls().count(call), 0u) << call;
    }
}

// The single-file list has Fsync where the batch has SyncFileSystem, and it does not ask for Link,
// Unlink, Stat or ReadLink.
TEST(WriteThroughFileSystem, ASingleFileFlushesThroughTheGivenFileSystem) {
    TempDir dir;
    WriteFile(dir.file("Post.pl"), "old\n");
    RedirectingFileSystem redirect(dir.path());

    auto failure = modcommon::WriteFileAtomically(Virtual("Post.pl"), "new\n", redirect);

    ASSERT_FALSE(failure.has_value()) << failure->reason;
    EXPECT_EQ(ReadFile(dir.file("Post.pl")), "new\n");
    for (const char* call :
         {"Lstat", "Open", "Write", "Fchmod", "Fchown", "Fsync", "Close", "Rename", "SyncFolder"}) {
        EXPECT_GT(redirect.calls().count(call), 0u) << call;
    }
}

// An administrator who runs the installer as root must not leave the forum's files owned by
// root, where the web server could no longer write them.
TEST(WriteThroughFileSystem, RootKeepsTheFilesOwner) {
    // Without root, chown to another user fails, so the setup cannot be made.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another owner";
    }
    TempDir dir;
    WriteFile(dir.file("Post.pl"), "old\n");
    // Numeric ids that need not belong to any account; root can chown to them all the same.
    constexpr uid_t kForumUser = 12345;
    constexpr gid_t kForumGroup = 23456;
    ASSERT_EQ(::chown(dir.file("Post.pl").c_str(), kForumUser, kForumGroup), 0);

    auto failure =
        modcommon::WriteFilesAtomically({PendingWrite{dir.file("Post.pl"), "new\n", std::nullopt}});

    ASSERT_FALSE(failure.has_value()) << failure->reason;
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("Post.pl").c_str(), &st), 0);
    EXPECT_EQ(ReadFile(dir.file("Post.pl")), "new\n");
    // The owner and group must still be the ones set before the write, not root's.
    EXPECT_EQ(st.st_uid, kForumUser);
    EXPECT_EQ(st.st_gid, kForumGroup);
}

}  // namespace
