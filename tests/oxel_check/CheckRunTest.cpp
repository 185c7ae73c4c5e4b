// The Check tab's run of a document against a forum in memory, and its advice per step.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"
#include "oxel_check/CheckRun.h"
#include "oxel_check/StepAdvice.h"

namespace {

using oxelcheck::CheckDocument;
using oxelcheck::CheckRow;
using oxelcheck::UninstallResult;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

oxel::ActionNode* AddFile(oxel::Document& doc, const std::string& name) {
    return doc.Tree().Append(doc.Tree().Root(), oxel::FileItem(name),
                             oxel::ReaderFileCaption(name));
}

oxel::ActionNode* AddAction(oxel::Document& doc, oxel::ActionNode* file, int kind,
                            const std::string& search, const std::string& action) {
    return doc.Tree().Append(file, oxel::ActionItem(kind, search, action), "action");
}

TEST(CheckRun, RowsForAGoodAMissingAndAPartOfALineStep) {
    TempDir forum;
    const std::string post = "sub Post {\n\tmy $msg = shift;\n\tprint $msg;\n}\n";
    WriteFile(forum.path() / "Post.pl", post);
    oxel::Document doc;
    oxel::ActionNode* file = AddFile(doc, "Post.pl");
    auto* good = AddAction(doc, file, oxel::kKindAddAfter, "\tmy $msg = shift;", "\tlog($msg);");
    auto* missing = AddAction(doc, file, oxel::kKindReplace, "\tprint $msg ;", "\tsay $msg;");
    auto* partial = AddAction(doc, file, oxel::kKindReplace, "print $msg;", "say $msg;");

    const std::vector<CheckRow> rows = CheckDocument(doc, forum.file("YaBB.pl"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].node, good);
    EXPECT_EQ(rows[0].code, modcommon::StepCode::Applied);
    EXPECT_EQ(rows[0].uninstall, UninstallResult::Restored);

    EXPECT_EQ(rows[1].node, missing);
    EXPECT_EQ(rows[1].code, modcommon::StepCode::NotFound);
    EXPECT_EQ(rows[1].message, "Search string could not be found");
    EXPECT_EQ(rows[1].hint,
              "Its line 1 is no line of the file; the nearest is line 4: "
              "\"\tprint $msg;\".");
    EXPECT_EQ(rows[1].uninstall, UninstallResult::NotRun);

    EXPECT_EQ(rows[2].node, partial);
    EXPECT_EQ(rows[2].code, modcommon::StepCode::PartOfLine);
    EXPECT_EQ(rows[2].hint, "It stands in line 4: \"\tprint $msg;\", but not as whole lines.");
    // Nothing on disk changes.
    EXPECT_EQ(ReadFile(forum.path() / "Post.pl"), post);
}

TEST(CheckRun, TopLevelScriptNamesFollowTheForumsMainScript) {
    TempDir forum;
    WriteFile(forum.path() / "YaBB.pl", "require 'Subs.pl';\r\n");
    oxel::Document doc;
    AddAction(doc, AddFile(doc, "yabb.cgi"), oxel::kKindAddAfter, "require 'Subs.pl';", "# x");
    const std::vector<CheckRow> rows = CheckDocument(doc, forum.file("YaBB.pl"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fileToEdit, "YaBB.pl");
    EXPECT_EQ(rows[0].code, modcommon::StepCode::Applied);
}

TEST(CheckRun, AnUninstallThatDoesNotGiveTheOriginalBack) {
    TempDir forum;
    WriteFile(forum.path() / "a.pl", "x\r\ny\r\nx\r\n");
    oxel::Document doc;
    oxel::ActionNode* file = AddFile(doc, "a.pl");
    // The added "x" stands above the place it goes, so the uninstall takes away the first "x".
    AddAction(doc, file, oxel::kKindAddAfter, "y", "x");
    AddAction(doc, file, oxel::kKindAddAfter, "nowhere", "z");
    oxel::ActionNode* other = AddFile(doc, "missing.pl");
    AddAction(doc, other, oxel::kKindReplace, "a", "b");

    const std::vector<CheckRow> rows = CheckDocument(doc, forum.file("YaBB.pl"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].code, modcommon::StepCode::Applied);
    EXPECT_EQ(rows[0].uninstall, UninstallResult::Differs);
    EXPECT_EQ(rows[1].code, modcommon::StepCode::NotFound);
    EXPECT_EQ(rows[2].code, modcommon::StepCode::NoFile);
    EXPECT_EQ(rows[2].message, "Could not find file to edit (" + forum.folder() + "missing.pl)");
}

TEST(CheckRun, AFileThatCantBeReadFailsEveryStepAndNamesIt) {
    TempDir forum;
    // A pipe is refused like an unreadable file: reading it would wait for a writer.
    ASSERT_EQ(::mkfifo(forum.file("Post.pl").c_str(), 0644), 0);
    oxel::Document doc;
    AddAction(doc, AddFile(doc, "Post.pl"), oxel::kKindReplace, "a", "b");
    const std::vector<CheckRow> rows = CheckDocument(doc, forum.file("YaBB.pl"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].unreadable);
    EXPECT_NE(rows[0].message.find(forum.file("Post.pl")), std::string::npos) << rows[0].message;
}

// What the Check tab's cells say of each kind of result, and which rows count as problems.
TEST(CheckRowTexts, InstallAndUninstallResultsInWords) {
    using modcommon::StepCode;
    struct Case {
        const char* name;
        bool unreadable;
        StepCode code;
        std::string message;
        UninstallResult uninstall;
        StepCode uninstallCode;
        std::string install;
        std::string uninstallText;
        bool problem;
    };
    const Case cases[] = {
        {"InstallsAndComesOut", false, StepCode::Applied, "", UninstallResult::Restored,
         StepCode::Applied, "ok", "gives the original back", false},
        {"SearchNotFound", false, StepCode::NotFound, "Search string could not be found",
         UninstallResult::NotRun, StepCode::Applied, "error 1: Search string could not be found",
         "-", true},
        {"PartOfALine", false, StepCode::PartOfLine, "The line is not complete.",
         UninstallResult::NotRun, StepCode::Applied, "error 12: The line is not complete.", "-",
         true},
        {"UninstallFails", false, StepCode::Applied, "", UninstallResult::Failed,
         StepCode::NotFound, "ok", "fails, code 1", true},
        {"UninstallLeavesOtherBytes", false, StepCode::Applied, "", UninstallResult::Differs,
         StepCode::Applied, "ok", "the file differs from the original", true},
        {"UnreadableFileGivesOnlyTheReason", true, StepCode::Applied,
         "Can't read Sources/Post.pl: Permission denied", UninstallResult::NotRun,
         StepCode::Applied, "Can't read Sources/Post.pl: Permission denied", "-", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckRow row;
        row.unreadable = c.unreadable;
        row.code = c.code;
        row.message = c.message;
        row.uninstall = c.uninstall;
        row.uninstallCode = c.uninstallCode;
        EXPECT_EQ(oxelcheck::InstallText(row), c.install);
        EXPECT_EQ(oxelcheck::UninstallText(row), c.uninstallText);
        EXPECT_EQ(row.HasProblem(), c.problem);
    }
}

TEST(StepAdvice, FragileStepWarnings) {
    struct Case {
        const char* content;
        const char* search;
        const char* warning;  // nullptr: no warning
    };
    for (const Case& c : {
             Case{"}\r\nx\r\n}\r\n", "}",
                  "The search text stands more than once as whole lines; the first, at line 1, "
                  "is taken."},
             Case{"}\r\nx\r\n}x\r\n", "}", nullptr},
             Case{"a\r\nb\r\n", "b\r\n",
                  "The search text ends in an empty line that the file doesn't have there."},
             Case{"a\r\nb\r\nc\r\n", "b\r\n",
                  "The search text ends in an empty line that the file doesn't have there."},
             Case{"a\r\nb\r\n\r\nc\r\n", "b\r\n", nullptr},
             Case{"a\r\nb  \r\nc\r\n", "a\r\nb",
                  "Line 2 of the search text differs from line 2 of the file in its trailing "
                  "blanks."},
             // The line stands exactly as written further down: the blanks are not the fault.
             Case{"b \r\nx\r\nb\r\n", "b\r\ny", nullptr},
             Case{"a\r\nb\r\nc\r\n", "b\t",
                  "Line 1 of the search text differs from line 2 of the file in its trailing "
                  "blanks."},
         }) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.content)) + " / " + c.search);
        const std::vector<std::string> warnings =
            oxelcheck::FragileStepWarnings(c.content, c.search);
        if (c.warning == nullptr) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], c.warning);
        }
    }
}

TEST(StepAdvice, EncodingMismatchIsTheHint) {
    // "Grüße" in UTF-8 in the mod, in Latin-1 in the file.
    EXPECT_EQ(oxelcheck::FailureHint("a\r\nGr\xfc\xdf"
                                     "e\r\n",
                                     "Gr\xc3\xbc\xc3\x9f"
                                     "e",
                                     modcommon::StepCode::NotFound),
              "The search text is in UTF-8, the file in a single-byte code page.");
}

}  // namespace
