// status, plan and the guard against running a mod twice, end to end on the test forum.
#include <filesystem>

#include "CliFixture.h"

namespace clitest {
namespace {
namespace fs = std::filesystem;

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// Replaces polls.mod's "return 1;" line too, so it can't go in after polls.mod.
const std::string kStampMod = testsupport::CrLf(
    {"<id>", "Stamp", "</id>", "<edit file>", "Sources/Post.pl", "</edit file>", "<search for>",
     "\treturn 1;", "}", "</search for>", "<replace>", "\treturn 'stamped';", "}", "</replace>"});

// Works on Subs.pl's LoadUser only: no line in common with polls.mod.
const std::string kGuestMod =
    testsupport::CrLf({"<id>", "Guest", "</id>", "<edit file>", "Sources/Subs.pl", "</edit file>",
                       "<search for>", "\t$username = 'Guest';", "</search for>", "<add after>",
                       "\t$usergroup = 'Guests';", "</add after>"});

// Edits the line polls.mod put in, as a later mod does.
const std::string kLaterMod = testsupport::CrLf(
    {"<id>", "Later", "</id>", "<edit file>", "Sources/Post.pl", "</edit file>", "<search for>",
     "\treturn 2;", "</search for>", "<replace>", "\treturn 2; # later", "</replace>"});

class CliStateTest : public CliTest {
  protected:
    // Mods go under Home()'s "Mods/YaBB 2.1/", the folder that the keys in install.log name.
    void AddMod(const std::string& name, const std::string& text) const {
        testsupport::WriteFile(Home() + "Mods/YaBB 2.1/" + name, text);
    }
    // Takes one file back to its state before any mod.
    void RestoreForumFile(const std::string& name) const {
        // Data's "forum/" copy holds the forum files before any mod.
        testsupport::WriteFile(Forum() + name, Data("forum/" + name));
    }
};

// Every way install.log and the files can stand to each other for one mod.
struct StatusCase {
    const char* name;
    // Each inner vector is one command line, run in order, and each must exit 0.
    std::vector<std::vector<std::string>> setup;  // commands run first
    // nullptr means no file is put back.
    const char* restored;                         // a forum file put back afterwards
    const char* line;                             // status's line for the mod
    int exitCode;
};

class CliStatusTest : public CliStateTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(CliStatusTest, ComparesTheRecordWithTheFiles) {
    const StatusCase& c = GetParam();
    for (const auto& command : c.setup) {
        ASSERT_EQ(Cli(command).exitCode, 0);
    }
    // Putting one file back after an install leaves the mod partly in the files, as in
    // HalfInstalled.
    if (c.restored != nullptr) {
        RestoreForumFile(c.restored);
    }
    CliResult result = Cli({"status", "polls.mod"});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    // One line for the mod, its state beside the record.
    const std::string mark = c.exitCode == 0 ? "   " : "!! ";
    EXPECT_THAT(result.out, HasSubstr(mark + "polls.mod (YaBB 2.1\\polls.mod): " + c.line + "\n"));
    if (c.exitCode == 0) {
        // When everything agrees, no line is marked and, without --verbose, no step is listed.
        EXPECT_THAT(result.out, Not(HasSubstr("!!")));
        EXPECT_THAT(result.out, Not(HasSubstr("step "))) << "no step stands out";
    }
}

// Each case sets install.log and the files apart in one way; every case that doesn't agree exits
// 5.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliStatusTest,
    ::testing::Values(
        StatusCase{
            "NeverInstalled", {}, nullptr, "install.log: not installed; files: not installed", 0},
        StatusCase{"InstalledAndRecorded",
                   {{"install", "polls.mod"}},
                   nullptr,
                   "install.log: installed; files: installed",
                   0},
        StatusCase{"InstalledByHandNotRecorded",
                   {{"install", "polls.mod"}, {"unmark", "polls.mod"}},
                   nullptr,
                   "install.log: not installed; files: installed",
                   5},
        StatusCase{"RecordedAndGone",
                   {{"mark", "polls.mod"}},
                   nullptr,
                   "install.log: installed; files: not installed",
                   5},
        StatusCase{"HalfInstalled",
                   {{"install", "polls.mod"}},
                   "Sources/Subs.pl",
                   "install.log: installed; files: partly installed",
                   5}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CliStateTest, StatusNamesTheRemedyAndExplainsAStepEditedByHand) {
    ASSERT_EQ(Cli({"install", "polls.mod"}).exitCode, 0);
    ASSERT_EQ(Cli({"unmark", "polls.mod"}).exitCode, 0);
    // Status with no mod named covers all 3 mods, including misfit.mod and broken.mod.
    CliResult unrecorded = Cli({"status"});
    // misfit.mod's lines are in no file of this forum: its files can't tell, which outweighs.
    EXPECT_EQ(unrecorded.exitCode, 6);
    EXPECT_THAT(unrecorded.out, HasSubstr("1 of 3 mods: the files can't tell whether they are "
                                          "installed, or a file they edit is missing or empty"));
    // Asked about polls.mod alone, status gives 5, since only record and files disagree there.
    EXPECT_EQ(Cli({"status", "polls.mod"}).exitCode, 5);
    EXPECT_THAT(unrecorded.out, HasSubstr("record it with: kestrune-cli mark \"polls.mod\""));
    EXPECT_THAT(unrecorded.out,
                HasSubstr("1 of 3 mods: install.log disagrees with the files (marked !!)."));
    // A mod read only in part is not judged at all.
    EXPECT_THAT(unrecorded.out,
                HasSubstr("   broken.mod (YaBB 2.1\\broken.mod): install.log: not installed; "
                          "files: unknown\n"
                          "   the mod file has faults; see: kestrune-cli info \"broken.mod\"\n"));

    ASSERT_EQ(Cli({"mark", "polls.mod"}).exitCode, 0);
    std::string post = ForumFile("Sources/Post.pl");
    // "\treturn 2;" is 10 characters (a tab plus 9), so exactly that line becomes "\treturn 3;".
    post.replace(post.find("\treturn 2;"), 10, "\treturn 3;");
    testsupport::WriteFile(Forum() + "Sources/Post.pl", post);
    CliResult edited = Cli({"status", "polls.mod"});
    // Nothing of it reads as missing, but one line can't be told: nobody can vouch for the record.
    EXPECT_EQ(edited.exitCode, 6);
    EXPECT_THAT(edited.out, HasSubstr("?? polls.mod (YaBB 2.1\\polls.mod): install.log: "
                                      "installed; files: unknown\n"));
    EXPECT_THAT(edited.out, Not(HasSubstr("agrees")));
    // The hint points to the most similar line of the file, the one just edited.
    EXPECT_THAT(edited.out,
                HasSubstr("step 3: unknown - ERR(1): Search string could not be found\n"
                          "       hint: its line 1 is no line of the file; the nearest is line "
                          "8, the most similar one:\n"
                          "         8| \treturn 3;\n"));
}

// A power cut that leaves an installed mod's files empty must not read as agreement, however
// little the files can tell; only the steps that stand out are listed, all with --verbose.
TEST_F(CliStateTest, StatusNeverSumsUpDamageAsAgreement) {
    ASSERT_EQ(Cli({"install", "polls.mod"}).exitCode, 0);
    CliResult fine = Cli({"status", "polls.mod"});
    EXPECT_EQ(fine.exitCode, 0);
    EXPECT_THAT(fine.out, Not(HasSubstr("step ")));
    EXPECT_THAT(Cli({"status", "--verbose", "polls.mod"}).out, HasSubstr("     step 1: applied\n"));

    // An empty Post.pl and a removed Subs.pl stand in for files that a power cut left behind.
    testsupport::WriteFile(Forum() + "Sources/Post.pl", "");
    std::filesystem::remove(Forum() + "Sources/Subs.pl");
    CliResult damaged = Cli({"status", "polls.mod"});

    EXPECT_EQ(damaged.exitCode, 6);
    EXPECT_THAT(damaged.out,
                HasSubstr("?? polls.mod (YaBB 2.1\\polls.mod): install.log: installed"));
    // The text output names each damaged file by its full path.
    EXPECT_THAT(damaged.out, HasSubstr("?? " + Forum() + "Sources/Post.pl is empty\n"));
    EXPECT_THAT(damaged.out, HasSubstr("?? " + Forum() + "Sources/Subs.pl is missing\n"));
    EXPECT_THAT(damaged.out, Not(HasSubstr("agrees")));
    CliResult json = Cli({"status", "--json", "polls.mod"});
    EXPECT_EQ(json.exitCode, 6);
    // The JSON lists the same file relative to the forum folder.
    EXPECT_THAT(json.out, HasSubstr("\"missingOrEmpty\": [\n        \"Sources/Post.pl\",\n"));
}

TEST_F(CliStateTest, StatusJsonHasTheAgreedShape) {
    ASSERT_EQ(Cli({"install", "polls.mod"}).exitCode, 0);
    // With Subs.pl also put back, status reads partly installed and exits 5, where the edit alone
    // gave unknown and 6.
    RestoreForumFile("Sources/Subs.pl");
    std::string post = ForumFile("Sources/Post.pl");
    post.replace(post.find("\treturn 2;"), 10, "\treturn 3;");
    testsupport::WriteFile(Forum() + "Sources/Post.pl", post);

    CliResult result = Cli({"status", "--json", "polls.mod"});

    EXPECT_EQ(result.exitCode, 5) << result.err;
    EXPECT_EQ(result.out, R"({
  "mods": [
    {
      "name": "polls.mod",
      "key": "YaBB 2.1\\polls.mod",
      "recorded": true,
      "state": "partly installed",
      "agrees": false,
      "vouched": true,
      "missingOrEmpty": [],
      "steps": [
        {
          "step": 1,
          "state": "applied",
          "code": 0,
          "message": ""
        },
        {
          "step": 2,
          "state": "applied",
          "code": 0,
          "message": ""
        },
        {
          "step": 3,
          "state": "unknown",
          "code": 1,
          "message": "Search string could not be found"
        },
        {
          "step": 4,
          "state": "not applied",
          "code": 0,
          "message": ""
        }
      ]
    }
  ]
}
)");
}

// Install then unmark leaves the files installed with no record of it.
TEST_F(CliStateTest, InstallOfWhatTheFilesShowInstalledIsRefusedUnlessForced) {
    ASSERT_EQ(Cli({"install", "polls.mod"}).exitCode, 0);
    ASSERT_EQ(Cli({"unmark", "polls.mod"}).exitCode, 0);

    CliResult refused = Cli({"install", "polls.mod"});
    // Exit 2 means refused: nothing is printed on standard output, the forum files stay installed
    // and install.log stays empty.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(refused.err, HasSubstr("the forum files show polls.mod as installed already"));
    EXPECT_THAT(refused.err, HasSubstr("kestrune-cli mark \"polls.mod\""));
    EXPECT_EQ(refused.out, "");
    ExpectForumEquals("expected/installed");
    EXPECT_EQ(InstallLog(), "");

    // Forced, the run goes ahead; here its replaced line is gone, so it fails as a run does.
    CliResult forced = Cli({"install", "--force", "polls.mod"});
    EXPECT_EQ(forced.exitCode, 1);
    EXPECT_THAT(forced.out, HasSubstr("Step 3 ... failed - ERR(1)"));
    // The failed forced run writes nothing, so the files are still those of the first install.
    ExpectForumEquals("expected/installed");
}

TEST_F(CliStateTest, UninstallOfWhatTheFilesShowGoneIsRefusedUnlessForced) {
    // mark records the mod without touching the files, so they still show it not installed.
    ASSERT_EQ(Cli({"mark", "polls.mod"}).exitCode, 0);

    CliResult refused = Cli({"uninstall", "polls.mod"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(refused.err, HasSubstr("the forum files show polls.mod as not installed"));
    EXPECT_THAT(refused.err, HasSubstr("kestrune-cli unmark \"polls.mod\""));
    // The record is still there, as one key ended with CRLF.
    EXPECT_EQ(InstallLog(), "YaBB 2.1\\polls.mod\r\n");

    CliResult forced = Cli({"uninstall", "--force", "polls.mod"});
    EXPECT_EQ(forced.exitCode, 1);
    // The failed forced uninstall leaves the forum as it started.
    ExpectForumEquals("forum");
}

TEST_F(CliStateTest, PlanOfModsOnOtherLinesSucceedsAndWritesNothing) {
    AddMod("guest.mod", kGuestMod);
    // A "+" entry installs and a "-" entry uninstalls; the plan runs them in order, numbered from
    // 1.
    CliResult result = Cli({"plan", "+polls.mod", "+guest.mod", "-polls.mod"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("1. install polls.mod: ok\n"
                                      "2. install guest.mod: ok\n"
                                      "3. uninstall polls.mod: ok\n"));
    ExpectForumEquals("forum");
    // A plan doesn't even create install.log.
    EXPECT_FALSE(HasInstallLog());
}

TEST_F(CliStateTest, PlanOfClashingModsNamesTheEarlierOne) {
    AddMod("stamp.mod", kStampMod);
    CliResult result = Cli({"plan", "+polls.mod", "+stamp.mod"});
    EXPECT_EQ(result.exitCode, 1);
    // Entry 2 fails because polls.mod, entry 1, has already changed the lines stamp.mod searches
    // for.
    EXPECT_THAT(result.out, HasSubstr("2. install stamp.mod: fails\n"
                                      "   step 1 (Sources/Post.pl): ERR(1): Search string could "
                                      "not be found\n"));
    EXPECT_THAT(result.out, HasSubstr("the lines it needs were last changed by +polls.mod "
                                      "(entry 1 of this plan)\n"));
    ExpectForumEquals("forum");

    // The other way round stamp goes in first, and polls can't find its line.
    CliResult reversed = Cli({"plan", "+stamp.mod", "+polls.mod", "--json"});
    EXPECT_EQ(reversed.exitCode, 1);
    EXPECT_THAT(reversed.out, HasSubstr(R"("changedBy": {
            "mod": "stamp.mod",
            "entry": 1
          })"));
}

TEST_F(CliStateTest, PlanToTakeOutAModALaterOneEditedNamesTheLaterOne) {
    // later.mod edits a line that polls.mod inserts, so it must go in after polls.mod.
    AddMod("later.mod", kLaterMod);
    ASSERT_EQ(Cli({"install", "polls.mod"}).exitCode, 0);
    ASSERT_EQ(Cli({"install", "later.mod"}).exitCode, 0);

    // Taking polls.mod out alone fails, and its cause is read from the files, which show later.mod
    // installed.
    CliResult alone = Cli({"plan", "-polls.mod"});
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_THAT(alone.out, HasSubstr("last changed by later.mod (installed, by the files)"));

    // Once later.mod is taken out first, polls.mod's lines are as it left them, and the plan
    // succeeds.
    EXPECT_EQ(Cli({"plan", "-later.mod", "-polls.mod"}).exitCode, 0);
}

// apply gives the bytes and records that the entries give one by one, in one commit; a failing
// entry leaves everything as it was.
TEST_F(CliStateTest, ApplyIsAllTheEntriesOrNothing) {
    AddMod("guest.mod", kGuestMod);
    // Installing one by one records the Post.pl bytes and the log that apply must give; undoing
    // both brings the forum back to its start.
    ASSERT_EQ(Cli({"install", "polls.mod"}).exitCode, 0);
    ASSERT_EQ(Cli({"install", "guest.mod"}).exitCode, 0);
    const std::string post = ForumFile("Sources/Post.pl");
    const std::string log = InstallLog();
    ASSERT_EQ(Cli({"uninstall", "guest.mod"}).exitCode, 0);
    ASSERT_EQ(Cli({"uninstall", "polls.mod"}).exitCode, 0);
    ExpectForumEquals("forum");

    // misfit.mod fails as entry 2 after polls.mod succeeded as entry 1, and even that first
    // success must leave no trace.
    CliResult failing = Cli({"apply", "+polls.mod", "+misfit.mod"});
    EXPECT_EQ(failing.exitCode, 1);
    EXPECT_THAT(failing.err, HasSubstr("entry 2 (+misfit.mod) failed; nothing of the transaction "
                                       "was written or recorded.\n"));
    ExpectForumEquals("forum");
    // install.log exists after the uninstalls but is empty, and the failed apply leaves it so.
    EXPECT_EQ(InstallLog(), "");

    CliResult applied = Cli({"apply", "+polls.mod", "+guest.mod"});
    EXPECT_EQ(applied.exitCode, 0) << applied.err;
    EXPECT_THAT(applied.out, EndsWith("> all 2 entries succeeded; the files and install.log were "
                                      "written in one commit.\n"));
    // The single commit gives the same bytes and records as the two installs one by one.
    EXPECT_EQ(ForumFile("Sources/Post.pl"), post);
    EXPECT_EQ(InstallLog(), log);
}

// upgrade replaces a mod by another version of it (same <id>, another <version>) in one commit.
TEST_F(CliStateTest, UpgradeReplacesAVersionByAnother) {
    std::string polls = Data("program/Mods/YaBB 2.1/polls.mod");
    // The first "1.1" in the mod's text must be its version; the 3 characters become "1.2".
    polls.replace(polls.find("1.1"), 3, "1.2");
    // "Sources/Poll.pl" is 15 characters; the new version requires Poll2.pl in its place.
    polls.replace(polls.find("Sources/Poll.pl"), 15, "Sources/Poll2.pl");
    AddMod("polls 1.2.mod", polls);
    ASSERT_EQ(Cli({"install", "polls.mod"}).exitCode, 0);
    // The installed mod says that another version of it waits.
    EXPECT_THAT(Cli({"list"}).out,
                HasSubstr("[x] polls.mod  (update available: polls 1.2.mod, version 1.2)\n"));
    EXPECT_THAT(Cli({"status", "polls.mod"}).out,
                HasSubstr("\n   update available: polls 1.2.mod, version 1.2\n"));
    EXPECT_THAT(Cli({"list", "--json"}).out,
                HasSubstr("\"updates\": [\n        {\n          \"name\": \"polls 1.2.mod\","));

    AddMod("guest.mod", kGuestMod);
    // guest.mod has another <id>, so it is no version of polls.mod and is refused with 2.
    CliResult refused = Cli({"upgrade", "polls.mod", "guest.mod"});
    EXPECT_EQ(refused.exitCode, 2);

    CliResult upgraded = Cli({"upgrade", "polls.mod", "polls 1.2.mod"});
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.err;
    // After the upgrade, install.log holds only the new version's key.
    EXPECT_EQ(InstallLog(), "YaBB 2.1\\polls 1.2.mod\r\n");
    EXPECT_THAT(ForumFile("YaBB.pl"), HasSubstr("require \"Sources/Poll2.pl\";"));
    EXPECT_THAT(ForumFile("YaBB.pl"), Not(HasSubstr("require \"Sources/Poll.pl\";")));
    EXPECT_EQ(Cli({"status", "polls 1.2.mod"}).exitCode, 0);
}

}  // namespace
}  // namespace clitest
