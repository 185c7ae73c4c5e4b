// A mod made by `oxel --from-changes`, read by the installer's parser and run by its engine on
// a fresh copy of the original forum: installing gives the edited copy byte for byte, and
// uninstalling gives the original back.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "TestSupport.h"
#include "mod_engine/ApplyStep.h"
#include "mod_engine/DataFiles.h"
#include "mod_engine/ModParser.h"
#include "oxel_check/FromChangesCommand.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Creates every parent folder of each file first, so names with subfolders such as
// "Sources/Post.pl" can be written.
void WriteTree(const fs::path& folder, const Files& files) {
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files) {
        fs::create_directories((folder / name).parent_path());
        WriteFile(folder / name, bytes);
    }
}

// Only the keys of `names` are used: it reads back exactly the files listed there. Comparing the
// result with that same map therefore checks their contents and ignores any other file in the
// folder.
Files ReadTree(const fs::path& folder, const Files& names) {
    Files out;
    for (const auto& [name, bytes] : names) {
        out[name] = ReadFile(folder / name);
    }
    return out;
}

// Runs the whole mod one way on the forum and writes the result, as a fast run does.
void RunWholeMod(const kestrune::TMod& mod, const std::string& forum, bool install) {
    // Holds the files loaded for the mod, and the steps edit these buffers in memory. Nothing
    // reaches the forum folder until WriteDataFiles runs at the end.
    kestrune::DataFileList buffers;
    // A true result from the loader counts as a failure here. An ASSERT inside a void helper
    // returns only from the helper, so the calling test goes on and its own EXPECTs then report
    // the damage.
    ASSERT_FALSE(kestrune::LoadDataFiles(buffers, mod, forum, true));
    // Steps are numbered from 1 up to and including the step count, so a mod with three steps runs
    // steps 1, 2 and 3 in that order for install and for uninstall alike.
    for (int step = 1; step <= static_cast<int>(mod.Steps.size()); ++step) {
        ASSERT_EQ(kestrune::ApplyStep(mod, step, install, forum, buffers),
                  modcommon::StepCode::Applied)
            << (install ? "install" : "uninstall") << " step " << step;
    }
    ASSERT_FALSE(kestrune::WriteDataFiles(buffers, forum, true));
}

// What one run of the command left behind: its exit code, all it printed, and the mod as the
// installer's parser read it from the written file.
struct Outcome {
    // Starts at -1, so a run that never set it cannot pass as a success (0) or as a listed problem
    // (1).
    int exitCode = -1;
    std::string printed;
    kestrune::TMod mod;
};

// Writes both trees under the temporary folder, runs the command on them and parses the .mod it
// wrote. This works even when the command exits with 1, so tests can still install whatever part
// it could turn into steps.
Outcome MakeMod(const TempDir& dir, const Files& original, const Files& edited) {
    WriteTree(dir.path() / "original", original);
    WriteTree(dir.path() / "edited", edited);
    Outcome outcome;
    std::ostringstream out;
    std::ostringstream err;
    outcome.exitCode =
        oxelcheck::RunFromChanges({"--from-changes", dir.file("original"), dir.file("edited"),
                                   "--output", dir.file("made.mod"), "--name", "Edits"},
                                  out, err);
    // Standard output comes first, then standard error. Tests search this text for expected lines
    // and print it when an assertion fails.
    outcome.printed = out.str() + err.str();
    // Every box the parser raises is answered Ok, so parsing never stops to wait for a choice.
    auto box = [](const kestrune::BoxRequest&) { return kestrune::BoxAnswer::Ok; };
    // EXPECT rather than ASSERT, so the outcome is still returned when parsing faults and the
    // caller's own checks run.
    EXPECT_FALSE(
        kestrune::ParseModFile(outcome.mod, dir.file("made.mod"), dir.file("forum/YaBB.pl"), box)
            .faulted());
    return outcome;
}

struct EditCase {
    const char* name;
    std::string original;
    std::string edited;
};

// gtest uses this to print a case by its name rather than by dumping both file bodies.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class FromChangesRoundTrip : public testing::TestWithParam<EditCase> {};

TEST_P(FromChangesRoundTrip, InstallGivesTheEditedCopyAndUninstallTheOriginal) {
    const EditCase& c = GetParam();
    TempDir dir;
    // The same single file in both copies, so each case differs only in the contents of
    // Sources/Post.pl.
    const Files original = {{"Sources/Post.pl", c.original}};
    const Files edited = {{"Sources/Post.pl", c.edited}};
    Outcome made = MakeMod(dir, original, edited);
    ASSERT_EQ(made.exitCode, 0) << made.printed;
    // A case whose edit produced no steps would make the round trip pass trivially.
    ASSERT_FALSE(made.mod.Steps.empty());

    // The forum is written only now, after the mod was made and parsed, and it gets a fresh copy
    // of the original files.
    WriteTree(dir.path() / "forum", original);
    RunWholeMod(made.mod, dir.folder() + "forum/", true);
    EXPECT_EQ(ReadTree(dir.path() / "forum", edited), edited);
    // Uninstall runs on the installed forum, not on a fresh copy, so undoing must reverse exactly
    // what installing did.
    RunWholeMod(made.mod, dir.folder() + "forum/", false);
    EXPECT_EQ(ReadTree(dir.path() / "forum", original), original);
}

// Perl-ish lines that repeat, as forum scripts are full of them.
const std::string kBody =
    "sub Post {\r\n\tmy $x = 1;\r\n}\r\n\r\nsub Reply {\r\n\tmy $x = 1;\r\n}\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Edits, FromChangesRoundTrip,
    testing::Values(
        EditCase{"ReplaceMiddleLineCrLf", "a\r\nb\r\nc\r\n", "a\r\nB\r\nc\r\n"},
        EditCase{"AddAfterInLfFile", "a\nb\nc\n", "a\nb\nnew 1\nnew 2\nc\n"},
        EditCase{"AddAtTheTop", "a\r\nb\r\n", "top\r\na\r\nb\r\n"},
        EditCase{"RemoveALine", "a\r\nb\r\nc\r\n", "a\r\nc\r\n"},
        EditCase{"RemoveTheFirstLine", "a\r\nb\r\nc\r\n", "b\r\nc\r\n"},
        EditCase{"ChangeFirstAndLastLine", "a\r\nb\r\nc\r\nd\r\n", "A\r\nb\r\nc\r\nD\r\n"},
        EditCase{"AppendAtTheEnd", "a\nb\n", "a\nb\nc\n"},
        EditCase{"ChangesNextToEachOther", "a\r\nb\r\nc\r\nd\r\ne\r\n",
                 "a\r\nB\r\nc\r\nD\r\ne\r\n"},
        EditCase{"ChangeInTheSecondOfTwoEqualBlocks", kBody,
                 "sub Post {\r\n\tmy $x = 1;\r\n}\r\n\r\nsub Reply {\r\n\tmy $x = 2;\r\n}\r\n\r\n"},
        EditCase{"AddedLinesAlreadyStandEarlier", kBody,
                 kBody + "sub Quote {\r\n\tmy $x = 1;\r\n}\r\n\r\n"},
        EditCase{"AddOneEmptyLine", "a\r\nb\r\n", "a\r\n\r\nb\r\n"},
        EditCase{"RemoveEmptyLineBetweenRepeats", "}\r\n\r\n}\r\n\r\n}\r\n", "}\r\n\r\n}\r\n}\r\n"},
        EditCase{"NoFinalBreakChangeAboveTheLastLine", "a\r\nb\r\nc", "a\r\nX\r\nc"},
        EditCase{"NoFinalBreakAddBeforeTheLastLine", "a\nb", "a\nnew\nb"},
        EditCase{"EveryLineChangedButOne", "1\r\n2\r\n3\r\n4\r\n", "one\r\ntwo\r\n3\r\nfour\r\n"}),
    [](const testing::TestParamInfo<EditCase>& param) { return std::string(param.param.name); });

TEST(FromChangesCommand, AnAddAfterWhoseLinesStandEarlierBecomesAReplace) {
    TempDir dir;
    Outcome made = MakeMod(dir, {{"a.pl", "x\r\ny\r\nz\r\n"}}, {{"a.pl", "x\r\ny\r\nz\r\nx\r\n"}});
    ASSERT_EQ(made.mod.Steps.size(), 1u);
    EXPECT_EQ(made.mod.Steps[0].Kind, modcommon::ActionKind::Replace);
    EXPECT_EQ(made.mod.Steps[0].SearchText, "z");
    EXPECT_EQ(made.mod.Steps[0].ActionText, "z\r\nx");
}

TEST(FromChangesCommand, MixedForumOfCrLfAndLfFilesRoundTrips) {
    TempDir dir;
    const Files original = {{"YaBB.pl", "use strict;\r\nrun();\r\n"},
                            {"Sources/Subs.pl", "sub a {\n}\n1;\n"}};
    const Files edited = {{"YaBB.pl", "use strict;\r\nuse warnings;\r\nrun();\r\n"},
                          {"Sources/Subs.pl", "sub a {\n\treturn 2;\n}\n1;\n"}};
    Outcome made = MakeMod(dir, original, edited);
    ASSERT_EQ(made.exitCode, 0) << made.printed;
    WriteTree(dir.path() / "forum", original);
    RunWholeMod(made.mod, dir.folder() + "forum/", true);
    EXPECT_EQ(ReadTree(dir.path() / "forum", edited), edited);
    RunWholeMod(made.mod, dir.folder() + "forum/", false);
    EXPECT_EQ(ReadTree(dir.path() / "forum", original), original);
}

TEST(FromChangesCommand, ALastLineWithoutLineBreakIsListedAndTheRestStillInstalls) {
    TempDir dir;
    const Files original = {{"a.pl", "a\r\nb\r\nc"}};
    Outcome made = MakeMod(dir, original, {{"a.pl", "a\r\nB\r\nC"}});
    EXPECT_EQ(made.exitCode, 1);
    EXPECT_NE(made.printed.find("a.pl: line 3: the last line has no line break"), std::string::npos)
        << made.printed;
    WriteTree(dir.path() / "forum", original);
    RunWholeMod(made.mod, dir.folder() + "forum/", true);
    EXPECT_EQ(ReadFile(dir.path() / "forum/a.pl"), "a\r\nB\r\nc");
    RunWholeMod(made.mod, dir.folder() + "forum/", false);
    EXPECT_EQ(ReadFile(dir.path() / "forum/a.pl"), "a\r\nb\r\nc");
}

// Each file that yields no actions gets its own listed line. Only ok.pl becomes a step: one
// replace of "b" by "B".
TEST(FromChangesCommand, FilesThatCantBeAModAreListedNotDropped) {
    TempDir dir;
    Outcome made = MakeMod(dir,
                           {{"gone.pl", "x\n"},
                            {"logo.gif", std::string("GIF\0a", 5)},
                            {"style.pl", "a\r\nb\r\n"},
                            {"mixed.pl", "a\r\nb\nc\r\n"},
                            {"end.pl", "a\r\nb"},
                            {"ok.pl", "a\r\nb\r\n"}},
                           {{"new.pl", "y\n"},
                            {"logo.gif", std::string("GIF\0b", 5)},
                            {"style.pl", "a\nB\n"},
                            {"mixed.pl", "a\r\nB\nc\r\n"},
                            {"end.pl", "a\r\nb\r\n"},
                            {"ok.pl", "a\r\nB\r\n"}});
    EXPECT_EQ(made.exitCode, 1);
    // The mixed.pl expectation has no trailing "\n", so it matches however the line goes on after
    // "mixed".
    for (const char* line :
         {"  end.pl: a line break was added at the end of the file\n",
          "  gone.pl: deleted in the edited copy\n", "  logo.gif: a binary file\n",
          "  mixed.pl: its line breaks are mixed", "  new.pl: added in the edited copy\n",
          "  style.pl: its line-break style changed\n",
          "ok.pl: 1 actions (1 replace, 0 add "
          "before, 0 add after)\n"}) {
        EXPECT_NE(made.printed.find(line), std::string::npos) << line << "\n" << made.printed;
    }
    ASSERT_EQ(made.mod.Steps.size(), 1u);
    EXPECT_EQ(made.mod.Steps[0].FileToEdit, "ok.pl");
}

// Covered cases: no --output, --output with no value, an unknown option, and a second folder that
// does not exist. The same two streams collect all five runs.
TEST(FromChangesCommand, UsageErrorsAndUnreadableFoldersExitWithTwo) {
    TempDir dir;
    fs::create_directories(dir.path() / "a");
    std::ostringstream out;
    std::ostringstream err;
    const std::string a = dir.file("a");
    const std::string mod = dir.file("m.mod");
    using Args = std::vector<std::string>;
    for (const Args& args :
         {Args{"--from-changes", a, a}, Args{"--from-changes", a, "--output", mod},
          Args{"--from-changes", a, a, "--output"},
          Args{"--from-changes", a, a, "--bogus", "x", "--output", mod},
          Args{"--from-changes", a, dir.file("missing"), "--output", mod}}) {
        EXPECT_EQ(oxelcheck::RunFromChanges(args, out, err), 2) << testing::PrintToString(args);
    }
    // None of the failing runs may have created the output file.
    EXPECT_FALSE(fs::exists(mod));
}

}  // namespace
