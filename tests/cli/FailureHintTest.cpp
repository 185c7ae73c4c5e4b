// Hints for failed searches: the partial line, the nearest line, and the replay of a run.
#include "kestrune_cli/FailureHint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "mod_common/ModTags.h"

namespace kestrune::cli {
namespace {

using ::testing::HasSubstr;

TEST(FailureHint, PartialLineNamesTheLineWhereTheTextStands) {
    EXPECT_EQ(PartialLineHint("a\r\n  b;\r\nc", "b;"),
              "hint: it occurs at line 2, but not as whole lines:\n  2|   b;\n");
}

// content is the file, searched the step's search text, and expected the whole hint.
struct NearestCase {
    const char* name;
    std::string content;
    std::string searched;
    std::string expected;
};

// Rows print as their names in test output.
void PrintTo(const NearestCase& row, std::ostream* os) {
    *os << row.name;
}

class NearestLineCases : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestLineCases, NamesTheNearestLine) {
    EXPECT_EQ(NearestLineHint(GetParam().content, GetParam().searched), GetParam().expected);
}

// The rows cover, in turn: blanks at the ends, letter case, the most similar line, a line that
// nothing resembles, lines present but not next to each other, and LF-only files, whose lines are
// numbered as CR LF lines are. In MostSimilar, "print $name;" is nearer to "print $names;" than
// "print $a;" is.
INSTANTIATE_TEST_SUITE_P(
    FailureHint, NearestLineCases,
    ::testing::Values(
        NearestCase{"BlanksAtTheEnds", "x\r\n  foo();\r\ny", "foo();",
                    "hint: its line 1 is no line of the file; the nearest is line 2, which "
                    "differs only in blanks at its ends:\n  2|   foo();\n"},
        NearestCase{"LetterCase", "x\r\nFoo();", "foo();",
                    "hint: its line 1 is no line of the file; the nearest is line 2, which "
                    "differs only in letter case or blanks at its ends:\n  2| Foo();\n"},
        NearestCase{"MostSimilar", "print $a;\r\nprint $name;\r\nexit;", "print $names;",
                    "hint: its line 1 is no line of the file; the nearest is line 2, the most "
                    "similar one:\n  2| print $name;\n"},
        NearestCase{"SecondLineNothingLike", "a\r\nb", "a\r\nzzz",
                    "hint: its line 2 is no line of the file, and no line of the file "
                    "resembles it\n"},
        NearestCase{"LinesPresentButApart", "x\r\na\r\nx\r\nb", "a\r\nb",
                    "hint: every line of it is in the file, but not one after another; its "
                    "first line is line 2\n"},
        NearestCase{"LfFileLinesCountToo", "x\n  foo();\n", "foo();",
                    "hint: its line 1 is no line of the file; the nearest is line 2, which "
                    "differs only in blanks at its ends:\n  2|   foo();\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// The run keeps each failing step's text as the steps before it left it, for the first ten
// failures; the rest are counted.
TEST(FailureHint, ExplainFailuresReadsTheRunAndCountsWhatItLeavesOut) {
    testsupport::TempDir program;
    testsupport::TempDir forum;
    testsupport::WriteFile(forum.file("a.pl"), "one\r\ntwo\r\n");
    // Step 2 searches for "one", which step 1 has already replaced with "ONE", so its hint must be
    // read against the text step 1 left.
    TMod mod;
    mod.Steps = {{"a.pl", "one", modcommon::ActionKind::Replace, "ONE"},
                 {"a.pl", "one", modcommon::ActionKind::Replace, "uno"},  // gone after step 1
                 {"a.pl", "thre", modcommon::ActionKind::Replace, "3"}};
    // This makes thirteen steps, of which twelve fail: step 2, step 3 ("thre" is not in the file)
    // and steps 4 to 13. Steps 2 to 11 are explained, and the last two are only counted.
    for (int i = 0; i < 10; ++i) {
        mod.Steps.push_back({"a.pl", "four", modcommon::ActionKind::Replace, "4"});
    }
    Installer installer{kestrune::ProgramFolder(program.folder())};
    RunInputs inputs;
    inputs.forumFolder = forum.folder();
    inputs.scriptPath = forum.file("a.pl");
    kestrune::RunOptions options;
    // A dry run, so the failures are read from the report's steps.
    options.dryRun = true;
    RunReport report = installer.Run({mod, {}, inputs}, options);
    // The run cannot be complete, because steps 2 to 13 fail.
    ASSERT_FALSE(report.complete);

    std::string hints = ExplainFailures(mod, true, report.steps);

    // The nearest line to step 2's "one" is "ONE", which differs only in letter case; this shows
    // that the hint reads the text as it stands after step 1.
    EXPECT_THAT(hints, HasSubstr("hint: step 2 (a.pl) looks for:\n  | one\nhint: its line 1 is "
                                 "no line of the file; the nearest is line 1, which differs "
                                 "only in letter case or blanks at its ends:\n  1| ONE\n"));
    EXPECT_THAT(hints, HasSubstr("hint: step 3 (a.pl) looks for:\n  | thre\n"));
    EXPECT_THAT(hints, HasSubstr("hint: step 11 (a.pl)"));
    EXPECT_THAT(hints, HasSubstr("hint: 2 more steps failed the same way"));
    // The trailing space keeps "step 12 " from matching "step 1" alone; the twelfth and later
    // failures appear only in the count.
    EXPECT_EQ(hints.find("step 12 "), std::string::npos);
}

}  // namespace
}  // namespace kestrune::cli
