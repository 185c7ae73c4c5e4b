// End to end: `oxel --from-changes` run without a display makes a mod from an edited copy of
// the forum, and the real kestrune-cli installs it to the edited bytes and uninstalls it to
// the original ones.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "CliFixture.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// exitCode stays -1 when the command did not exit normally, for example when a signal killed it.
struct OxelResult {
    int exitCode = -1;
    std::string printed;
};

// No display and no Qt platform: the command must not need one.
OxelResult Oxel(const std::string& args, const std::string& outputFile) {
    // env -u removes the display variables for this run alone. Both stdout and stderr go to
    // outputFile, which is read back as printed.
    const std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                             ShellQuote(OXEL_PATH) + " " + args + " >" + ShellQuote(outputFile) +
                             " 2>&1";
    const int status = std::system(line.c_str());
    // std::system returns a wait status, which WIFEXITED and WEXITSTATUS decode into the command's
    // exit code.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(outputFile)};
}

class FromChangesCli : public CliTest {
  protected:
    // Two copies of the fixture's forum: "original" stays as it is, and "edited" takes Edit's
    // changes. The mod is made from the differences between them.
    FromChangesCli() {
        fs::copy(Forum(), Temp() + "original", fs::copy_options::recursive);
        fs::copy(Forum(), Temp() + "edited", fs::copy_options::recursive);
    }
    // Changes only the first occurrence of from in the edited copy. An empty from matches at 0, so
    // the text goes at the very start of the file, as it does for YaBB.pl below.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        const std::string path = Temp() + "edited/" + file;
        std::string text = ReadFile(path);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        WriteFile(path, text.replace(at, from.size(), to));
    }
    // The mod goes under Home's Mods/YaBB 2.1, where Cli install then finds it by the name
    // "changes.mod".
    OxelResult MakeMod() {
        return Oxel("--from-changes " + ShellQuote(Temp() + "original") + " " +
                        ShellQuote(Temp() + "edited") + " --output " +
                        ShellQuote(Home() + "Mods/YaBB 2.1/changes.mod") +
                        " --name 'Board check' --version 1.1 --author Ann",
                    Temp() + "oxel.out");
    }
    // Compares each forum file with the same file in the given copy and names the file on a
    // mismatch.
    void ExpectForumLike(const std::string& tree) {
        for (const std::string& name : kForumFiles) {
            EXPECT_EQ(ForumFile(name), ReadFile(Temp() + tree + "/" + name)) << name;
        }
    }
};

TEST_F(FromChangesCli, TheMadeModInstallsToTheEditedCopyAndUninstallsToTheOriginal) {
    // Together with the two edits below, this is expected to give two "add after" actions and one
    // "replace" in Post.pl, as the summary line asserts.
    Edit("Sources/Post.pl", "\t&CheckBoard($board);\n",
         "\t&CheckBoard($board);\n\t&CheckLocked($board);\n");
    // "}" stands twice: the comment's place needs context.
    Edit("Sources/Post.pl", "}\n\nsub Preview", "}\n# previews\n\nsub Preview");
    Edit("Sources/Post.pl", "\treturn 1;\n", "\treturn 2;\n");
    // YaBB.pl and Subs.pl have CR LF line breaks, Post.pl LF.
    Edit("YaBB.pl", "", "# checked by Board check\r\n");

    // Exit code 0 means every change made it into the mod; the printed summary counts the actions
    // per file.
    const OxelResult made = MakeMod();
    ASSERT_EQ(made.exitCode, 0) << made.printed;
    EXPECT_THAT(made.printed, testing::HasSubstr("Sources/Post.pl: 3 actions (1 replace, 0 add "
                                                 "before, 2 add after)\n"));
    EXPECT_THAT(made.printed, testing::HasSubstr("YaBB.pl: 1 actions (0 replace, 1 add before, "
                                                 "0 add after)\n"));

    // Installing must bring the forum to the edited copy byte for byte, and uninstalling must
    // bring it back to the original.
    const CliResult installed = Cli({"install", "changes.mod"});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    ExpectForumLike("edited");
    const CliResult uninstalled = Cli({"uninstall", "changes.mod"});
    ASSERT_EQ(uninstalled.exitCode, 0) << uninstalled.out << uninstalled.err;
    ExpectForumLike("original");
}

TEST_F(FromChangesCli, AChangeOnALastLineWithoutLineBreakIsListedAndExitsWithOne) {
    // Post.pl ends in "1;" without a line break.
    Edit("Sources/Post.pl", "\n1;", "\n1; # true");
    // Puts a line after Subs.pl's first CR LF, so that one change does go into the mod.
    Edit("Sources/Subs.pl", "\r\n", "\r\n# helpers\r\n");
    const OxelResult made = MakeMod();
    // Exit code 1: the mod is still written, but the change that was left out is listed.
    EXPECT_EQ(made.exitCode, 1) << made.printed;
    EXPECT_THAT(made.printed,
                testing::HasSubstr("Not in the mod:\n  Sources/Post.pl: line 14: the last line "
                                   "has no line break, and a step that touches it gives it one\n"));
    // The mod installs the Subs.pl change, while Post.pl stays as the original, because its change
    // is not in the mod.
    ASSERT_EQ(Cli({"install", "changes.mod"}).exitCode, 0);
    EXPECT_EQ(ForumFile("Sources/Subs.pl"), ReadFile(Temp() + "edited/Sources/Subs.pl"));
    EXPECT_EQ(ForumFile("Sources/Post.pl"), ReadFile(Temp() + "original/Sources/Post.pl"));
}

// The real program checks without a display: the made mod passes on the original, and a mod
// that breaks the forum fails; the forum is only read.
TEST_F(FromChangesCli, CheckRunsWithoutADisplayAndExitsWithTheVerdict) {
    Edit("Sources/Post.pl", "\treturn 1;\n", "\treturn 2;\n");
    ASSERT_EQ(MakeMod().exitCode, 0);
    const std::string original = ReadFile(Temp() + "original/Sources/Post.pl");
    const std::string script = ShellQuote(Temp() + "original/YaBB.pl");
    // With --json the verdict comes as fields, so a match on installs, code and restores checks
    // all three at once.
    const OxelResult passes = Oxel("--check " + ShellQuote(Home() + "Mods/YaBB 2.1/changes.mod") +
                                       " --script " + script + " --json",
                                   Temp() + "oxel.out");
    EXPECT_EQ(passes.exitCode, 0) << passes.printed;
    EXPECT_THAT(passes.printed, testing::HasSubstr("\"installs\": true, \"code\": 0, "
                                                   "\"restores\": true"));
    // A hand-written mod that replaces Post.pl's return line with "}". The check must fail it and
    // point to the "}" higher up.
    WriteFile(Temp() + "changed.mod",
              "<edit file>\r\nSources/Post.pl\r\n</edit file>\r\n<search for>\r\n"
              "\treturn &FormatText($text);\r\n</search for>\r\n<replace>\r\n}\r\n"
              "</replace>\r\n");
    const OxelResult fails =
        Oxel("--check " + ShellQuote(Temp() + "changed.mod") + " --script " + script,
             Temp() + "oxel.out");
    EXPECT_EQ(fails.exitCode, 1) << fails.printed;
    EXPECT_THAT(fails.printed, testing::HasSubstr("higher up, and taking it out finds that one"));
    // Both checks only read the forum: the original copy is unchanged.
    EXPECT_EQ(ReadFile(Temp() + "original/Sources/Post.pl"), original);
}

TEST_F(FromChangesCli, AMissingFolderIsAUsageError) {
    const OxelResult made =
        Oxel("--from-changes " + ShellQuote(Temp() + "nowhere") + " " +
                 ShellQuote(Temp() + "edited") + " --output " + ShellQuote(Temp() + "x.mod"),
             Temp() + "oxel.out");
    // Exit code 2 marks a usage error. The message names the missing folder, and no output file is
    // written.
    EXPECT_EQ(made.exitCode, 2);
    EXPECT_THAT(made.printed, testing::HasSubstr("nowhere"));
    EXPECT_FALSE(fs::exists(Temp() + "x.mod"));
}

}  // namespace
}  // namespace clitest
