// Which interrupted run a command puts right: the one on the forum it works on, named by --script
// or else by kestrune.ini's Scriptpath. One on another forum waits, and the command names the
// command that finishes it.
#include <filesystem>

#include "CliFixture.h"
#include "PowerCutFileSystem.h"
#include "kestrune_core/Installer.h"
#include "kestrune_core/KestruneSettings.h"

namespace clitest {
namespace {
namespace fs = std::filesystem;

using ::testing::HasSubstr;

class CliRecoveryTest : public CliTest {
  protected:
    // An installation on the test forum whose process died after `stopAfter` operations of its
    // commit; all of them when negative. Gives how many there were.
    int KilledInstall(int stopAfter) const {
        kestrune::TMod mod;
        mod.Steps = {
            {"Sources/Post.pl", "sub Post {", modcommon::ActionKind::AddAfter, "\t# posted"}};
        kestrune::RunInputs inputs;
        inputs.forumFolder = Forum();
        inputs.scriptPath = Script();
        inputs.logKey = "YaBB 2.1\\posted.mod";
        testsupport::PowerCutFileSystem dying({}, stopAfter);
        kestrune::Installer(kestrune::ProgramFolder(Home(), dying)).Run({mod, {}, inputs});
        return dying.operations();
    }
};

TEST_F(CliRecoveryTest, ARunIsPutRightByACommandOnItsForumOnly) {
    const std::string other = Temp() + "other/";
    fs::copy(Forum(), other, fs::copy_options::recursive);
    const int operations = KilledInstall(-1);
    testsupport::WriteFile(Forum() + "Sources/Post.pl", Data("forum/Sources/Post.pl"));
    fs::remove(Home() + "install.log");
    KilledInstall(operations - 2);  // every file switched; the journal's removal is left
    ASSERT_TRUE(fs::exists(Home() + "install.journal"));
    const std::string forum = fs::canonical(Forum()).string() + "/";

    const CliResult there = RunCli({"--home", Home(), "--script", other + "YaBB.pl", "status"});

    EXPECT_THAT(there.err,
                HasSubstr("kestrune-cli: An interrupted installation of YaBB 2.1\\posted.mod of "
                          "the forum in " +
                          forum +
                          " waits to be finished; nothing was touched. Finish it with: "
                          "kestrune-cli --script '" +
                          forum + "YaBB.pl' status\n"));
    EXPECT_TRUE(fs::exists(Home() + "install.journal"));

    std::string ini(kestrune::DefaultSettingsText);
    ini.replace(ini.find("Scriptpath="), 11, "Scriptpath=" + Script());
    testsupport::WriteFile(Home() + "kestrune.ini", ini);
    const CliResult here = CliWithoutScript({"status"});

    EXPECT_THAT(here.err, HasSubstr("kestrune-cli: An interrupted installation of YaBB "
                                    "2.1\\posted.mod was completed"));
    EXPECT_FALSE(fs::exists(Home() + "install.journal"));
    EXPECT_THAT(ForumFile("Sources/Post.pl"), HasSubstr("sub Post {\n\t# posted\n"));
    EXPECT_EQ(testsupport::ReadFile(other + "Sources/Post.pl"), Data("forum/Sources/Post.pl"));
    EXPECT_EQ(InstallLog(), "YaBB 2.1\\posted.mod\r\n");
}

}  // namespace
}  // namespace clitest
