// An install.log that exists but can't be read is a record we don't know: it is never
// replaced, while installing goes on and every change of the log says why it was not made.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Installation.h"
#include "TestSupport.h"

namespace {

using hardening::Installation;
using hardening::Unprivileged;

// Lets the unprivileged user write everything of the installation but install.log.
void OpenToEveryone(const std::string& folder) {
    namespace fs = std::filesystem;
    fs::permissions(folder, fs::perms::all, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
    }
}

// install.log exists but can't be read: every change of it is refused with the reason, and its
// records stay. Each change reads the log as it is at that moment, so the whole session runs as
// the user who can't read it.
TEST(UnreadableInstallLog, IsNeverReplacedAndEveryChangeSaysItIsNotSaved) {
    Installation installation;
    const std::string log = installation.ProgramFile("install.log");
    const std::string records = "YaBB 2.1\\Other.mod\r\nYaBB 2.1\\Polls.mod\r\n";
    OpenToEveryone(installation.ProgramFile(""));
    OpenToEveryone(installation.ForumFile(""));
    testsupport::WriteFile(log, records);
    ASSERT_EQ(::chmod(log.c_str(), 0200), 0);
    std::optional<Unprivileged> nobody(std::in_place);
    installation.Start();
    EXPECT_EQ(installation.Boxes().TakeTexts(),
              "Could not read the installed-mods log\r\n" + log + "\r\nPermission denied");
    const std::string notSaved =
        "Could not save the installed-mods log\r\n" + log + "\r\nPermission denied";

    // An installation still changes the forum; the record is refused with the reason.
    hardening::TickResult run = installation.Tick(std::string(hardening::kQuickReply), true);
    EXPECT_EQ(run.errorCount, 0) << run.runLog;
    EXPECT_EQ(testsupport::ReadFile(installation.ForumFile("Sources/Post.pl")),
              hardening::kPostInstalled);
    EXPECT_EQ(installation.Boxes().TakeTexts(), notSaved);

    // So is a mark by hand; the exit has nothing of the log to write.
    installation.Mark(std::string(hardening::kQuickReply), false);
    EXPECT_EQ(installation.Boxes().TakeTexts(), notSaved);
    EXPECT_TRUE(installation.Session().Shutdown());
    EXPECT_EQ(installation.Boxes().TakeTexts(), "");

    nobody.reset();
    ::chmod(log.c_str(), 0600);
    EXPECT_EQ(testsupport::ReadFile(log), records);
    EXPECT_NE(testsupport::ReadFile(installation.ProgramFile("kestrune.ini")).find("Scriptpath="),
              std::string::npos)
        << "the settings are still written";
}

// In place of install.log, something that is no file at all: the start says so at once rather
// than the first save, a mark is refused with the same reason, and the exit, which changes no
// record, says nothing.
TEST(UnreadableInstallLog, AFolderOrALoopingLinkIsReportedAtStartAndLeftAlone) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"folder", [](const std::string& path) { fs::create_directory(path); }, "Is a directory"},
        {"link that loops", [](const std::string& path) { fs::create_symlink(path, path); },
         "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation;
        const std::string log = installation.ProgramFile("install.log");
        c.make(log);
        installation.Start();
        const std::string because = log + "\r\n" + c.reason;
        EXPECT_EQ(installation.Boxes().TakeTexts(),
                  "Could not read the installed-mods log\r\n" + because);

        EXPECT_EQ(installation.Mark(std::string(hardening::kQuickReply), true),
                  kestrune::TickDecision::Marked);
        EXPECT_EQ(installation.Boxes().TakeTexts(),
                  "Could not save the installed-mods log\r\n" + because);
        EXPECT_FALSE(installation.Session().mods()[0].ticked);

        EXPECT_TRUE(installation.Session().Shutdown());
        EXPECT_EQ(installation.Boxes().TakeTexts(), "");
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(log)));
    }
}

}  // namespace
