// The other commands end to end: arguments, list, info, show, mark, unmark, clear-log, and the
// settings file the command line shares with the window.
#include <filesystem>

#include "CliFixture.h"
#include "kestrune_core/KestruneSettings.h"
#include "mod_engine/ErrorMessages.h"

namespace clitest {
namespace {

using ::testing::HasSubstr;

// One row of bad arguments; its message only has to occur somewhere in standard error.
struct BadArguments {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // part of what standard error must say
};

// Rows print as their names in test output.
void PrintTo(const BadArguments& row, std::ostream* os) {
    *os << row.name;
}

// CliTest's set-up plus one BadArguments row for each instantiation.
class CliBadArgumentsTest : public CliTest, public ::testing::WithParamInterface<BadArguments> {};

// Every bad row must exit with 2, write nothing to standard output, leave the forum equal to the
// "forum" copy and create no install log.
TEST_P(CliBadArgumentsTest, ExitsWith2AndSaysWhy) {
    CliResult result = Cli(GetParam().args);

    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr(GetParam().message));
    EXPECT_EQ(result.out, "");
    ExpectForumEquals("forum");
    EXPECT_FALSE(HasInstallLog());
}

// The last argument names each instance after its row, so every name must be a valid, unique test
// name made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliBadArgumentsTest,
    ::testing::Values(
        BadArguments{"NoCommand", {}, "A subcommand is required"},
        BadArguments{"UnknownCommand", {"remove", "polls.mod"}, "unknown command \"remove\""},
        BadArguments{"InstallWithoutMod", {"install"}, "MOD is required"},
        BadArguments{"UnknownOption", {"install", "--yes", "polls.mod"}, "--yes"},
        BadArguments{"ForceWithStatus", {"status", "--force"}, "--force goes with install"},
        BadArguments{"PlanWithoutMods", {"plan"}, "plan needs at least one +MOD or -MOD"},
        BadArguments{
            "PlanOfAMissingMod", {"plan", "+polls.mod", "-nosuch.mod"}, "Error Code 8:\n\n"},
        BadArguments{"DiffWithList", {"list", "--diff"}, "--dry-run and --diff go with install"},
        BadArguments{"JsonWithInstall",
                     {"install", "--json", "polls.mod"},
                     "--json goes with list, info, status and plan only"},
        BadArguments{"UnknownFolder",
                     {"--folder", "YaBB 9", "list"},
                     "there is no mod folder named \"YaBB 9\""},
        BadArguments{"MissingMod", {"install", "nosuch.mod"}, "Error Code 8:\n\n"},
        BadArguments{"ModOfAnotherFolder",
                     {"--folder", "YaBB 2.0", "info", "polls.mod"},
                     "YaBB 2.0/polls.mod"}),
    [](const auto& row) { return std::string(row.param.name); });

// RunCli gets only the option itself here. --version must print one line, and --help must mention
// every command and option listed below.
TEST_F(CliTest, VersionAndHelp) {
    CliResult version = RunCli({"--version"});
    CliResult help = RunCli({"--help"});

    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "kestrune-cli v2.5.6\n");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word :
         {"list", "info", "install", "uninstall", "show", "mark", "unmark", "clear-log", "status",
          "plan", "--force", "--home", "--script", "--folder", "--dry-run", "--diff", "--json",
          "--no-linebreak-check", "--version"}) {
        EXPECT_THAT(help.out, HasSubstr(word));
    }
}

// polls.mod is marked first, so the list shows one tick. "*" marks the folder in use, "[x]" a mod
// recorded as installed, and the last line counts that folder's mods and how many are installed.
TEST_F(CliTest, ListShowsFoldersModsTicksAndTheCounter) {
    ASSERT_EQ(Cli({"mark", "polls.mod"}).exitCode, 0);

    CliResult result = Cli({"list"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "Mod folders:\n"
              "  YaBB 2.0\n"
              "* YaBB 2.1\n"
              "\n"
              "Mods in \"YaBB 2.1\":\n"
              "[ ] broken.mod\n"
              "[ ] misfit.mod\n"
              "[x] polls.mod\n"
              "\n"
              "3 Mods, 1 Installed\n");
}

// The JSON form is compared whole with a stored golden file.
TEST_F(CliTest, ListJsonMatchesItsGolden) {
    ASSERT_EQ(Cli({"mark", "polls.mod"}).exitCode, 0);

    CliResult result = Cli({"list", "--json"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Golden("list.json"));
}

// The author holds a Latin-1 byte, which JSON carries as its character.
TEST_F(CliTest, InfoJsonMatchesItsGolden) {
    CliResult result = Cli({"info", "--json", "polls.mod"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Golden("info-polls.json"));
}

// The info text gives the fields, then each file to edit once with the total step count, then
// every step with its tags, keeping the tab in the search text. Three files but four actions means
// one file has more than one step.
TEST_F(CliTest, InfoShowsTheFieldsTheFilesAndEachStep) {
    CliResult result = Cli({"info", "polls.mod"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("Name: Polls\nVersion: 1.1\nAuthor: Andr\xe9 \"Poll\" "
                                      "Smith\nHomepage: http://polls.example.invalid/\n"
                                      "Description:\nAdds a poll to every new thread.\n"
                                      "Needs nothing else.\n"));
    EXPECT_THAT(result.out, HasSubstr("Files To Edit: There are 3 files to edit\n  YaBB.pl\n  "
                                      "Sources/Post.pl\n  Sources/Subs.pl\nTotal Actions: 4\n"));
    EXPECT_THAT(result.out, HasSubstr("Step 3: replace in Sources/Post.pl\n<search for>\n"
                                      "\treturn 1;\n}\n</search for>\n<replace>\n\treturn 2;\n}\n"
                                      "</replace>\n"));
}

// Show on a marked mod prints the uninstall steps only. The forum stays the original copy, and the
// log keeps its one record: folder and name joined by a backslash, ending in CRLF.
TEST_F(CliTest, ShowOfAnInstalledModIsTheUninstallationAndChangesNothing) {
    ASSERT_EQ(Cli({"mark", "polls.mod"}).exitCode, 0);

    CliResult result = Cli({"show", "polls.mod"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Golden("show-polls-installed.txt"));
    ExpectForumEquals("forum");
    EXPECT_EQ(InstallLog(), "YaBB 2.1\\polls.mod\r\n");
}

// legacy.mod in YaBB 2.0 has no steps, so the manual display reports zero steps and two
// placeholder lines.
TEST_F(CliTest, ShowOfAModWithoutStepsSaysThereIsNothingToDo) {
    CliResult result = Cli({"--folder", "YaBB 2.0", "show", "legacy.mod"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("manual installation mode.\n"));
    EXPECT_THAT(result.out,
                HasSubstr("\nSteps 0 of 0\n[nothing todo here]\n[nothing todo here]\n"));
}

// Records are added in call order, one CRLF-ended line each. Unmark in capitals removes the
// lowercase record, and clear-log leaves the log empty with nothing on standard error. The forum
// never changes.
TEST_F(CliTest, MarkUnmarkAndClearLogChangeOnlyTheLog) {
    CliResult mark = Cli({"mark", "polls.mod"});
    EXPECT_EQ(mark.exitCode, 0) << mark.err;
    EXPECT_EQ(mark.out, "YaBB 2.1\\polls.mod marked as installed\n3 Mods, 1 Installed\n");
    EXPECT_EQ(InstallLog(), "YaBB 2.1\\polls.mod\r\n");

    ASSERT_EQ(Cli({"--folder", "YaBB 2.0", "mark", "legacy.mod"}).exitCode, 0);
    EXPECT_EQ(InstallLog(), "YaBB 2.1\\polls.mod\r\nYaBB 2.0\\legacy.mod\r\n");

    CliResult unmark = Cli({"unmark", "POLLS.MOD"});  // the window's keys ignore letter case
    EXPECT_EQ(unmark.exitCode, 0) << unmark.err;
    EXPECT_EQ(InstallLog(), "YaBB 2.0\\legacy.mod\r\n");

    CliResult clear = Cli({"clear-log"});
    EXPECT_EQ(clear.exitCode, 0) << clear.err;
    EXPECT_EQ(clear.err, "");
    EXPECT_EQ(InstallLog(), "");
    ExpectForumEquals("forum");
}

// --script names a file that does not exist, so mark is refused with code 4's message and the log
// is never created.
TEST_F(CliTest, MarkingNeedsTheMainScriptLikeTheWindowsCtrlClick) {
    CliResult result = RunCli({"--home", Home(), "--script", Forum() + "nothere.pl", "--folder",
                               "YaBB 2.1", "mark", "polls.mod"});

    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "Error Code 4:\n\n" + kestrune::FormatErrorMessage(4) + "\n");
    EXPECT_FALSE(HasInstallLog());
}

// A run without a settings file writes the default text followed by one CRLF.
TEST_F(CliTest, AMissingSettingsFileIsCreatedFromTheDefaultText) {
    ASSERT_EQ(Cli({"list"}).exitCode, 0);

    EXPECT_EQ(testsupport::ReadFile(Home() + "kestrune.ini"),
              std::string(kestrune::DefaultSettingsText) + "\r\n");
}

TEST_F(CliTest, WithoutHomeTheProgramFolderIsTheExecutablesOwn) {
    // A copy, not a link: the program folder is where the executable itself lies.
    const std::string program = Home() + "kestrune-cli";
    // The executable is copied into the home folder and run from there with no --home. The record
    // turning up in the log that InstallLog reads shows the copy's folder was taken as the program
    // folder.
    std::filesystem::copy_file(CliPath(), program);
    RunSettings settings;
    settings.program = program;

    CliResult mark = RunCli({"--script", Script(), "mark", "polls.mod"}, settings);

    EXPECT_EQ(mark.exitCode, 0) << mark.err;
    EXPECT_EQ(InstallLog(), "YaBB 2.1\\polls.mod\r\n");
}

TEST_F(CliTest, TheScriptComesFromScriptpathAndTheSettingsAreNeverRewritten) {
    // A user's own file: a leading comment line, Scriptpath with spaces around '=', and
    // step-by-step mode.
    std::string ini = "; my settings\r\n" + std::string(kestrune::DefaultSettingsText);
    // 11 is the length of "Scriptpath=", so only the key and its '=' are replaced.
    ini.replace(ini.find("Scriptpath="), 11, "Scriptpath = " + Script());
    // 9 is the length of "Fast mode".
    ini.replace(ini.find("Fast mode"), 9, "Step by step mode");
    testsupport::WriteFile(Home() + "kestrune.ini", ini);

    // Without --script, the script must come from Scriptpath, as the JSON's script field shows.
    CliResult list = CliWithoutScript({"list", "--json"});
    CliResult install = CliWithoutScript({"install", "polls.mod"});

    EXPECT_THAT(list.out, HasSubstr("\"script\": \"" + Script() + "\""));
    EXPECT_EQ(install.exitCode, 0) << install.err;  // fast, whatever Installmode says
    ExpectForumEquals("expected/installed");
    // Neither run rewrites the file; it stays byte for byte as written.
    EXPECT_EQ(testsupport::ReadFile(Home() + "kestrune.ini"), ini);
}

// A settings file with another Version is replaced by the defaults: the version is updated and
// EnableSkin goes back to on. Scriptpath is kept, and YaBB 2.1 is still the folder in use.
TEST_F(CliTest, ASettingsFileOfAnotherVersionIsReplacedButKeepsItsScriptpath) {
    testsupport::WriteFile(Home() + "kestrune.ini", "[Settings]\r\nVersion=v2.5.5\r\nScriptpath=" +
                                                        Script() + "\r\nEnableSkin=off\r\n");

    CliResult result = CliWithoutScript({"list"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string written = testsupport::ReadFile(Home() + "kestrune.ini");
    EXPECT_THAT(written, HasSubstr("Version=v2.5.6\r\nScriptpath=" + Script() + "\r\n"));
    EXPECT_THAT(written, HasSubstr("EnableSkin=on\r\n"));
    EXPECT_THAT(result.out, HasSubstr("* YaBB 2.1\n"));
}

}  // namespace
}  // namespace clitest
