// install and uninstall end to end: what reaches the forum files, install.log and the terminal.
#include <filesystem>
#include <set>

#include "CliFixture.h"
#include "mod_engine/ErrorMessages.h"

namespace clitest {
namespace {
namespace fs = std::filesystem;

using ::testing::EndsWith;
using ::testing::HasSubstr;

// Collects the full path of every file and folder below `folder`. Comparing these sets before and
// after a run exposes any temporary file the run left behind.
std::set<std::string> FolderEntries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.insert(entry.path().string());
    }
    return names;
}

TEST_F(CliTest, InstallChangesTheFilesRecordsTheKeyAndPrintsTheWindowsLog) {
    CliResult result = Cli({"install", "polls.mod"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    ExpectForumEquals("expected/installed");
    // The key is the mod's folder name, a backslash and the file name, ended by CRLF.
    EXPECT_EQ(InstallLog(), "YaBB 2.1\\polls.mod\r\n");
    EXPECT_EQ(result.out, Golden("install-polls.log"));
    EXPECT_EQ(result.err, "");
}

// After an install, uninstall must restore the original test data tree exactly. install.log must
// remain as an empty file, because InstallLog() gives "" rather than "(none)".
TEST_F(CliTest, UninstallGivesEveryFileBackByteForByte) {
    ASSERT_EQ(Cli({"install", "polls.mod"}).exitCode, 0);

    CliResult result = Cli({"uninstall", "polls.mod"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    ExpectForumEquals("forum");
    EXPECT_EQ(InstallLog(), "");
    EXPECT_THAT(result.out, HasSubstr("now uninstalling: Polls 1.1 (polls.mod)\n"));
    // The uninstall output lists the mods recorded when it starts, so polls.mod still appears with
    // a count of 1.
    EXPECT_THAT(result.out, HasSubstr("installed mods: 1\nYaBB 2.1\\polls.mod\n"));
}

// misfit.mod fails its first two steps with errors 12 and 1 while step 3 succeeds. One failed step
// is enough for nothing to be written and for install.log not even to be created.
TEST_F(CliTest, AFailingStepWritesNothingAndExplainsTheSearch) {
    CliResult result = Cli({"install", "misfit.mod"});

    EXPECT_EQ(result.exitCode, 1);
    ExpectForumEquals("forum");
    EXPECT_FALSE(HasInstallLog());
    EXPECT_THAT(result.out, HasSubstr("Step 1 ... " + kestrune::ErrorLogText(12, "") + "\n"));
    EXPECT_THAT(result.out, HasSubstr("Step 2 ... " + kestrune::ErrorLogText(1, "") + "\n"));
    EXPECT_THAT(result.out, HasSubstr("Step 3 ... ok\n"));
    EXPECT_THAT(result.out, HasSubstr("> modifications failed! 2 errors occured."));
    // The hints go to standard error: the partial line of step 1, the nearest line of step 2.
    EXPECT_THAT(result.err, HasSubstr("hint: it occurs at line 3, but not as whole lines:\n"
                                      "  3| \tmy ($board, $subject) = @_;\n"));
    EXPECT_THAT(result.err, HasSubstr("the nearest is line 4, the most similar one:\n"
                                      "  4| \t&CheckBoard($board);\n"));
}

TEST_F(CliTest, AUtf8ModOnASingleByteForumSaysSoWithTheLine) {
    // An older forum's single-byte text: a right guillemet is the byte BB.
    testsupport::WriteFile(Forum() + "Sources/Subs.pl",
                           "sub Nav {\r\n\tprint \"\xBB next\";\r\n}\r\n1;\r\n");
    // The mod is written straight into Mods/YaBB 2.1 so the bare name "arrows.mod" finds it. Its
    // search line holds the two-byte form of the character the forum file holds as one byte.
    testsupport::WriteFile(
        Home() + "Mods/YaBB 2.1/arrows.mod",
        testsupport::CrLf({"<id>", "Arrows", "</id>", "", "<edit file>", "Sources/Subs.pl",
                           "</edit file>", "", "<search for>", "\tprint \"\xC2\xBB next\";",
                           "</search for>", "<replace>", "\tprint \"&rarr; next\";",
                           "</replace>"}));

    CliResult result = Cli({"install", "arrows.mod"});

    EXPECT_EQ(result.exitCode, 1);
    // The search fails with error 1 on stdout; the encoding hint on stderr gives the line where
    // the converted text would match.
    EXPECT_THAT(result.out, HasSubstr("Step 1 ... " + kestrune::ErrorLogText(1, "") + "\n"));
    EXPECT_THAT(result.err, HasSubstr("hint: the mod's text is UTF-8, the file is single-byte; "
                                      "converted, it would match at line 2:\n"
                                      "  2| \tprint \"\xBB next\";\n"));
}

// With --dry-run --diff, the log goes to stderr and a unified diff to stdout, and nothing is
// written. The diff must keep the CRs of the forum's lines, or the patch tools would not reproduce
// the installed files.
TEST_F(CliTest, DryRunDiffWritesNothingAndPatchAndGitApplyTurnTheForumIntoWhatInstallWrites) {
    CliResult result = Cli({"install", "--dry-run", "--diff", "polls.mod"});

    ASSERT_EQ(result.exitCode, 0) << result.err;
    ExpectForumEquals("forum");
    EXPECT_FALSE(HasInstallLog());
    EXPECT_THAT(result.err, HasSubstr("> finished. modifications successful."));  // the log
    EXPECT_THAT(result.out, HasSubstr("--- a/Sources/Post.pl\n+++ b/Sources/Post.pl\n"));
    EXPECT_THAT(result.out, HasSubstr("+require \"Sources/Poll.pl\";\r\n"));  // CRs stay

    const std::string diffFile = Temp() + "polls.diff";
    testsupport::WriteFile(diffFile, result.out);
    // Applies the same diff with patch and with git to separate copies of the forum; SCOPED_TRACE
    // names the tool in any failure.
    for (const std::string& tool : {std::string("patch"), std::string("git")}) {
        SCOPED_TRACE(tool);
        const std::string copy = Temp() + tool + "-forum";
        fs::copy(Forum(), copy, fs::copy_options::recursive);
        // The diff uses a/ and b/ prefixes, hence -p1 for patch. GIT_CEILING_DIRECTORIES keeps git
        // from searching above Temp() for a repository to apply the diff in.
        const std::string apply =
            tool == "patch" ? "/usr/bin/patch -p1 --batch --silent --no-backup-if-mismatch < "
                            : "GIT_CEILING_DIRECTORIES=" + ShellQuote(Temp()) +
                                  " git apply --whitespace=nowarn ";
        ASSERT_TRUE(Shell("cd " + ShellQuote(copy) + " && " + apply + ShellQuote(diffFile)));
        for (const std::string& name : kForumFiles) {
            EXPECT_EQ(testsupport::ReadFile(copy + "/" + name), Data("expected/installed/" + name))
                << name;
        }
    }
}

// The diff a real install prints must equal that of its dry run. The uninstall dry-run diff,
// applied to the installed forum, must bring it back to the original tree.
TEST_F(CliTest, DiffOfARealRunIsTheDryRunsAndUninstallDiffUndoesIt) {
    const std::string dryRun = Cli({"install", "--dry-run", "--diff", "polls.mod"}).out;
    CliResult install = Cli({"install", "--diff", "polls.mod"});
    ASSERT_EQ(install.exitCode, 0) << install.err;
    EXPECT_EQ(install.out, dryRun);
    ExpectForumEquals("expected/installed");

    CliResult uninstall = Cli({"uninstall", "--dry-run", "--diff", "polls.mod"});
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.err;
    const std::string diffFile = Temp() + "undo.diff";
    testsupport::WriteFile(diffFile, uninstall.out);
    ASSERT_TRUE(Shell("cd " + ShellQuote(Forum()) + " && /usr/bin/patch -p1 --batch --silent < " +
                      ShellQuote(diffFile)));
    ExpectForumEquals("forum");
}

// Without the line-break check, step 1 still matches, but step 2 fails with ERR(12) on a file
// whose lines end in LF alone. The hint on stderr says so, and the forum stays untouched.
TEST_F(CliTest, WithoutTheLineBreakCheckAnLfFileMatchesNoStep) {
    CliResult result = Cli({"install", "--no-linebreak-check", "polls.mod"});

    EXPECT_EQ(result.exitCode, 1);
    ExpectForumEquals("forum");
    EXPECT_THAT(result.out, HasSubstr("Step 1 ... ok\nStep 2 ... failed - ERR(12)"));
    EXPECT_THAT(result.err, HasSubstr("the lines of this file end in LF alone"));
}

// Only Subs.pl is read-only, and step 4 edits it; the error 17 text carries that file's full path.
// The other steps' changes are not written either.
TEST_F(CliTest, AReadOnlyFileToEditFailsItsStepsWithError17) {
    testsupport::MakeReadOnly(Forum() + "Sources/Subs.pl");

    CliResult result = Cli({"install", "polls.mod"});

    EXPECT_EQ(result.exitCode, 1);
    ExpectForumEquals("forum");
    EXPECT_THAT(
        result.out,
        HasSubstr("Step 4 ... " + kestrune::ErrorLogText(17, Forum() + "Sources/Subs.pl") + "\n"));
    EXPECT_FALSE(HasInstallLog());
}

// A file-size limit makes the write-back fail after every step succeeded, as a full disk or
// a quota would: the crash-safe write leaves every file as it was, and nothing is recorded.
TEST_F(CliTest, AFailedWriteChangesNothingAndExits3) {
    // Prepends 2000 lines of 52 bytes each, about 104,000 bytes, so Subs.pl alone exceeds the
    // 65,536-byte limit set below. Every step still matches; only writing the file back fails.
    std::string subs = ForumFile("Sources/Subs.pl");
    for (int i = 0; i < 2000; ++i) {
        subs = "# keeps this file above the size limit of the test\r\n" + subs;
    }
    testsupport::WriteFile(Forum() + "Sources/Subs.pl", subs);
    // Taken after Subs.pl has grown, so the later comparison checks only what the failed run left
    // behind.
    const std::set<std::string> entriesBefore = FolderEntries(Forum());
    RunSettings limited;
    limited.fileSizeLimit = 64 * 1024;

    CliResult result = Cli({"install", "polls.mod"}, limited);

    // Exit code 3 marks a failed write; every forum file, including the grown Subs.pl, must be
    // byte-for-byte as before.
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_EQ(ForumFile("YaBB.pl"), Data("forum/YaBB.pl"));
    EXPECT_EQ(ForumFile("Sources/Post.pl"), Data("forum/Sources/Post.pl"));
    EXPECT_EQ(ForumFile("Sources/Subs.pl"), subs);
    EXPECT_EQ(FolderEntries(Forum()), entriesBefore);  // no temporary file left behind
    EXPECT_FALSE(HasInstallLog());
    EXPECT_THAT(result.err, HasSubstr("Could not write the forum file\n" + Forum()));
    // The log printed as it grew said "finished" before the commit; its last line says how the
    // commit went.
    EXPECT_THAT(result.out, EndsWith("> finished. modifications successful.\n"
                                     "> the files could not be written: nothing was changed.\n"));
}

// install.log exists but can't be read: the run still writes the forum files and must say that
// nothing recorded it, with the command that does.
TEST_F(CliTest, AnInstallThatInstallLogCannotRecordExits4) {
    // Seeded with another mod's key, so the test can check that this key survives unchanged.
    const std::string log = Home() + "install.log";
    testsupport::WriteFile(log, "YaBB 2.0\\legacy.mod\r\n");
    // Everything open to the unprivileged child but the log, which only its owner may write.
    for (const auto& entry : fs::recursive_directory_iterator(Temp())) {
        fs::permissions(entry.path(), entry.is_directory()
                                          ? fs::perms::all
                                          : fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::group_write |
                                                fs::perms::others_read | fs::perms::others_write);
    }
    fs::permissions(Temp(), fs::perms::all);
    // Leaves the log writable by its owner alone, with no read permission for anyone, so the child
    // cannot record the install.
    fs::permissions(log, fs::perms::owner_write);
    RunSettings settings;
    settings.unprivileged = true;

    CliResult result = Cli({"install", "polls.mod"}, settings);

    // Exit code 4 means the forum was changed but the change was not recorded.
    EXPECT_EQ(result.exitCode, 4) << result.err;
    ExpectForumEquals("expected/installed");
    EXPECT_THAT(result.err, HasSubstr("the forum files were changed, but install.log could not "
                                      "record it. Record it by hand with: kestrune-cli mark "
                                      "\"polls.mod\"\n"));
    // Gives back read permission so this test can check that the log still holds only the seeded
    // key.
    fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(InstallLog(), "YaBB 2.0\\legacy.mod\r\n");
}

// A parse fault stops the run before any step: exit 2, an "Error Code 9" block on stderr naming
// the tag, and nothing on stdout.
TEST_F(CliTest, AModWithAParseFaultIsNeverApplied) {
    CliResult result = Cli({"install", "broken.mod"});

    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err,
              "Error Code 9:\n\n" + kestrune::FormatErrorMessage(9, {"</replace>"}) + "\n");
    EXPECT_EQ(result.out, "");
    ExpectForumEquals("forum");
    EXPECT_FALSE(HasInstallLog());
}

TEST_F(CliTest, InstallingAnInstalledModOrUninstallingAnotherIsRefused) {
    // mark records the key without changing the forum, so the install that follows is refused even
    // though the forum is untouched.
    ASSERT_EQ(Cli({"mark", "polls.mod"}).exitCode, 0);

    CliResult again = Cli({"install", "polls.mod"});
    CliResult notInstalled = Cli({"uninstall", "misfit.mod"});

    // Both refusals exit with 2 and leave the forum and the recorded key as they were.
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_THAT(again.err, HasSubstr("YaBB 2.1\\polls.mod is already recorded as installed"));
    EXPECT_EQ(notInstalled.exitCode, 2);
    EXPECT_THAT(notInstalled.err, HasSubstr("YaBB 2.1\\misfit.mod is not recorded"));
    ExpectForumEquals("forum");
    EXPECT_EQ(InstallLog(), "YaBB 2.1\\polls.mod\r\n");
}

TEST_F(CliTest, AMissingMainScriptIsError4) {
    // Calls RunCli directly, because --script has to name YaBB.cgi, a script the test forum lacks.
    CliResult result = RunCli({"--home", Home(), "--script", Forum() + "YaBB.cgi", "--folder",
                               "YaBB 2.1", "install", "polls.mod"});

    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "Error Code 4:\n\n" + kestrune::FormatErrorMessage(4) + "\n");
    ExpectForumEquals("forum");
}

TEST_F(CliTest, AModGivenByItsPathIsRecordedUnderItsFolder) {
    RunSettings inTemp;
    inTemp.workingFolder = Temp();

    // --home, --script and the mod path are all relative, resolved from Temp(). A mod given by a
    // path inside Mods/YaBB 2.1 is recorded under that folder's key, just like a bare name.
    CliResult result = RunCli({"--home", "program", "--script", "forum/YaBB.pl", "install",
                               "program/Mods/YaBB 2.1/polls.mod"},
                              inTemp);

    EXPECT_EQ(result.exitCode, 0) << result.err;
    ExpectForumEquals("expected/installed");
    EXPECT_EQ(InstallLog(), "YaBB 2.1\\polls.mod\r\n");
}

// A download is copied into the selected mod folder and installed from there; a different file
// of that name is never replaced unasked.
TEST_F(CliTest, ADownloadedModIsCopiedIntoTheModFolderAndInstalled) {
    const std::string download = Temp() + "Downloads/Polls 2.mod";
    testsupport::WriteFile(download, Data("program/Mods/YaBB 2.1/polls.mod"));
    const std::string copy = Home() + "Mods/YaBB 2.1/Polls 2.mod";

    // info reads the downloaded file in place; only install copies it into the selected mod
    // folder.
    CliResult info = Cli({"info", download});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_THAT(info.out, HasSubstr("Name: Polls\n"));
    EXPECT_FALSE(std::filesystem::exists(copy)) << "info only reads it";

    CliResult install = Cli({"install", download});
    EXPECT_EQ(install.exitCode, 0) << install.err;
    // The copy keeps the download's name, so the key recorded is "YaBB 2.1\\Polls 2.mod".
    EXPECT_EQ(install.err, "kestrune-cli: copied " + download + " to " + copy + "\n");
    EXPECT_EQ(testsupport::ReadFile(copy), Data("program/Mods/YaBB 2.1/polls.mod"));
    EXPECT_EQ(InstallLog(), "YaBB 2.1\\Polls 2.mod\r\n");
    ExpectForumEquals("expected/installed");

    // Uninstalling or marking a file outside the folders still needs it added first.
    CliResult mark = Cli({"mark", download});
    EXPECT_EQ(mark.exitCode, 2);
    EXPECT_THAT(mark.err, HasSubstr("kestrune-cli add \"" + download + "\""));

    // The extra CRLF makes the download differ from the copy already added. A plain add refuses
    // and keeps the copy; --force replaces it.
    testsupport::WriteFile(download, Data("program/Mods/YaBB 2.1/polls.mod") + "\r\n");
    CliResult clash = Cli({"add", download});
    EXPECT_EQ(clash.exitCode, 2);
    EXPECT_THAT(clash.err, HasSubstr("is already there and differs from"));
    EXPECT_EQ(testsupport::ReadFile(copy), Data("program/Mods/YaBB 2.1/polls.mod"));
    CliResult forced = Cli({"add", "--force", download});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_THAT(forced.out, HasSubstr("install it with: kestrune-cli install \"Polls 2.mod\""));
    EXPECT_EQ(testsupport::ReadFile(copy), testsupport::ReadFile(download));
}

// Random bytes are no mod: refused, nothing recorded, whatever their name.
TEST_F(CliTest, AFileWithoutAnyModTagIsRefused) {
    // Deterministic bytes from 0 to 250, so a failure repeats: i = 0 gives 13, and i = 1 gives
    // 7932 % 251 = 151.
    std::string noise;
    for (int i = 0; i < 4096; ++i) {
        noise += static_cast<char>((i * 7919 + 13) % 251);
    }
    const std::string path = Home() + "Mods/YaBB 2.1/noise.mod";
    testsupport::WriteFile(path, noise);

    CliResult install = Cli({"install", "noise.mod"});

    EXPECT_EQ(install.exitCode, 2);
    // The message names the full path and states that nothing was done. No key is recorded and no
    // forum file is touched.
    EXPECT_EQ(install.err, "kestrune-cli: " + path +
                               " is not a mod: it holds none of the mod tags (<id>, <edit file>, "
                               "<search for>, ...). Nothing was done.\n");
    EXPECT_FALSE(HasInstallLog());
    ExpectForumEquals("forum");
}

TEST_F(CliTest, AModWithoutStepsIsRecordedWithoutTouchingTheForum) {
    // A mod with no steps is recorded without touching the forum. The key is spelled "YaBB 2.0"
    // even though --folder gave "yabb 2.0".
    CliResult result = Cli({"--folder", "yabb 2.0", "install", "legacy.mod"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("> finished.\n> note: this mod did not contain any actions "
                                      "so nothing has been done at all\n"));
    EXPECT_EQ(InstallLog(), "YaBB 2.0\\legacy.mod\r\n");
    ExpectForumEquals("forum");
}

}  // namespace
}  // namespace clitest
