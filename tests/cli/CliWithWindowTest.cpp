// The window's model and kestrune-cli on one program folder at once: neither loses the other's
// records, and the window's ticks follow what the command line did.
#include <gtest/gtest.h>

#include "CliFixture.h"
#include "ScriptedBoxFn.h"
#include "kestrune_viewmodel/InstallerSession.h"

namespace clitest {
namespace {

class CliWithWindowTest : public CliTest {
  protected:
    // A window open on the forum, as a user leaves it while using the command line.
    kestrune::InstallerSession& OpenWindow() {
        m_window = std::make_unique<kestrune::InstallerSession>(
            Home(), kestrune::SessionServices{m_box.fn(), nullptr, nullptr});
        m_window->Startup();
        m_window->SetScriptPath(Script());
        m_window->SelectModFolderForScript();
        return *m_window;
    }

    testsupport::ScriptedBoxFn m_box;
    std::unique_ptr<kestrune::InstallerSession> m_window;
};

TEST_F(CliWithWindowTest, ExitOfAnOpenWindowKeepsWhatTheCommandLineRecorded) {
    kestrune::InstallerSession& window = OpenWindow();
    const int polls = window.FindMod("polls.mod");
    ASSERT_GE(polls, 0);
    ASSERT_FALSE(window.mods()[polls].ticked);

    ASSERT_EQ(Cli({"install", "polls.mod"}).exitCode, 0);
    EXPECT_TRUE(window.ReloadLog());
    EXPECT_TRUE(window.mods()[polls].ticked) << "the window follows install.log";

    // The window marks another mod by hand, then exits.
    window.SelectFolder(window.FindFolder("YaBB 2.0"));
    window.OnListMousePress(/*ctrlHeld=*/true);
    ASSERT_EQ(window.OnTickChanged(window.FindMod("legacy.mod"), true, window.runFlag()),
              kestrune::TickDecision::Marked);
    EXPECT_TRUE(window.Shutdown());

    EXPECT_EQ(InstallLog(), "YaBB 2.1\\polls.mod\r\nYaBB 2.0\\legacy.mod\r\n");
    CliResult status = Cli({"status", "polls.mod"});
    EXPECT_EQ(status.exitCode, 0) << status.out << status.err;
}

// The command line records a mod while the window's list still shows it unticked: a tick there
// must not install it a second time.
TEST_F(CliWithWindowTest, TickOnAStaleListRunsNothing) {
    kestrune::InstallerSession& window = OpenWindow();
    const int polls = window.FindMod("polls.mod");
    ASSERT_EQ(Cli({"install", "polls.mod"}).exitCode, 0);
    const std::string installed = ForumFile("Sources/Post.pl");

    window.OnListMousePress(/*ctrlHeld=*/false);
    EXPECT_EQ(window.OnTickChanged(polls, true, window.runFlag()), kestrune::TickDecision::PutBack);
    EXPECT_TRUE(window.mods()[polls].ticked);
    EXPECT_EQ(ForumFile("Sources/Post.pl"), installed);
    EXPECT_EQ(InstallLog(), "YaBB 2.1\\polls.mod\r\n");
}

}  // namespace
}  // namespace clitest
