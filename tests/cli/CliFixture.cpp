// The end-to-end fixture: a fresh copy of the test program folder and forum.
#include "CliFixture.h"

#include <filesystem>

namespace clitest {
namespace fs = std::filesystem;

// Copies the test data's program folder and forum into this test's own directory, so every test
// starts from the same files and may change them freely without affecting the next test.
CliTest::CliTest() {
    const fs::path data = testsupport::TestData("cli");
    fs::copy(data / "program", m_dir.path() / "program", fs::copy_options::recursive);
    fs::copy(data / "forum", m_dir.path() / "forum", fs::copy_options::recursive);
}

// Puts --home and --script in front of the caller's arguments, so every command works on this
// test's copies of the program folder and forum.
CliResult CliTest::Cli(const std::vector<std::string>& args, const RunSettings& settings) const {
    std::vector<std::string> all = {"--home", Home(), "--script", Script()};
    all.insert(all.end(), args.begin(), args.end());
    return RunCli(all, settings);
}

// Passes only --home, so the run has to find its forum some other way; the settings are not
// forwarded here.
CliResult CliTest::CliWithoutScript(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {"--home", Home()};
    all.insert(all.end(), args.begin(), args.end());
    return RunCli(all);
}

std::string CliTest::ForumFile(const std::string& name) const {
    return testsupport::ReadFile(Forum() + name);
}

bool CliTest::HasInstallLog() const {
    return fs::exists(Home() + "install.log");
}

// Returns "(none)" for a missing log, so a comparison with "" can tell a log that was emptied
// apart from one that was never created.
std::string CliTest::InstallLog() const {
    return HasInstallLog() ? testsupport::ReadFile(Home() + "install.log") : "(none)";
}

std::string CliTest::Data(const std::string& relative) {
    return testsupport::ReadFile(testsupport::TestData("cli/" + relative));
}

// Golden files hold @FORUM@ wherever the output shows the forum path; each occurrence becomes
// Forum(). For example, "in @FORUM@x" with Forum() "/t/f/" gives "in /t/f/x".
std::string CliTest::Golden(const std::string& name) const {
    std::string text = Data("golden/" + name);
    const std::string placeholder = "@FORUM@";
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at)) {
        text.replace(at, placeholder.size(), Forum());
        // Skips past the inserted path, so a forum path that itself contains @FORUM@ is not
        // replaced again and the loop cannot run forever.
        at += Forum().size();
    }
    return text;
}

// Compares each file in kForumFiles with the same name under the given test data tree. Streaming
// the name into the message shows which file differs.
void CliTest::ExpectForumEquals(const std::string& tree) const {
    for (const std::string& name : kForumFiles) {
        EXPECT_EQ(ForumFile(name), Data(tree + "/" + name)) << name;
    }
}

}  // namespace clitest
